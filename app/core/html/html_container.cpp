// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/html_container.h"

#include "core/html/html_image_store.h"

#include <litehtml/el_div.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_tr.h>

#include <QFontDatabase>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// Serves the litehtml engine with fonts, text widths, images and painting through Qt. During
// layout the engine asks for fonts, word widths and image sizes; fonts and widths come from tables
// shared by the whole process, images from the store given at construction. During painting a
// QPainter travels through the engine as its hdc value, and the draw methods first apply the clips
// that set_clip() and del_clip() keep on a stack. Blocks and table parts are created as wrappers
// that report their layout passes to the container. Fallback families and default sizes derive
// from the default font, which the constructor sets and setDefaultFont() replaces.
constexpr int kMaxFontPixels = 256;
// Limit for each font, not for all together; at the limit text_width() empties that font's table
// and starts again.
constexpr int kWidthCacheSize = 8192;
// Fonts kept for every body before unused ones are dropped.
constexpr int kSharedFonts = 256;

// Guards the shared font table and the user count inside each font. The measured widths have their
// own mutex in the font, so measuring does not block the making of fonts.
QMutex &sharedFontsMutex()
{
    static QMutex mutex;
    return mutex;
}

// Fonts by what they are made of; they live as long as the process (see create_font), so the
// table is never destroyed: fonts must not go after the application that made them.
QHash<QString, HtmlFont *> &sharedFonts()
{
    static auto *fonts = new QHash<QString, HtmlFont *>;
    return *fonts;
}

// The engine carries the painter as a plain integer; zero comes back as null, which the draw
// methods test for.
QPainter *painterOf(litehtml::uint_ptr hdc)
{
    return reinterpret_cast<QPainter *>(hdc);
}

QColor qcolor(const litehtml::web_color &c)
{
    return QColor(c.red, c.green, c.blue, c.alpha);
}

QRectF qrect(const litehtml::position &p)
{
    return QRectF(p.x, p.y, p.width, p.height);
}

// One positive value on either axis is enough. Callers use this to skip the path clip and
// antialiasing for square boxes.
bool hasRadius(const litehtml::border_radiuses &r)
{
    return r.top_left_x > 0 || r.top_left_y > 0 || r.top_right_x > 0 || r.top_right_y > 0 || r.bottom_right_x > 0
        || r.bottom_right_y > 0 || r.bottom_left_x > 0 || r.bottom_left_y > 0;
}

// A rectangle with elliptical corners, each corner with its own radii (scaled down when they overlap,
// as CSS does).
QPainterPath roundedPath(const QRectF &r, const litehtml::border_radiuses &radius)
{
    double tlx = radius.top_left_x, tly = radius.top_left_y, trx = radius.top_right_x, try_ = radius.top_right_y;
    double brx = radius.bottom_right_x, bry = radius.bottom_right_y, blx = radius.bottom_left_x,
           bly = radius.bottom_left_y;
    double f = 1.0;
    // One factor serves all corners, the smallest side / sum of the four sides. Radii of 30 and 30
    // on a side of 40 give 40 / 60, so each becomes 20 and the curves just meet; when all sides
    // fit, the factor stays 1.
    auto fit = [&f](double sum, double side) {
        if (sum > side && sum > 0)
            f = std::min(f, side / sum);
    };
    fit(tlx + trx, r.width());
    fit(blx + brx, r.width());
    fit(tly + bly, r.height());
    fit(try_ + bry, r.height());
    tlx *= f, tly *= f, trx *= f, try_ *= f, brx *= f, bry *= f, blx *= f, bly *= f;

    QPainterPath path;
    // The outline runs clockwise from the end of the top left corner. Qt measures arc angles
    // counter-clockwise from three o'clock, so a start of 90 with a sweep of -90 goes from the top
    // to the right. A corner gets an arc only if both of its radii are positive.
    path.moveTo(r.left() + tlx, r.top());
    path.lineTo(r.right() - trx, r.top());
    if (trx > 0 && try_ > 0)
        path.arcTo(QRectF(r.right() - 2 * trx, r.top(), 2 * trx, 2 * try_), 90, -90);
    path.lineTo(r.right(), r.bottom() - bry);
    if (brx > 0 && bry > 0)
        path.arcTo(QRectF(r.right() - 2 * brx, r.bottom() - 2 * bry, 2 * brx, 2 * bry), 0, -90);
    path.lineTo(r.left() + blx, r.bottom());
    if (blx > 0 && bly > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bly, 2 * blx, 2 * bly), 270, -90);
    path.lineTo(r.left(), r.top() + tly);
    if (tlx > 0 && tly > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * tlx, 2 * tly), 180, -90);
    path.closeSubpath();
    return path;
}

// The order of the names is the order of preference; the fallback is returned without being looked
// up.
QString firstInstalled(std::initializer_list<const char *> names, const QString &fallback)
{
    for (const char *name : names) {
        QString family = QString::fromLatin1(name);
        if (QFontDatabase::hasFamily(family))
            return family;
    }
    return fallback;
}

// The comparison is exact, so the name has to be in lower case already, as the key in families()
// is.
bool isSerifName(const QString &n)
{
    static const QStringList names{
        QStringLiteral("times"),        QStringLiteral("times new roman"), QStringLiteral("georgia"),
        QStringLiteral("garamond"),     QStringLiteral("palatino"),        QStringLiteral("palatino linotype"),
        QStringLiteral("book antiqua"), QStringLiteral("cambria"),         QStringLiteral("baskerville")};
    return names.contains(n);
}

bool isMonoName(const QString &n)
{
    static const QStringList names{
        QStringLiteral("courier"),     QStringLiteral("courier new"),    QStringLiteral("consolas"),
        QStringLiteral("menlo"),       QStringLiteral("monaco"),         QStringLiteral("lucida console"),
        QStringLiteral("andale mono"), QStringLiteral("sfmono-regular"), QStringLiteral("liberation mono")};
    return names.contains(n);
}

// An element of the engine's own kind that reports each layout pass to the container.
template<class Base>
class Counted final : public Base
{
public:
    Counted(const std::shared_ptr<litehtml::document> &doc, HtmlContainer &container)
        : Base(doc)
        , m_container(container)
    {
    }

    // The call is counted before the engine's own class does the work, so repeated passes over the
    // same cell each add one.
    int render(int x, int y, int max_width, bool second_pass) override
    {
        m_container.countLayoutPass();
        return Base::render(x, y, max_width, second_pass);
    }

private:
    // Held by reference, so the container has to outlive the elements created for its document.
    HtmlContainer &m_container;
};

} // namespace

HtmlContainer::HtmlContainer(HtmlImageStore &images)
    : m_images(images)
{
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    // Goes through the setter so that the family string handed to the engine is filled as well.
    setDefaultFont(font);
}

HtmlContainer::~HtmlContainer() = default;

void HtmlContainer::setDefaultFont(const QFont &font)
{
    m_defaultFont = font;
    // A font set in points reports a pixel size of -1. It is converted at 96 pixels per inch, so
    // 10.5 points become 14 pixels, and never falls below 1.
    if (m_defaultFont.pixelSize() <= 0)
        m_defaultFont.setPixelSize(std::max(1, qRound(m_defaultFont.pointSizeF() * 96.0 / 72.0)));
    // Kept as a member because get_default_font_name() returns a pointer into it; that pointer is
    // good only until the default font changes.
    m_defaultFamily = m_defaultFont.family().toStdString();
}

// Turns a CSS font list into families that can be used here, in the same order. An installed name
// stays, a known serif or fixed-width name is replaced by the local substitute, and an unknown one
// is dropped. If Georgia is missing, "Georgia, monospace" gives the serif substitute, the system's
// fixed font and then the default family.
QStringList HtmlContainer::families(const QString &faceName) const
{
    static const QString serif = firstInstalled(
        {"Times New Roman", "Georgia", "Liberation Serif", "DejaVu Serif", "Noto Serif"}, QStringLiteral("serif"));
    static const QString mono = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    QStringList out;
    for (const QString &part : faceName.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        if (name.size() >= 2 && (name.front() == QLatin1Char('"') || name.front() == QLatin1Char('\'')))
            name = name.mid(1, name.size() - 2).trimmed();
        const QString key = name.toLower();
        // Generic sans names and inherit add no entry of their own; the default family appended at
        // the end serves for them.
        if (key.isEmpty() || key == QLatin1String("sans-serif") || key == QLatin1String("system-ui")
            || key == QLatin1String("-apple-system") || key == QLatin1String("blinkmacsystemfont")
            || key == QLatin1String("ui-sans-serif") || key == QLatin1String("inherit"))
            continue;
        if (key == QLatin1String("serif") || key == QLatin1String("ui-serif"))
            out << serif;
        else if (key == QLatin1String("monospace") || key == QLatin1String("ui-monospace"))
            out << mono;
        else if (QFontDatabase::hasFamily(name))
            out << name;
        else if (isSerifName(key))
            out << serif;
        else if (isMonoName(key))
            out << mono;
        // With the default family added below, the result holds at most five names.
        if (out.size() >= 4)
            break;
    }
    // The bundled family last: anything the listed fonts lack falls back to it, then to whatever
    // installed font has the glyphs.
    out << m_defaultFont.family();
    out.removeDuplicates();
    return out;
}

QStringList HtmlContainer::familiesFor(const QString &face) const
{
    // Which of a face list's families are installed does not change while we run: every body
    // shares the answers (asking the font database is a good part of a first open).
    static QMutex mutex;
    static QHash<QString, QStringList> cache;
    // The default family is part of each answer, so it has to be part of the key too.
    const QString key = m_defaultFont.family() + QLatin1Char('\n') + face;
    {
        // The lock is let go before the slow lookup. Two threads may then work out the same list,
        // and the later insert merely replaces an equal one.
        const QMutexLocker lock(&mutex);
        if (const auto it = cache.constFind(key); it != cache.constEnd())
            return it.value();
    }
    QStringList list = families(face);
    const QMutexLocker lock(&mutex);
    // Face lists come from the documents, so their number has no natural bound; at 512 the whole
    // table is emptied.
    if (cache.size() >= 512)
        cache.clear();
    cache.insert(key, list);
    return list;
}

// Returns the address of a shared HtmlFont as the engine's handle and counts the caller as a user.
// Each call has to be paired with one delete_font(), or the font can never be dropped from the
// table.
litehtml::uint_ptr HtmlContainer::create_font(const litehtml::tchar_t *faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics *fm)
{
    const QString face = QString::fromUtf8(faceName ? faceName : "");
    const QStringList families = familiesFor(face);
    // A font, its metrics and its measured words serve every body alike: mail reuses the same few
    // fonts, and measuring words is a good part of laying a body out.
    QMutex &mutex = sharedFontsMutex();
    QHash<QString, HtmlFont *> &shared = sharedFonts();
    // The key names all that shapes the font, including the default font it is copied from. The
    // size goes in before clamping, so 300 and 400 make two entries that are both drawn at 256
    // pixels.
    const QString key = families.join(QLatin1Char('\n'))
        + QStringLiteral("|%1|%2|%3|%4|%5")
              .arg(size)
              .arg(weight)
              .arg(int(italic))
              .arg(decoration)
              .arg(m_defaultFont.key());
    const QMutexLocker lock(&mutex);
    if (HtmlFont *known = shared.value(key)) {
        ++known->users;
        if (fm)
            fillMetrics(*known, fm);
        return reinterpret_cast<litehtml::uint_ptr>(known);
    }
    QFont font = m_defaultFont;
    font.setFamilies(families);
    // Qt accepts only pixel sizes above zero, and the upper bound keeps glyphs from becoming huge:
    // 0 becomes 1 and 1000 becomes 256.
    font.setPixelSize(std::clamp(size, 1, kMaxFontPixels));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font.setItalic(italic == litehtml::fontStyleItalic);
    font.setUnderline(decoration & litehtml::font_decoration_underline);
    font.setStrikeOut(decoration & litehtml::font_decoration_linethrough);
    font.setOverline(decoration & litehtml::font_decoration_overline);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    auto *f = new HtmlFont(font);
    // One pixel is how a zero size reaches us (see prepareHtml): such text takes no room.
    f->empty = size <= 1;
    // Rounded up so that the line box holds the whole glyph: an ascent of 12.2 counts as 13.
    f->ascent = f->empty ? 0 : static_cast<int>(std::ceil(f->metrics.ascent()));
    f->descent = f->empty ? 0 : static_cast<int>(std::ceil(f->metrics.descent()));
    f->decoration = decoration;
    // The caller is the first user, which keeps the font out of later sweeps until delete_font()
    // is called.
    f->users = 1;
    if (fm)
        fillMetrics(*f, fm);
    // Fonts no body uses go when there are many: a long run meets many sizes and families.
    if (shared.size() >= kSharedFonts) {
        // A font with users is still held as a raw handle by some body and must stay, so the table
        // can grow past the limit when all are in use.
        for (auto it = shared.begin(); it != shared.end();) {
            if (it.value()->users == 0) {
                delete it.value();
                // erase() already returns the next entry, so only the other branch advances the
                // iterator.
                it = shared.erase(it);
            } else {
                ++it;
            }
        }
    }
    shared.insert(key, f);
    return reinterpret_cast<litehtml::uint_ptr>(f);
}

// The height is ascent plus descent without the font's line gap. Both the new and the reused font
// pass through here, so the engine gets the same numbers either way.
void HtmlContainer::fillMetrics(const HtmlFont &f, litehtml::font_metrics *fm)
{
    fm->ascent = f.ascent;
    fm->descent = f.descent;
    fm->height = f.ascent + f.descent;
    fm->x_height = f.empty ? 0 : std::max(1, qRound(f.metrics.xHeight()));
    // Spaces are painted only where a line is drawn through them.
    fm->draw_spaces = f.decoration != 0;
}

void HtmlContainer::delete_font(litehtml::uint_ptr hFont)
{
    // The font stays shared (see create_font); this body no longer uses it.
    const QMutexLocker lock(&sharedFontsMutex());
    // A count of 0 only makes the font a candidate for the sweep in create_font(); until then a
    // new body finds it with its measured widths.
    if (auto *f = reinterpret_cast<HtmlFont *>(hFont))
        --f->users;
}

int HtmlContainer::text_width(const litehtml::tchar_t *text, litehtml::uint_ptr hFont)
{
    auto *f = reinterpret_cast<HtmlFont *>(hFont);
    if (!f || !text || f->empty)
        return 0;
    // Wraps the engine's buffer without copying it, so a word already measured costs no
    // allocation. The wrapper is fit for the lookup only.
    const QByteArray key = QByteArray::fromRawData(text, static_cast<qsizetype>(std::strlen(text)));
    // The lock belongs to the font, so bodies that measure with different fonts do not wait for
    // each other.
    const QMutexLocker lock(&f->widthsMutex);
    const auto it = f->widths.constFind(key);
    if (it != f->widths.constEnd())
        return it.value();
    const double w = f->metrics.horizontalAdvance(QString::fromUtf8(key));
    // Rounded up so that a word is never given less room than it needs: 20.1 becomes 21. The cap
    // keeps an enormous width within the range of int.
    const int width = static_cast<int>(std::min(std::ceil(w), 1e8));
    if (f->widths.size() >= kWidthCacheSize)
        f->widths.clear();
    f->widths.insert(QByteArray(key.constData(), key.size()), width); // a copy: the engine's buffer goes away
    return width;
}

void HtmlContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t *text, litehtml::uint_ptr hFont,
                              litehtml::web_color color, const litehtml::position &pos)
{
    QPainter *p = painterOf(hdc);
    const HtmlFont *f = font(hFont);
    if (!p || !f || !text || color.alpha == 0 || f->empty)
        return;
    const bool saved = beginClip(p);
    p->setFont(f->font);
    p->setPen(qcolor(color));
    // Qt wants the baseline while the engine gives the top of the box, so a box at y 100 with an
    // ascent of 13 is drawn at 113.
    p->drawText(QPointF(pos.x, pos.y + f->ascent), QString::fromUtf8(text));
    if (saved)
        p->restore();
}

int HtmlContainer::pt_to_px(int pt) const
{
    // 96 pixels to 72 points, so 9 points give 12 pixels; the same ratio is used in
    // setDefaultFont().
    return qRound(pt * 96.0 / 72.0);
}

int HtmlContainer::get_default_font_size() const
{
    return m_defaultFont.pixelSize();
}

const litehtml::tchar_t *HtmlContainer::get_default_font_name() const
{
    return m_defaultFamily.c_str();
}

void HtmlContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker &marker)
{
    QPainter *p = painterOf(hdc);
    if (!p)
        return;
    const bool saved = beginClip(p);
    // beginClip() saves the painter only when there are clips, so the marker's own changes get a
    // save of their own. Each way out undoes this one first and the clip's second.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF r = qrect(marker.pos);
    const QColor color = qcolor(marker.color);
    if (!marker.image.empty()) {
        const QString url = resolveImage(marker.image.c_str(), marker.baseurl);
        // If the store has no image for the address, control falls through to the plain marker
        // below.
        if (const QImage *img = m_images.image(url)) {
            p->drawImage(QRectF(r.topLeft(), img->size()), *img);
            p->restore();
            if (saved)
                p->restore();
            return;
        }
    }
    switch (marker.marker_type) {
    case litehtml::list_style_type_none:
        break;
    case litehtml::list_style_type_circle:
        p->setPen(QPen(color, 1));
        p->setBrush(Qt::NoBrush);
        // Moving in by half a pixel keeps the one-pixel outline inside the marker box.
        p->drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case litehtml::list_style_type_square:
        p->fillRect(r, color);
        break;
    // Any other marker type that reaches this point is drawn as a filled disc.
    default:
        p->setPen(Qt::NoPen);
        p->setBrush(color);
        p->drawEllipse(r);
        break;
    }
    p->restore();
    if (saved)
        p->restore();
}

QString HtmlContainer::resolveImage(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl) const
{
    QString base = baseurl ? QString::fromUtf8(baseurl) : QString();
    // A base given with the image wins; the document's own base is used only when that one is null
    // or empty.
    if (base.isEmpty())
        base = m_baseUrl;
    return HtmlImageStore::resolve(QString::fromUtf8(src ? src : ""), base);
}

void HtmlContainer::load_image(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl, bool)
{
    const QString url = resolveImage(src, baseurl);
    if (url.isEmpty())
        return;
    // Counts requests and not distinct images, so an address asked for twice adds two.
    ++m_imageRequests;
    m_images.request(url);
}

void HtmlContainer::get_image_size(const litehtml::tchar_t *src, const litehtml::tchar_t *baseurl, litehtml::size &sz)
{
    // Without an image in the store the size is 0 x 0, so a layout that relies on the natural size
    // has to run again once the image is there.
    const QImage *img = m_images.image(resolveImage(src, baseurl));
    sz.width = img ? img->width() : 0;
    sz.height = img ? img->height() : 0;
}

void HtmlContainer::drawImage(QPainter *p, const QImage &image, const litehtml::background_paint &bg,
                              const QRectF &clip)
{
    // A size of zero or less stands for the picture's own size on that axis.
    const int w = bg.image_size.width > 0 ? bg.image_size.width : image.width();
    const int h = bg.image_size.height > 0 ? bg.image_size.height : image.height();
    if (w <= 0 || h <= 0)
        return;
    // Scale once per size; very large targets are drawn scaled on the fly instead of cached.
    const QImage *tile = &image;
    if (image.width() != w || image.height() != h) {
        // The product is taken in 64 bits because two large sides would overflow an int. The limit
        // is inclusive: 2000 x 2000 is still scaled once and cached.
        if (qint64(w) * h <= 4'000'000) {
            const QString key = QString::fromStdString(bg.image) + QLatin1Char('@') + QString::number(w)
                + QLatin1Char('x') + QString::number(h);
            auto it = m_scaled.find(key);
            if (it == m_scaled.end()) {
                // Emptying happens before the insert, as tile points into this table and must stay
                // valid until the end of the call.
                if (m_scaled.size() > 64)
                    m_scaled.clear();
                it = m_scaled.insert(key, image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            }
            tile = &it.value();
        } else if (bg.repeat == litehtml::background_repeat_no_repeat) {
            const QRectF target(bg.position_x, bg.position_y, w, h);
            p->setRenderHint(QPainter::SmoothPixmapTransform);
            p->drawImage(target, image);
            return;
        } else {
            // A repeating image above the limit is not painted, which leaves the background colour
            // showing.
            return;
        }
    }
    const QRectF origin(bg.position_x, bg.position_y, w, h);
    QRectF area;
    switch (bg.repeat) {
    case litehtml::background_repeat_no_repeat:
        area = origin;
        break;
    case litehtml::background_repeat_repeat_x:
        // Along the axis that repeats, the area takes the extent of the clip; across it, the area
        // keeps the size of the tile.
        area = QRectF(clip.left(), origin.top(), clip.width(), h);
        break;
    case litehtml::background_repeat_repeat_y:
        area = QRectF(origin.left(), clip.top(), w, clip.height());
        break;
    default:
        area = clip;
        break;
    }
    area = area.intersected(clip);
    if (area.isEmpty())
        return;
    if (bg.repeat == litehtml::background_repeat_no_repeat) {
        p->drawImage(origin.topLeft(), *tile);
        return;
    }
    // A textured brush tiles in one fill, however small the tile and large the box.
    QBrush brush(*tile);
    // A brush tiles from the painter's origin, so it is shifted to the image's position. With the
    // image at x 10 and a tile 20 wide, tiles begin at -10, 10, 30 and so on.
    brush.setTransform(QTransform::fromTranslate(origin.left(), origin.top()));
    p->fillRect(area, brush);
}

void HtmlContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint &bg)
{
    QPainter *p = painterOf(hdc);
    if (!p)
        return;
    const bool saved = beginClip(p);
    p->save();
    QRectF box = qrect(bg.clip_box);
    if (bg.is_root) {
        // The root background covers the whole canvas that is being painted.
        const QRectF visible = p->clipBoundingRect();
        if (!visible.isEmpty())
            box = box.united(visible);
    }
    // Read before the two clips below narrow the painter. Without a clip Qt reports an empty
    // rectangle, so the box itself stands in.
    const QRectF visible = p->hasClipping() ? p->clipBoundingRect() : box;
    if (hasRadius(bg.border_radius)) {
        p->setRenderHint(QPainter::Antialiasing);
        // The radii belong to the border box, so the curve is built on that one and the clip box
        // then cuts it further.
        p->setClipPath(roundedPath(qrect(bg.border_box), bg.border_radius), Qt::IntersectClip);
    }
    p->setClipRect(box, Qt::IntersectClip);
    // Colour and image are both limited to what is visible, so a very long body costs no more than
    // the part on screen.
    const QRectF area = box.intersected(visible.isEmpty() ? box : visible);
    if (bg.color.alpha > 0 && !area.isEmpty())
        p->fillRect(area, qcolor(bg.color));
    if (!bg.image.empty()) {
        const QString url = resolveImage(bg.image.c_str(), bg.baseurl.c_str());
        // An image the store does not have is skipped, and the colour painted above remains.
        if (const QImage *img = m_images.image(url))
            drawImage(p, *img, bg, area);
    }
    p->restore();
    if (saved)
        p->restore();
}

void HtmlContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders &borders,
                                 const litehtml::position &draw_pos, bool)
{
    QPainter *p = painterOf(hdc);
    if (!p || !borders.is_visible())
        return;
    const bool saved = beginClip(p);
    p->save();
    const QRectF outer = qrect(draw_pos);
    // A negative width counts as 0, so the inner rectangle can never be larger than the outer one.
    const double l = std::max(0, borders.left.width), t = std::max(0, borders.top.width);
    const double r = std::max(0, borders.right.width), b = std::max(0, borders.bottom.width);
    const QRectF inner = outer.adjusted(l, t, -r, -b);
    const bool rounded = hasRadius(borders.radius);
    if (rounded) {
        p->setRenderHint(QPainter::Antialiasing);
        litehtml::border_radiuses innerRadius = borders.radius;
        litehtml::margins widths;
        widths.left = static_cast<int>(l);
        widths.top = static_cast<int>(t);
        widths.right = static_cast<int>(r);
        widths.bottom = static_cast<int>(b);
        // The inner curve is the outer one less the border widths: a radius of 10 with a border of
        // 4 leaves 6 inside.
        innerRadius -= widths;
        QPainterPath ring = roundedPath(outer, borders.radius);
        // The sides below are painted as straight shapes, and this ring gives them their curve.
        // When the borders fill the whole box there is no hole to cut out.
        if (inner.width() > 0 && inner.height() > 0)
            ring = ring.subtracted(roundedPath(inner, innerRadius));
        p->setClipPath(ring, Qt::IntersectClip);
    }

    // One edge of the box. The shape joins the outer corners to the inner ones, so neighbouring
    // sides meet on a diagonal even when their widths differ. The middle line is for the styles
    // drawn with a pen.
    struct Side {
        const litehtml::border &border;
        double width;
        QPolygonF shape;
        QLineF middle;
    };
    const Side sides[] = {
        {borders.top, t, QPolygonF({outer.topLeft(), outer.topRight(), inner.topRight(), inner.topLeft()}),
         QLineF(outer.left(), outer.top() + t / 2, outer.right(), outer.top() + t / 2)},
        {borders.right, r, QPolygonF({outer.topRight(), outer.bottomRight(), inner.bottomRight(), inner.topRight()}),
         QLineF(outer.right() - r / 2, outer.top(), outer.right() - r / 2, outer.bottom())},
        {borders.bottom, b,
         QPolygonF({outer.bottomRight(), outer.bottomLeft(), inner.bottomLeft(), inner.bottomRight()}),
         QLineF(outer.right(), outer.bottom() - b / 2, outer.left(), outer.bottom() - b / 2)},
        {borders.left, l, QPolygonF({outer.bottomLeft(), outer.topLeft(), inner.topLeft(), inner.bottomLeft()}),
         QLineF(outer.left() + l / 2, outer.bottom(), outer.left() + l / 2, outer.top())},
    };
    for (const Side &side : sides) {
        if (side.width <= 0 || side.border.color.alpha == 0)
            continue;
        QColor color = qcolor(side.border.color);
        switch (side.border.style) {
        case litehtml::border_style_none:
        case litehtml::border_style_hidden:
            continue;
        case litehtml::border_style_dotted:
        case litehtml::border_style_dashed: {
            p->save();
            // The pen is held within its own side, and the inner save and restore keep this clip
            // from affecting the sides that follow.
            p->setClipRect(side.shape.boundingRect(), Qt::IntersectClip);
            QPen pen(color, side.width, side.border.style == litehtml::border_style_dotted ? Qt::DotLine : Qt::DashLine,
                     Qt::FlatCap);
            p->setPen(pen);
            // Only the visible part: a dash pattern over a huge box would cost its whole length.
            const QRectF visible = p->clipBoundingRect();
            QLineF line = side.middle;
            if (!visible.isEmpty()) {
                // Widened by the border width so that the ends of the shortened line lie outside
                // the visible part.
                const QRectF vb = visible.adjusted(-side.width, -side.width, side.width, side.width);
                if (line.dx() != 0) {
                    // A line from 0 to 100000 with 200 to 800 visible and a width of 2 is cut to
                    // 198 to 802. Clamping each end separately keeps the direction of the line.
                    const double x1 = std::clamp(line.x1(), vb.left(), vb.right());
                    const double x2 = std::clamp(line.x2(), vb.left(), vb.right());
                    line = QLineF(x1, line.y1(), x2, line.y2());
                } else {
                    const double y1 = std::clamp(line.y1(), vb.top(), vb.bottom());
                    const double y2 = std::clamp(line.y2(), vb.top(), vb.bottom());
                    line = QLineF(line.x1(), y1, line.x2(), y2);
                }
            }
            p->drawLine(line);
            p->restore();
            break;
        }
        case litehtml::border_style_double: {
            // Below 3 pixels there is no room for two lines and a gap of a pixel each, so the side
            // is filled solid.
            if (side.width < 3) {
                p->setPen(Qt::NoPen);
                p->setBrush(color);
                p->drawPolygon(side.shape);
                break;
            }
            const double third = side.width / 3.0;
            QLineF off = side.middle;
            // A unit vector across the side; the lower bound avoids dividing by zero when the side
            // has no length. For a width of 6 each line is 2 thick and lies 2 away from the
            // middle, which leaves the middle third open.
            const QPointF n = QPointF(off.dy(), -off.dx()) / std::max(1e-9, off.length());
            p->setPen(QPen(color, third, Qt::SolidLine, Qt::FlatCap));
            p->drawLine(off.translated(n * third));
            p->drawLine(off.translated(-n * third));
            break;
        }
        case litehtml::border_style_inset:
        case litehtml::border_style_groove:
            // Side holds references to the members of borders, so comparing addresses tells which
            // side this is. Darkening top and left makes the box look sunken.
            if (&side.border == &borders.top || &side.border == &borders.left)
                color = color.darker(150);
            p->setPen(Qt::NoPen);
            p->setBrush(color);
            p->drawPolygon(side.shape);
            break;
        case litehtml::border_style_outset:
        case litehtml::border_style_ridge:
            // The opposite pair is darkened here, which makes the box look raised.
            if (&side.border == &borders.bottom || &side.border == &borders.right)
                color = color.darker(150);
            p->setPen(Qt::NoPen);
            p->setBrush(color);
            p->drawPolygon(side.shape);
            break;
        default:
            p->setPen(Qt::NoPen);
            p->setBrush(color);
            p->drawPolygon(side.shape);
            break;
        }
    }
    p->restore();
    if (saved)
        p->restore();
}

void HtmlContainer::set_caption(const litehtml::tchar_t *) { }

void HtmlContainer::set_base_url(const litehtml::tchar_t *base_url)
{
    m_baseUrl = QString::fromUtf8(base_url ? base_url : "").trimmed();
}

void HtmlContainer::link(const std::shared_ptr<litehtml::document> &, const litehtml::element::ptr &) { }

// Links are found by the view's own hit testing; the engine never navigates.
void HtmlContainer::on_anchor_click(const litehtml::tchar_t *, const litehtml::element::ptr &) { }

void HtmlContainer::set_cursor(const litehtml::tchar_t *) { }

void HtmlContainer::transform_text(litehtml::tstring &text, litehtml::text_transform tt)
{
    QString s = QString::fromUtf8(text.c_str());
    switch (tt) {
    case litehtml::text_transform_uppercase:
        s = s.toUpper();
        break;
    case litehtml::text_transform_lowercase:
        s = s.toLower();
        break;
    case litehtml::text_transform_capitalize:
        // Only the first character changes, so "hello world" becomes "Hello world".
        if (!s.isEmpty())
            s = s.left(1).toUpper() + s.mid(1);
        break;
    default:
        // Returning here leaves the text as it was and avoids a needless conversion to QString and
        // back.
        return;
    }
    text = s.toStdString();
}

// Style sheets from elsewhere (<link>, @import) are never fetched: the text stays empty.
void HtmlContainer::import_css(litehtml::tstring &, const litehtml::tstring &, litehtml::tstring &) { }

void HtmlContainer::set_clip(const litehtml::position &pos, const litehtml::border_radiuses &bdr_radius, bool valid_x,
                             bool valid_y)
{
    // An axis marked as not valid is opened to this distance both ways, so the clip has no effect
    // along it.
    constexpr double kHuge = 1e7;
    QRectF r = qrect(pos);
    if (!valid_x)
        r.setLeft(-kHuge), r.setRight(kHuge);
    if (!valid_y)
        r.setTop(-kHuge), r.setBottom(kHuge);
    QPainterPath path;
    // Rounded corners make sense only when both axes are real edges; on an opened axis they would
    // sit far outside the page.
    if (hasRadius(bdr_radius) && valid_x && valid_y)
        path = roundedPath(r, bdr_radius);
    else
        path.addRect(r);
    // Nothing touches the painter yet: beginClip() applies the whole stack at each draw call. Each
    // push needs a matching del_clip(), or later drawing stays clipped.
    m_clips.push_back({path});
}

void HtmlContainer::del_clip()
{
    // A call with no clip left is ignored.
    if (!m_clips.empty())
        m_clips.pop_back();
}

// Returns true if it saved the painter, and the caller then has to restore it once. With no clips
// it leaves the painter alone and returns false.
bool HtmlContainer::beginClip(QPainter *p) const
{
    if (m_clips.empty())
        return false;
    p->save();
    // Each clip is intersected with the ones before, so a nested clip can only narrow the area.
    for (const Clip &clip : m_clips)
        p->setClipPath(clip.path, Qt::IntersectClip);
    return true;
}

void HtmlContainer::get_client_rect(litehtml::position &client) const
{
    // The height is the same fixed 800 that get_media_features() reports; only the width follows
    // the viewport.
    client = litehtml::position(0, 0, m_viewportWidth, 800);
}

// Gives the engine a counting element for the tags listed here. The wrapper derives from the
// engine's class for that tag, so layout behaves as it would without counting.
std::shared_ptr<litehtml::element> HtmlContainer::create_element(const litehtml::tchar_t *tag_name,
                                                                 const litehtml::string_map &,
                                                                 const std::shared_ptr<litehtml::document> &doc)
{
    // Table parts and blocks count their layout passes: nested tables lay their cells out several
    // times per level, so the work can grow exponentially with depth.
    const std::string_view tag(tag_name ? tag_name : "");
    // Tags the engine has no class of its own for: any of them can be made a table part by CSS.
    static const std::unordered_set<std::string_view> generic{
        "span",  "center", "section", "article", "header", "footer", "main",       "nav",  "aside",  "b",
        "i",     "u",      "s",       "em",      "strong", "small",  "big",        "h1",   "h2",     "h3",
        "h4",    "h5",     "h6",      "ul",      "ol",     "li",     "blockquote", "pre",  "code",   "tbody",
        "thead", "tfoot",  "dl",      "dt",      "dd",     "figure", "label",      "form", "button", "address"};
    const bool isGeneric = generic.contains(tag);
    // The elements counted here are the same ones that report their passes, so passes divided by
    // elements tells how often each was laid out on average.
    if (isGeneric || tag == "td" || tag == "th" || tag == "tr" || tag == "table" || tag == "div")
        ++m_countedElements;
    if (isGeneric)
        return std::make_shared<Counted<litehtml::html_tag>>(doc, *this);
    // Cells, rows, tables and divs keep the engine's special classes; wrapped as plain html_tag
    // they would lose the handling of their own attributes.
    if (tag == "td" || tag == "th")
        return std::make_shared<Counted<litehtml::el_td>>(doc, *this);
    if (tag == "tr")
        return std::make_shared<Counted<litehtml::el_tr>>(doc, *this);
    if (tag == "table")
        return std::make_shared<Counted<litehtml::el_table>>(doc, *this);
    if (tag == "div")
        return std::make_shared<Counted<litehtml::el_div>>(doc, *this);
    // Null tells the engine to create the element itself, so tags outside these lists are not
    // counted.
    return nullptr;
}

void HtmlContainer::get_media_features(litehtml::media_features &media) const
{
    media.type = litehtml::media_type_screen;
    // These values decide which media queries apply: at a viewport width of 600 a rule for
    // max-width 640px matches. The device width is the same number, so both kinds of query agree.
    media.width = m_viewportWidth;
    media.height = 800;
    media.device_width = m_viewportWidth;
    media.device_height = 800;
    media.color = 8;
    media.color_index = 256;
    media.monochrome = 0;
    media.resolution = 96;
}

void HtmlContainer::get_language(litehtml::tstring &language, litehtml::tstring &culture) const
{
    // Fixed values that the engine compares with :lang() selectors; they do not follow the
    // language of the document.
    language = "pt";
    culture = "pt-BR";
}
