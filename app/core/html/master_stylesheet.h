// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include <string>

/**
 * @brief The user-agent style sheet the layout engine starts from (it ships none): HTML display
 * defaults, headings, lists, tables and their presentational attributes, inline phrase styles,
 * with the body's text colour and the link colour filled in.
 */
[[nodiscard]] std::string htmlMasterStylesheet(const QColor &textColor, const QColor &linkColor);
