// SPDX-License-Identifier: GPL-3.0-or-later
// Mail HTML through the whole body view: input bounds, parse, layout at a width taken from the
// input, paint of the top of the body, link hit testing and select-all text.
#include "core/html/html_document.h"
#include "fuzz_qt_app.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    letQtTidyUp();
    // First two bytes: the width (40..1063 px).
    const int width = 40 + ((data[0] << 8 | data[1]) % 1024);
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), static_cast<qsizetype>(size - 2));

    HtmlDocument doc;
    doc.setHtml(html);
    const int height = doc.layout(width);
    QImage image(width, std::clamp(height, 1, 600), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        doc.paint(&painter, image.rect());
    }
    (void)doc.linkAt(QPointF(width / 2.0, 10));
    HtmlSelection selection;
    selection.setRuns(doc.textRuns());
    selection.selectAll();
    (void)selection.selectedText();
    (void)selection.highlightRects();
    (void)doc.heightForWidth(width / 2 + 1);
    return 0;
}
