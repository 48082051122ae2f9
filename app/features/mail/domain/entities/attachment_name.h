// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

/** @brief The name every attachment is shown and saved under when its own cleans to nothing. */
inline const QString kDefaultAttachmentName = QStringLiteral("anexo");

/** @brief The longest attachment name, in UTF-8 bytes (what file systems allow). */
inline constexpr qsizetype kMaxAttachmentNameBytes = 255;

/**
 * @brief A received attachment's name made safe to show and to save, the same for both: without
 * control, bidirectional or zero-width characters; "/ \ : * ? " < > |" as "_"; no surrounding
 * whitespace nor trailing dots; at most kMaxAttachmentNameBytes, shortened before its extension;
 * a Windows device name ("con.txt") prefixed with "_"; never empty. Cleaning twice changes nothing.
 */
[[nodiscard]] QString cleanAttachmentName(const QString &name);

/**
 * @brief `base` + `tail` within kMaxAttachmentNameBytes, cutting `base` (never `tail`, such as
 * " (2).pdf") between characters.
 */
[[nodiscard]] QString fitAttachmentName(const QString &base, const QString &tail);

/**
 * @brief A cleaned name in at most about `maxChars` characters for a chip: the middle gives way to
 * "…" so the real extension always shows ("relatorio_anu…_2024.pdf").
 */
[[nodiscard]] QString shortenedAttachmentName(const QString &cleanName, int maxChars);

// Not "linux" or "unix": GNU mode defines both as macros.
enum class DesktopSystem { windows, macos, freedesktop };

/** @brief The system this build runs on. */
[[nodiscard]] DesktopSystem currentDesktopSystem();

/**
 * @brief Whether opening a file of this (cleaned) name can run a program on `system`: executables,
 * scripts, installers, shortcuts, macro-enabled Office documents; by its last extension, any case.
 */
[[nodiscard]] bool mayRunPrograms(const QString &cleanName, DesktopSystem system = currentDesktopSystem());
