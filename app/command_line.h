// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/** @brief The desktop identity: the desktop entry, the AppStream component, the icon and the D-Bus name. */
inline const QString kAppId = QStringLiteral("br.com.kestrimmail.KestrimMail");

/** @brief What one command line asks for. */
struct CommandLine {
    enum class Action { Run, Help, Version, Refused };
    Action action = Action::Run;
    /** The help or version text (standard output), or why the line was refused (standard error). */
    QString text;
    std::optional<QString> service;
    std::optional<QString> theme;
    QString renderer = QStringLiteral("auto");
    /** `mailto:` links, in order; each opens a new message. */
    QStringList mailto;
    /** `--compose`: a new empty message. */
    bool compose = false;

    /** @brief The exit code for a line that is not run: 0 for help and version, 2 when refused. */
    [[nodiscard]] int exitCode() const { return action == Action::Refused ? 2 : 0; }
};

/**
 * @brief Reads the arguments after the program's name (Qt's own options already taken out).
 * `--help` and `--version` win over anything else on the line, so they answer even beside a typo.
 */
[[nodiscard]] CommandLine parseCommandLine(const QStringList &arguments);

/** @brief "Kestrim Mail <version>". */
[[nodiscard]] QString versionText();
