// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/network/service_address.h"

#include <QHostAddress>

namespace {

// Checks the service address and reduces it to scheme, host and optional port. Invalid or hostless
// text is refused first, then embedded credentials, then any scheme but https, with http let
// through for loopback hosts. Each refusal passes through `refuse`, which fills the optional error
// text and gives back the empty result.
bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    // Parses literal addresses only and looks no name up, so a name other than localhost is
    // refused for http even if it resolves to this machine.
    if (!address.setAddress(host))
        return false;
    return address.isLoopback();
}

std::optional<QUrl> refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

} // namespace

std::optional<QUrl> parseServiceAddress(const QString &text, QString *error)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return refuse(error, QStringLiteral("O endereço do serviço não é uma URL absoluta válida: %1").arg(text));
    // The message leaves the address out, since quoting it would show the password.
    if (!url.userInfo().isEmpty())
        return refuse(error, QStringLiteral("O endereço do serviço não pode conter usuário nem senha."));
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http")) {
        if (!isLoopbackHost(url.host()))
            return refuse(
                error,
                QStringLiteral("O endereço do serviço precisa usar https (http só vale para este computador): %1")
                    .arg(text));
    } else if (scheme != QLatin1String("https")) {
        return refuse(error, QStringLiteral("O endereço do serviço precisa usar https: %1").arg(text));
    }
    QUrl base;
    base.setScheme(scheme);
    base.setHost(url.host());
    if (url.port() != -1)
        base.setPort(url.port());
    return base;
}
