// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/html/html_image_store.h"
#include "core/html/html_input.h"
#include "core/html/html_selection.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class HtmlContainer;
class QNetworkAccessManager;
class QPainter;

namespace litehtml {
class context;
class document;
} // namespace litehtml

/** @brief An area that activates a link when clicked. */
struct HtmlLinkArea {
    QRectF rect;
    QString href;
};

/**
 * @brief One mail body: parsed once, laid out per width (cached), painted with QPainter, with the
 * laid-out text and link areas for selection and hit testing. Scripts never run; images load by the
 * store's policy and re-lay the body out when they arrive.
 */
class HtmlDocument : public QObject
{
    Q_OBJECT

public:
    explicit HtmlDocument(QObject *parent = nullptr);
    ~HtmlDocument() override;

    /**
     * @brief Does the one-time work of a first body (the master style sheet for these colours, the
     * font lookups of common mail fonts) so the first message opened does not pay for it. Call on
     * the thread that shows bodies, while it has nothing better to do.
     */
    static void warmUp(const QFont &font, const QColor &textColor, const QColor &linkColor);
    /** @brief warmUp() with the view's defaults, once per process. */
    static void warmUpOnce();
    /** @brief The body font a view starts with: Roboto, 14 px. */
    [[nodiscard]] static QFont defaultFont();

    /** @brief Base font (the "medium" size and the last family of every list) and colours. */
    void setStyle(const QFont &font, const QColor &textColor, const QColor &linkColor);
    void setHtml(const QString &html);
    [[nodiscard]] const QString &html() const { return m_html; }
    /** @brief Part of the body was dropped to stay within the limits. */
    [[nodiscard]] bool isTruncated() const { return m_truncated; }
    void setLimits(const HtmlLimits &limits) { m_limits = limits; }

    [[nodiscard]] HtmlImageStore &images() { return m_images; }
    [[nodiscard]] const HtmlImageStore &images() const { return m_images; }

    /** @brief Lays the body out for `width` (from the cache when it can) and returns its height. */
    int layout(int width);
    /** @brief The height at `width`, laying out only when that width was never seen. */
    [[nodiscard]] int heightForWidth(int width);
    [[nodiscard]] int laidOutWidth() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    /** @brief The laid-out width, larger than the given width when content cannot shrink. */
    [[nodiscard]] int contentWidth() const { return m_contentWidth; }

    /** @brief Paints the part of the current layout inside `clip` (document coordinates). */
    void paint(QPainter *painter, const QRect &clip);

    [[nodiscard]] std::optional<QString> linkAt(QPointF point) const;
    [[nodiscard]] const std::vector<HtmlLinkArea> &linkAreas() const { return m_links; }
    [[nodiscard]] const std::vector<HtmlTextRun> &textRuns() const { return m_runs; }

Q_SIGNALS:
    /** @brief The cached layouts were dropped (an image arrived): lay out again. */
    void layoutInvalidated();

private:
    void parse();
    void build(const HtmlLimits &limits);
    [[nodiscard]] bool renderWithinBudget(int width);
    void collect();
    void invalidateLayout();

    struct Metrics {
        int height = 0;
        int contentWidth = 0;
    };

    HtmlImageStore m_images;
    std::unique_ptr<HtmlContainer> m_container;
    // Shared by every body with the same colours: the master style sheet is parsed once.
    std::shared_ptr<litehtml::context> m_context;
    std::shared_ptr<litehtml::document> m_doc;
    HtmlLimits m_limits;
    QString m_html;
    QFont m_font;
    QColor m_textColor{0x1F, 0x1F, 0x1F};
    QColor m_linkColor{0x65, 0x55, 0x8F};
    bool m_truncated = false;
    bool m_invalidationQueued = false;
    bool m_simplified = false; // laid out with tables flattened, after a runaway layout
    int m_width = -1;
    int m_height = 0;
    int m_contentWidth = 0;
    QHash<int, Metrics> m_cache;
    std::vector<HtmlTextRun> m_runs;
    std::vector<HtmlLinkArea> m_links;
};
