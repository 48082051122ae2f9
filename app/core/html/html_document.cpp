// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/html_document.h"

#include "core/html/css_pruner.h"
#include "core/html/html_container.h"
#include "core/html/master_stylesheet.h"

#include <litehtml.h>
#include <litehtml/el_break.h>
#include <litehtml/el_space.h>
#include <litehtml/el_text.h>

#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr int kMaxWidth = 1 << 16;

// Widths seen by one document; a resize drag visits many, a handful is what comes back.
constexpr int kCachedWidths = 64;

bool isBlockish(litehtml::style_display d)
{
    return d != litehtml::display_inline && d != litehtml::display_inline_text;
}

QRectF borderBox(const litehtml::element::ptr &el)
{
    const litehtml::position p = el->get_placement();
    return QRectF(p.x - el->padding_left() - el->border_left(), p.y - el->padding_top() - el->border_top(),
                  p.width + el->padding_left() + el->padding_right() + el->border_left() + el->border_right(),
                  p.height + el->padding_top() + el->padding_bottom() + el->border_top() + el->border_bottom());
}

struct Walker {
    std::vector<HtmlTextRun> &runs;
    std::vector<HtmlLinkArea> &links;
    QUrl base;

    void walk(const litehtml::element::ptr &el, quintptr block, const QString &href)
    {
        const size_t count = el->get_children_count();
        for (size_t i = 0; i < count; ++i) {
            const litehtml::element::ptr child = el->get_child(static_cast<int>(i));
            if (!child)
                continue;
            if (child->skip() && child->is_white_space() && child->get_display() != litehtml::display_none) {
                // A space the line breaker dropped at a wrap: keep it for copying (and so the runs
                // stay the same at every width), with no area of its own.
                HtmlTextRun run;
                const QRectF prev = runs.empty() ? QRectF() : runs.back().rect;
                run.rect = QRectF(prev.right(), prev.top(), 0, prev.height());
                run.block = block;
                run.space = true;
                run.text = QStringLiteral(" ");
                runs.push_back(std::move(run));
                continue;
            }
            if (!child->is_visible())
                continue;
            visit(child, block, href);
        }
    }

    void visit(const litehtml::element::ptr &el, quintptr block, QString href)
    {
        if (auto *text = dynamic_cast<litehtml::el_text *>(el.get())) {
            const litehtml::position p = el->get_placement();
            const QRectF rect(p.x, p.y, p.width, p.height);
            litehtml::tstring s;
            text->get_text(s);
            HtmlTextRun run;
            run.rect = rect;
            run.block = block;
            run.space = el->is_white_space();
            run.lineBreak = run.space && el->is_break();
            run.text = run.lineBreak ? QStringLiteral("\n")
                : run.space          ? QStringLiteral(" ")
                                     : QString::fromUtf8(s.c_str());
            if (const HtmlFont *f = HtmlContainer::font(el->get_font()))
                run.font = f->font;
            if (!run.text.isEmpty())
                runs.push_back(std::move(run));
            if (!href.isEmpty() && !rect.isEmpty())
                links.push_back({rect, href});
            return;
        }
        if (dynamic_cast<litehtml::el_break *>(el.get())) {
            const litehtml::position p = el->get_placement();
            HtmlTextRun run;
            run.rect = QRectF(p.x, p.y, std::max(p.width, 0), std::max(p.height, 1));
            run.block = block;
            run.space = true;
            run.lineBreak = true;
            run.text = QStringLiteral("\n");
            runs.push_back(std::move(run));
            return;
        }
        const char *tag = el->get_tagName();
        if (tag && std::strcmp(tag, "a") == 0) {
            const char *target = el->get_attr("href");
            if (target && *target) {
                href = QString::fromUtf8(target).trimmed();
                // A <base> address applies to relative links, as a browser would follow them.
                const QUrl url(href);
                if (base.isValid() && url.isRelative() && !href.startsWith(QLatin1Char('#')))
                    href = base.resolved(url).toString();
            }
        }
        const litehtml::style_display display = el->get_display();
        if (!href.isEmpty() && (isBlockish(display) || el->is_replaced())) {
            const QRectF box = borderBox(el);
            if (!box.isEmpty())
                links.push_back({box, href});
        }
        walk(el, isBlockish(display) ? reinterpret_cast<quintptr>(el.get()) : block, href);
    }
};

// The engine's context with the master style sheet for a pair of colours, cut down to the rules for
// the tags a body has: the engine tries every rule on every element, and most of the sheet is for
// elements a given mail never uses. Bodies only read the context, so bodies alike share one; the
// last few are kept (messages of one sender look alike, and the link colour follows the theme).
std::shared_ptr<litehtml::context> sharedContext(const QColor &textColor, const QColor &linkColor,
                                                 const std::vector<std::string> &tags)
{
    struct Entry {
        QRgb text;
        QRgb link;
        std::vector<std::string> tags;
        std::shared_ptr<litehtml::context> context;
    };
    static QMutex mutex;
    static std::vector<Entry> entries;
    const QMutexLocker lock(&mutex);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->text == textColor.rgba() && it->link == linkColor.rgba() && it->tags == tags) {
            std::rotate(entries.begin(), it, it + 1); // most recent first
            return entries.front().context;
        }
    }
    DocumentNames names;
    names.tags.insert(tags.begin(), tags.end());
    auto context = std::make_shared<litehtml::context>();
    context->load_master_stylesheet(pruneStylesheet(htmlMasterStylesheet(textColor, linkColor), names).c_str());
    entries.insert(entries.begin(), {textColor.rgba(), linkColor.rgba(), tags, context});
    if (entries.size() > 8)
        entries.pop_back();
    return context;
}

// What the warm-up lays out: the elements and font lists mail uses most.
const char *const kWarmUpHtml = R"(<html><head><style>.c{font-family:Helvetica,Arial,sans-serif}</style></head><body>
<table width="100%" cellpadding="0" cellspacing="0" border="0"><tr><td align="center">
<table width="600" style="font-family:Arial,Helvetica,sans-serif;font-size:14px"><tr>
<td class="c" style="padding:8px"><h1>Olá</h1><h2>Título</h2><h3>Seção</h3>
<p style="font-family:'Helvetica Neue',Helvetica,Arial,sans-serif;font-size:16px;line-height:1.5">Texto com <b>negrito</b>,
<i>itálico</i>, <strong><em>ambos</em></strong> e <a href="https://exemplo.com.br">um link</a>.</p>
<p style="font-family:Georgia,'Times New Roman',serif">Serifada</p><p style="font-family:Verdana,Geneva,sans-serif">Verdana</p>
<p style="font-family:Tahoma,Verdana,Segoe,sans-serif">Tahoma</p><p style="font-family:'Segoe UI',Roboto,sans-serif">Segoe</p>
<p style="font-family:'Open Sans',Arial,sans-serif;font-size:13px">Open Sans</p><p style="font-size:12px;color:#888">Rodapé</p>
<ul><li>um</li><li>dois</li></ul><pre>monoespaçada</pre><blockquote>citação</blockquote></td>
<td width="50%" style="display:inline-block"><img width="10" height="10" alt=""></td></tr></table>
</td></tr></table></body></html>)";

} // namespace

void HtmlDocument::warmUp(const QFont &font, const QColor &textColor, const QColor &linkColor)
{
    HtmlDocument doc;
    doc.setStyle(font, textColor, linkColor);
    doc.setHtml(QString::fromUtf8(kWarmUpHtml));
    doc.layout(700);
    QImage image(700, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.paint(&painter, image.rect());
}

void HtmlDocument::warmUpOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    warmUp(defaultFont(), QColor(0x1F, 0x1F, 0x1F), QColor(0x65, 0x55, 0x8F));
}

QFont HtmlDocument::defaultFont()
{
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

HtmlDocument::HtmlDocument(QObject *parent)
    : QObject(parent)
    , m_container(std::make_unique<HtmlContainer>(m_images))
{
    m_font = m_container->defaultFont();
    connect(&m_images, &HtmlImageStore::imageArrived, this, [this] {
        // Several images often land together: lay out once for all of them.
        if (m_invalidationQueued)
            return;
        m_invalidationQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_invalidationQueued = false;
            invalidateLayout();
        });
    });
}

HtmlDocument::~HtmlDocument()
{
    // The document's fonts belong to the container: release the document first.
    m_doc.reset();
}

void HtmlDocument::setStyle(const QFont &font, const QColor &textColor, const QColor &linkColor)
{
    if (font == m_font && textColor == m_textColor && linkColor == m_linkColor && m_context)
        return;
    m_font = font;
    m_textColor = textColor;
    m_linkColor = linkColor;
    // The old body goes before the context it was built with.
    const bool parsed = m_doc != nullptr;
    m_doc.reset();
    m_context.reset();
    if (parsed)
        parse();
}

void HtmlDocument::setHtml(const QString &html)
{
    m_html = html;
    m_images.clear();
    parse();
}

void HtmlDocument::parse()
{
    m_doc.reset();
    m_simplified = false;
    m_cache.clear();
    m_runs.clear();
    m_links.clear();
    m_width = -1;
    m_height = 0;
    m_contentWidth = 0;
    m_container->setDefaultFont(m_font);
    build(m_limits);
}

void HtmlDocument::build(const HtmlLimits &limits)
{
    m_doc.reset();
    const PreparedHtml prepared = prepareHtml(m_html, limits);
    m_truncated = prepared.truncated || m_simplified;
    // The old body is gone (above), so nothing still points at the context being replaced.
    m_context = sharedContext(m_textColor, m_linkColor, prepared.tags);
    m_container->resetCountedElements();
    m_doc = litehtml::document::createFromUTF8(prepared.html.c_str(), m_container.get(), m_context.get());
}

bool HtmlDocument::renderWithinBudget(int width)
{
    m_container->setViewportWidth(width);
    // Ordinary mail needs a dozen passes per table part or block at most.
    m_container->setLayoutBudget(64 * m_container->countedElements() + 20000);
    bool done = true;
    try {
        m_doc->media_changed();
        m_doc->render(width);
    } catch (const LayoutBudgetExceeded &) {
        done = false;
    }
    m_container->setLayoutBudget(std::numeric_limits<qint64>::max());
    return done;
}

int HtmlDocument::heightForWidth(int width)
{
    width = std::clamp(width, 1, kMaxWidth);
    const auto it = m_cache.constFind(width);
    if (it != m_cache.constEnd())
        return it->height;
    return layout(width);
}

int HtmlDocument::layout(int width)
{
    width = std::clamp(width, 1, kMaxWidth);
    if (!m_doc)
        return 0;
    if (width == m_width)
        return m_height;
    // Media queries (narrow-screen rules of newsletters) follow the width. A body whose layout runs
    // away (tables nested deep) is simplified step by step: nested tables become blocks.
    if (!renderWithinBudget(width)) {
        m_simplified = true;
        HtmlLimits simpler = m_limits;
        simpler.maxTableDepth = 3;
        build(simpler);
        if (!renderWithinBudget(width)) {
            simpler.maxTableDepth = 0;
            simpler.maxDepth = std::min(simpler.maxDepth, 12);
            build(simpler);
            m_container->setViewportWidth(width);
            m_doc->media_changed();
            m_doc->render(width);
        }
    }
    m_width = width;
    m_height = std::max(0, m_doc->height());
    m_contentWidth = std::max(width, m_doc->width());
    if (m_cache.size() >= kCachedWidths)
        m_cache.clear();
    m_cache.insert(width, {m_height, m_contentWidth});
    collect();
    return m_height;
}

void HtmlDocument::collect()
{
    m_runs.clear();
    m_links.clear();
    if (!m_doc || !m_doc->root())
        return;
    QUrl base(m_container->baseUrl());
    if (base.isRelative())
        base = QUrl();
    Walker walker{m_runs, m_links, base};
    walker.walk(m_doc->root(), reinterpret_cast<quintptr>(m_doc->root().get()), {});
}

void HtmlDocument::paint(QPainter *painter, const QRect &clip)
{
    if (!m_doc || m_width < 0 || !painter)
        return;
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipRect(clip, Qt::IntersectClip);
    const litehtml::position area(clip.x(), clip.y(), clip.width(), clip.height());
    m_doc->draw(reinterpret_cast<litehtml::uint_ptr>(painter), 0, 0, &area);
    painter->restore();
}

std::optional<QString> HtmlDocument::linkAt(QPointF point) const
{
    // Later areas sit inside or on top of earlier ones.
    for (auto it = m_links.rbegin(); it != m_links.rend(); ++it) {
        if (it->rect.contains(point))
            return it->href;
    }
    return std::nullopt;
}

void HtmlDocument::invalidateLayout()
{
    // The engine keeps image sizes from the parse: build the document again; the images are
    // already in the store, so nothing is fetched twice.
    if (m_doc)
        parse();
    Q_EMIT layoutInvalidated();
}
