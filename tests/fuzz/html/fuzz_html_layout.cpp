// SPDX-License-Identifier: GPL-3.0-or-later
// The fast HTML target: input bounds, style pruning, parse and layout at a small width, and the
// laid-out text and links, without painting. The first byte picks the width (40..295 px).
#include "core/html/html_document.h"
#include "fuzz_qt_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    letQtTidyUp();
    const int width = 40 + data[0];
    HtmlLimits limits;
    // Small bounds keep each run short; the limits themselves are what is under test here.
    limits.maxBytes = 4 * 1024;
    limits.maxDepth = 24;
    limits.maxNodes = 600;
    limits.maxTableSlots = 400;
    limits.maxColspan = 20;
    HtmlDocument doc;
    doc.setLimits(limits);
    doc.setHtml(QString::fromUtf8(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1)));
    (void)doc.layout(width);
    (void)doc.linkAt(QPointF(width / 2.0, 8));
    (void)doc.heightForWidth(width / 2 + 1);
    return 0;
}
