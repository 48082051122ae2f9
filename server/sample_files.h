// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

/** @brief A valid RGB PNG (stored deflate blocks) of a small landscape: sky, sun and sea in the given tint. */
[[nodiscard]] std::string makePng(int width, int height, std::uint32_t tint);

/** @brief A valid one-page PDF with a title and lines of text (Latin-1 characters kept, others dropped). */
[[nodiscard]] std::string makePdf(const std::string &title, const std::vector<std::string> &lines);
