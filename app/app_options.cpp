// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_options.h"

#include "core/network/service_address.h"

std::optional<AppOptions> parseAppOptions(const QStringList &arguments, const QString &environmentUrl, QString *error)
{
    QString service = environmentUrl.isEmpty() ? kDefaultServiceUrl : environmentUrl;
    AppOptions options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        auto value = [&](const QString &name) -> std::optional<QString> {
            if (arg == name) {
                if (i + 1 < arguments.size())
                    return arguments[++i];
                return QString();
            }
            if (arg.startsWith(name + QLatin1Char('=')))
                return arg.mid(name.size() + 1);
            return std::nullopt;
        };
        if (const auto v = value(QStringLiteral("--service"))) {
            service = *v;
        } else if (const auto t = value(QStringLiteral("--theme"))) {
            if (*t != QLatin1String("light") && *t != QLatin1String("dark")) {
                if (error)
                    *error = QStringLiteral("--theme must be light or dark, not \"%1\".").arg(*t);
                return std::nullopt;
            }
            options.theme = *t;
        }
        // Anything else belongs to Qt or is ignored.
    }
    const auto url = parseServiceAddress(service, error);
    if (!url)
        return std::nullopt;
    options.serviceUrl = *url;
    return options;
}
