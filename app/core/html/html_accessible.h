// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/**
 * @brief Puts HtmlView on the accessibility tree: the body as one readable text (the laid-out
 * words in reading order, as copying them would give) with its links as children that a reader
 * can list and activate. Nothing is computed until assistive technology asks, so layout does not
 * pay for it. Idempotent; HtmlView calls it when the first view is made.
 */
void installHtmlViewAccessibility();
