// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/html/html_inline_images.h"

#include <QtQml/qqml.h>

// The inline images of a message as the HTML view takes them: a type QML knows (so a binding to
// HtmlView.inlineImages is checked) but cannot make. It lives in a library without QML types.
struct HtmlInlineImagesForeign {
    Q_GADGET
    QML_FOREIGN(HtmlInlineImages)
    QML_ANONYMOUS
};
