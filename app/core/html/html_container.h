// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QPainterPath>
#include <QRect>
#include <QString>

#include <litehtml.h>

#include <limits>
#include <memory>
#include <vector>

class HtmlImageStore;

/** @brief Thrown out of a layout that ran more element passes than its budget allows. */
struct LayoutBudgetExceeded {
};
class QPainter;

/** @brief One font the layout engine asked for. */
struct HtmlFont {
    explicit HtmlFont(const QFont &f)
        : font(f)
        , metrics(f)
    {
    }

    QFont font;
    QFontMetricsF metrics;
    int ascent = 0;
    int descent = 0;
    unsigned decoration = 0;
    /** font-size 0 (or 1 px): text takes no room and is not drawn (mail closes the gaps between columns so). */
    bool empty = false;
    /** Bodies using this font now (fonts are shared by every body; see HtmlContainer::create_font). */
    int users = 0;
    QMutex widthsMutex;
    QHash<QByteArray, int> widths; // word widths, measured once
};

/**
 * @brief The layout engine's view of the platform: fonts and text measured with Qt, everything
 * drawn with QPainter (text, backgrounds and images, borders with radii, list markers, clipping),
 * images from the message's image store. It never fetches a style sheet.
 */
class HtmlContainer final : public litehtml::document_container
{
public:
    explicit HtmlContainer(HtmlImageStore &images);
    ~HtmlContainer();

    /** @brief The body's base font: its family ends every family list, its pixel size is "medium". */
    void setDefaultFont(const QFont &font);
    [[nodiscard]] const QFont &defaultFont() const { return m_defaultFont; }
    /** @brief The width the document is laid out for (the viewport, for media queries). */
    void setViewportWidth(int width) { m_viewportWidth = width; }
    [[nodiscard]] const QString &baseUrl() const { return m_baseUrl; }
    /** @brief Layout passes of table parts and blocks allowed from now on; one past them throws
     *  LayoutBudgetExceeded out of the layout. */
    void setLayoutBudget(qint64 passes)
    {
        m_layoutBudget = passes;
        m_layoutPasses = 0;
    }
    [[nodiscard]] qint64 layoutPasses() const { return m_layoutPasses; }
    /** @brief Elements that count their passes, made since the last reset. */
    [[nodiscard]] qint64 countedElements() const { return m_countedElements; }
    void resetCountedElements() { m_countedElements = 0; }
    void countLayoutPass()
    {
        if (++m_layoutPasses > m_layoutBudget)
            throw LayoutBudgetExceeded{};
    }
    /** @brief Image sources the layout asked for (resolved addresses). */
    [[nodiscard]] int imageRequests() const { return m_imageRequests; }

    [[nodiscard]] static const HtmlFont *font(litehtml::uint_ptr handle)
    {
        return reinterpret_cast<const HtmlFont *>(handle);
    }

    // litehtml::document_container
    litehtml::uint_ptr create_font(const litehtml::tchar_t *faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics *fm) override;
    void delete_font(litehtml::uint_ptr hFont) override;
    int text_width(const litehtml::tchar_t *text, litehtml::uint_ptr hFont) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t *text, litehtml::uint_ptr hFont,
                   litehtml::web_color color, const litehtml::position &pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t *get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker &marker) override;
    void load_image(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl, bool redraw_on_ready) override;
    void get_image_size(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl, litehtml::size &sz) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint &bg) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders &borders, const litehtml::position &draw_pos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t *caption) override;
    void set_base_url(const litehtml::tchar_t *base_url) override;
    void link(const std::shared_ptr<litehtml::document> &doc, const litehtml::element::ptr &el) override;
    void on_anchor_click(const litehtml::tchar_t *url, const litehtml::element::ptr &el) override;
    void set_cursor(const litehtml::tchar_t *cursor) override;
    void transform_text(litehtml::tstring &text, litehtml::text_transform tt) override;
    void import_css(litehtml::tstring &text, const litehtml::tstring &url, litehtml::tstring &baseurl) override;
    void set_clip(const litehtml::position &pos, const litehtml::border_radiuses &bdr_radius, bool valid_x,
                  bool valid_y) override;
    void del_clip() override;
    void get_client_rect(litehtml::position &client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t *tag_name,
                                                      const litehtml::string_map &attributes,
                                                      const std::shared_ptr<litehtml::document> &doc) override;
    void get_media_features(litehtml::media_features &media) const override;
    void get_language(litehtml::tstring &language, litehtml::tstring &culture) const override;

private:
    struct Clip {
        QPainterPath path;
    };

    [[nodiscard]] QStringList families(const QString &faceName) const;
    static void fillMetrics(const HtmlFont &font, litehtml::font_metrics *fm);
    /** @brief families() of a face list, remembered for the whole process. */
    [[nodiscard]] QStringList familiesFor(const QString &face) const;
    [[nodiscard]] QString resolveImage(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl) const;
    // Applies the clip stack; returns whether the painter state was saved.
    bool beginClip(QPainter *p) const;
    void drawImage(QPainter *p, const QImage &image, const litehtml::background_paint &bg, const QRectF &clip);

    HtmlImageStore &m_images;
    QFont m_defaultFont;
    std::string m_defaultFamily;
    int m_viewportWidth = 800;
    QString m_baseUrl;
    std::vector<Clip> m_clips;
    int m_imageRequests = 0;
    qint64 m_layoutPasses = 0;
    qint64 m_countedElements = 0;
    qint64 m_layoutBudget = std::numeric_limits<qint64>::max();
    // One scaled copy per image and size, so tiles and repaints do not rescale.
    QHash<QString, QImage> m_scaled;
};
