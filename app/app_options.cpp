// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_options.h"

#include "command_line.h"
#include "core/network/service_address.h"

// Turns parsed arguments into one run's options and settles on a single service address. Only the
// chosen source is validated, so a refused `--service` value ends the parse instead of falling
// back to the environment or the settings.
std::optional<AppOptions> parseAppOptions(const QStringList &arguments, const QString &environmentUrl, QString *error,
                                          const QString &storedUrl)
{
    const CommandLine line = parseCommandLine(arguments);
    if (line.action != CommandLine::Action::Run) {
        // Help and version are answered by the program before the library starts.
        if (error)
            *error = line.text.trimmed();
        return std::nullopt;
    }
    QString service = kDefaultServiceUrl;
    // An empty `--service` still wins because it is set, while an empty environment or stored
    // value counts as absent.
    if (line.service)
        service = *line.service;
    else if (!environmentUrl.isEmpty())
        service = environmentUrl;
    else if (!storedUrl.isEmpty())
        service = storedUrl;

    AppOptions options;
    options.theme = line.theme;
    options.mailto = line.mailto;
    options.compose = line.compose;
    const auto url = parseServiceAddress(service, error);
    if (!url)
        return std::nullopt;
    options.serviceUrl = *url;
    return options;
}
