// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/html_view.h"

#include "core/html/html_accessible.h"
#include "core/ui/accessible_items.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStyleHints>

#include <cmath>

namespace {

// The painted band snaps to this step and reaches this far past the visible part, so small scrolls
// move the texture instead of repainting it.
constexpr double kBandStep = 256.0;

} // namespace

// Ties the painted child to its view twice: as the parent item, so its position is in the view's
// coordinates, and through `m_view`, which paint() calls back. HtmlView::updateViewport() places
// and sizes it; the child holds no layout of its own.
HtmlViewport::HtmlViewport(HtmlView *view)
    : QQuickPaintedItem(view)
    , m_view(view)
{
    // The viewport lies on top of its parent, so it must leave presses alone for HtmlView's mouse
    // handlers to get them.
    setAcceptedMouseButtons(Qt::NoButton);
    setAntialiasing(true);
}

void HtmlViewport::paint(QPainter *painter)
{
    // As a direct child of the view, the item's own geometry is the band in body coordinates. It
    // is rounded because the view's width may be fractional.
    m_view->paintBand(painter, QRect(qRound(x()), qRound(y()), qRound(width()), qRound(height())));
}

HtmlView::HtmlView(QQuickItem *parent)
    : QQuickItem(parent)
    , m_font(HtmlDocument::defaultFont())
{
    // The view draws nothing itself; its pixels come from the viewport child.
    setFlag(ItemHasContents, false);
    setFlag(ItemIsFocusScope, false);
    // A body without links is no Tab stop; collectLinks() turns this on once there are some.
    setActiveFocusOnTab(false);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setAcceptHoverEvents(true);
    // Needed before anything that can lay out or change the geometry, since updateViewport() uses
    // the pointer unchecked.
    m_viewport = new HtmlViewport(this);
    applyStyle();
    connect(&m_document, &HtmlDocument::layoutInvalidated, this, &HtmlView::relayout);
    installHtmlViewAccessibility();
}

HtmlView::~HtmlView() = default;

void HtmlView::setHtml(const QString &html)
{
    // Setting the same body again costs nothing, but an empty one is let through and resets the
    // view even if it was empty already.
    if (html == m_document.html() && !html.isEmpty())
        return;
    // Done by hand because HtmlSelection::setRuns() keeps a selection when the number of runs
    // matches, and a different body may happen to have as many runs as the old one.
    m_selection.clear();
    m_document.setHtml(html);
    Q_EMIT htmlChanged();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    // relayout() cannot report this change: the selection is already gone when it compares before
    // and after.
    Q_EMIT selectionChanged();
    relayout();
}

void HtmlView::setRemoteContentAllowed(bool allowed)
{
    if (m_remoteAllowed == allowed)
        return;
    m_remoteAllowed = allowed;
    // The manager is handed to the images before remote loading is switched on, so that requests
    // find one.
    if (allowed)
        ensureManager();
    m_document.images().setRemoteAllowed(allowed);
    Q_EMIT remoteContentAllowedChanged();
    // `m_lastRequestCount` is the count last announced. relayout() makes the same comparison, so a
    // change seen here is not signalled a second time there.
    if (m_document.images().remoteRequestCount() != m_lastRequestCount) {
        m_lastRequestCount = m_document.images().remoteRequestCount();
        Q_EMIT remoteRequestCountChanged();
    }
}

void HtmlView::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    if (m_manager == manager)
        return;
    m_manager = manager;
    m_document.images().setNetworkAccessManager(manager);
    Q_EMIT networkAccessManagerChanged();
}

void HtmlView::setInlineImages(HtmlInlineImages *source)
{
    if (m_inlineImages == source)
        return;
    m_inlineImages = source;
    m_document.images().setInlineImages(source);
    Q_EMIT inlineImagesChanged();
    // Parts asked for before the source was there failed: ask again.
    if (!m_document.html().isEmpty()) {
        // Goes to the document directly, because HtmlView::setHtml() returns early for an
        // unchanged body.
        m_document.setHtml(m_document.html());
        relayout();
    }
}

// Falls back to a default only while no manager is set, so one given by the page wins. Without a
// QML engine nothing is set; componentComplete() tries again if remote content was allowed before
// that.
void HtmlView::ensureManager()
{
    if (m_manager)
        return;
    // By default the application's own manager, the one its QML engine uses.
    if (QQmlEngine *engine = qmlEngine(this))
        setNetworkAccessManager(engine->networkAccessManager());
}

void HtmlView::setFont(const QFont &font)
{
    if (m_font == font)
        return;
    m_font = font;
    applyStyle();
}

void HtmlView::setTextColor(const QColor &color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    applyStyle();
}

void HtmlView::setLinkColor(const QColor &color)
{
    if (m_linkColor == color)
        return;
    m_linkColor = color;
    applyStyle();
}

void HtmlView::setSelectionColor(const QColor &color)
{
    if (m_selectionColor == color)
        return;
    m_selectionColor = color;
    Q_EMIT styleChanged();
    // The colour is used only when the highlight is filled in, so a repaint is enough and the
    // layout stays.
    m_viewport->update();
}

void HtmlView::applyStyle()
{
    QFont font = m_font;
    // A font set in points reports a pixel size of -1 and is converted at 96 dpi: 12 pt gives 12 *
    // 96 / 72 = 16 px. Only the local copy changes, so font() still returns what was set.
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, qRound(font.pointSizeF() * 96.0 / 72.0)));
    m_document.setStyle(font, m_textColor, m_linkColor);
    Q_EMIT styleChanged();
    relayout();
}

// Lays the body out at the item's whole-pixel width, then refreshes what depends on it: selection
// runs, links, implicit height, viewport. Reached from new HTML, style or width, and from the
// document's layoutInvalidated signal.
void HtmlView::relayout()
{
    const int w = static_cast<int>(std::floor(width()));
    if (w < 1) {
        setImplicitHeight(0);
        return;
    }
    const int h = m_document.layout(w);
    // Read before setRuns(), which may drop the selection.
    const bool hadSelection = m_selection.hasSelection();
    m_selection.setRuns(m_document.textRuns());
    collectLinks();
    setImplicitHeight(h);
    Q_EMIT layoutChanged();
    // The index may be the same while the link's rectangles have moved; focusedLinkRects shares
    // this signal.
    if (m_focusedLink >= 0)
        Q_EMIT focusedLinkChanged();
    if (hadSelection != m_selection.hasSelection())
        Q_EMIT selectionChanged();
    if (m_document.images().remoteRequestCount() != m_lastRequestCount) {
        m_lastRequestCount = m_document.images().remoteRequestCount();
        Q_EMIT remoteRequestCountChanged();
    }
    updateViewport();
    // updateViewport() repaints only when the band moves, and a new layout must be drawn even in
    // an unchanged band.
    m_viewport->update();
}

void HtmlView::componentComplete()
{
    QQuickItem::componentComplete();
    // On the accessibility tree as the body's text (unless the page gave it a role of its own).
    if (!ItemAccessibility::attached(this))
        ItemAccessibility::setRole(this, QAccessible::StaticText);
    if (m_remoteAllowed)
        ensureManager();
    relayout();
}

void HtmlView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only whole pixels count, as in relayout(): going from 400.2 to 400.9 lays out nothing. A
    // height change, such as the one relayout() causes through the implicit height, only moves the
    // band, so the two do not call each other in a loop.
    if (std::floor(newGeometry.width()) != std::floor(oldGeometry.width()))
        relayout();
    else
        updateViewport();
}

void HtmlView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    // Drops the link to the previous window, so that only the current window's frames drive the
    // check.
    disconnect(m_frameConnection);
    // Scrolling moves an ancestor, which items are not told about: check the band once per frame.
    if (value.window)
        m_frameConnection = connect(value.window, &QQuickWindow::afterAnimating, this, &HtmlView::updateViewport);
    updateViewport();
}

QRectF HtmlView::viewportRect() const
{
    return QRectF(m_viewport->position(), m_viewport->size());
}

// Works out which part of the item can be seen, cut by the window and by each clipping ancestor,
// and places the viewport over it with a margin. It runs every frame, so it must stay cheap when
// nothing moved.
void HtmlView::updateViewport()
{
    QRectF visible(0, 0, width(), height());
    if (QQuickWindow *win = window()) {
        visible &= mapRectFromScene(QRectF(QPointF(0, 0), QSizeF(win->size())));
        for (QQuickItem *p = parentItem(); p; p = p->parentItem()) {
            if (p->clip())
                visible &= mapRectFromItem(p, p->clipRect());
        }
    } else {
        // Without a window nothing tells what is visible; the top 2048 pixels stand in for it.
        visible.setHeight(std::min(visible.height(), 2048.0));
    }
    QRectF band;
    if (!visible.isEmpty()) {
        // With 600 to 1400 visible in a body 5000 high, the top snaps to 512 and moves up to 256,
        // the bottom snaps to 1536 and moves down to 1792. After scrolling by 50 the result is the
        // same band, and nothing is repainted.
        const double top = std::max(0.0, std::floor(visible.top() / kBandStep) * kBandStep - kBandStep);
        const double bottom = std::min(height(), std::ceil(visible.bottom() / kBandStep) * kBandStep + kBandStep);
        band = QRectF(0, top, width(), std::max(0.0, bottom - top));
    }
    // If nothing is visible the band is a null rectangle, which shrinks the viewport to zero size.
    if (band == viewportRect())
        return;
    m_viewport->setPosition(band.topLeft());
    m_viewport->setSize(band.size());
    m_viewport->update();
}

void HtmlView::paintBand(QPainter *painter, const QRect &band)
{
    if (band.isEmpty())
        return;
    // Painting may run on the scene graph's thread (with this one blocked): it only reads the
    // layout, which is redone on this item's own thread when the width changes.
    if (m_document.laidOutWidth() != static_cast<int>(std::floor(width()))) {
        // Queued so that the layout runs on the item's own thread and not inside the paint. This
        // paint draws nothing; relayout() ends by asking for another.
        QMetaObject::invokeMethod(this, &HtmlView::relayout, Qt::QueuedConnection);
        return;
    }
    painter->save();
    // Shifts body coordinates to the texture: with a band starting at 256, a line at y = 300 is
    // drawn at 44.
    painter->translate(-band.x(), -band.y());
    m_document.paint(painter, band);
    if (m_selection.hasSelection()) {
        for (const QRectF &r : m_selection.highlightRects()) {
            // Filled over the text already painted, so the selection colour has to be translucent
            // for the text to show through.
            if (r.intersects(band))
                painter->fillRect(r, m_selectionColor);
        }
    }
    painter->restore();
}

QString HtmlView::linkAt(qreal x, qreal y) const
{
    return m_document.linkAt(QPointF(x, y)).value_or(QString());
}

void HtmlView::selectAll()
{
    m_selection.selectAll();
    selectionUpdated();
}

void HtmlView::clearSelection()
{
    if (!m_selection.hasSelection())
        return;
    m_selection.clear();
    selectionUpdated();
}

void HtmlView::copy()
{
    const QString text = m_selection.selectedText();
    // With nothing selected the clipboard keeps what it had.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void HtmlView::extendSelection(qreal x, qreal y)
{
    if (!m_pressed)
        return;
    // The body moved under a still pointer, so the coming release must not count as a click on a
    // link.
    m_dragging = true;
    if (const auto at = m_selection.positionAt(QPointF(x, y))) {
        m_selection.extendTo(*at);
        selectionUpdated();
    }
}

void HtmlView::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    Q_EMIT selectingChanged();
}

void HtmlView::selectionUpdated()
{
    Q_EMIT selectionChanged();
    m_viewport->update();
}

void HtmlView::mousePressEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // Handled before any press state changes, so the menu opens with the current selection intact
    // and ready to copy.
    if (event->button() == Qt::RightButton) {
        showContextMenu(pos);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    forceActiveFocus(Qt::MouseFocusReason);
    // A drag selects text instead of flicking whatever scrolls this item.
    setKeepMouseGrab(true);
    m_dragging = false;
    m_pressPosition = pos;
    m_pressLink = m_document.linkAt(pos);
    if (const auto at = m_selection.positionAt(pos)) {
        if (event->modifiers() & Qt::ShiftModifier)
            m_selection.extendTo(*at);
        else
            m_selection.select(*at, *at);
    }
    selectionUpdated();
    setPressed(true);
    event->accept();
}

void HtmlView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF pos = event->position();
    // Small jitters stay a click. Once the distance is passed `m_dragging` stays set, so coming
    // back to the start does not turn the drag into a click again.
    if (!m_dragging && (pos - m_pressPosition).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
        return;
    m_dragging = true;
    if (const auto at = m_selection.positionAt(pos)) {
        m_selection.extendTo(*at);
        selectionUpdated();
    }
    event->accept();
}

void HtmlView::mouseReleaseEvent(QMouseEvent *event)
{
    // Also skips a release whose press was already ended by a double click or a lost grab.
    if (!m_pressed)
        return;
    setPressed(false);
    setKeepMouseGrab(false);
    const bool click = !m_dragging;
    m_dragging = false;
    // A link opens only if press and release hit the same address and no drag came between.
    if (click && m_pressLink && m_document.linkAt(event->position()) == m_pressLink) {
        m_selection.clear();
        selectionUpdated();
        Q_EMIT linkActivated(*m_pressLink);
    }
    m_pressLink.reset();
    event->accept();
}

void HtmlView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // With the press ended, further moves do not stretch the selected word and the release opens
    // no link.
    setPressed(false);
    m_pressLink.reset();
    if (m_selection.selectWordAt(event->position()))
        selectionUpdated();
    event->accept();
}

void HtmlView::mouseUngrabEvent()
{
    // A grab taken away mid-drag (a pop-up, a window change) ends the drag without a release.
    setPressed(false);
    setKeepMouseGrab(false);
    m_dragging = false;
    m_pressLink.reset();
}

void HtmlView::hoverEnterEvent(QHoverEvent *event)
{
    hoverMoveEvent(event);
}

void HtmlView::hoverMoveEvent(QHoverEvent *event)
{
    event->accept();
    const QPointF pos = event->position();
    setHovered(m_document.linkAt(pos).value_or(QString()), pos);
}

void HtmlView::hoverLeaveEvent(QHoverEvent *)
{
    setHovered({}, m_hoverPosition);
}

void HtmlView::setHovered(const QString &link, QPointF position)
{
    m_hoverPosition = position;
    // The position is stored on each move but signalled only with a link change, so bindings to
    // hoverPosition see where the pointer came onto the link.
    if (link == m_hoveredLink)
        return;
    m_hoveredLink = link;
    if (link.isEmpty()) {
        unsetCursor();
    } else {
        setCursor(Qt::PointingHandCursor);
        ensurePopups(); // holds the tooltip with the address
    }
    Q_EMIT hoveredLinkChanged();
}

void HtmlView::collectLinks()
{
    m_links.clear();
    for (const HtmlLinkArea &area : m_document.linkAreas()) {
        // Neighbouring areas with the same address form one link: areas A, A, B, A give three
        // links.
        if (m_links.empty() || m_links.back().href != area.href)
            m_links.push_back({area.href, {}});
        // The areas come word by word: one rectangle per line the link wraps over.
        QList<QRectF> &rects = m_links.back().rects;
        // An area belongs to the current line if its vertical centre lies within the last
        // rectangle. After one from 10 to 30, a word from 12 to 28 (centre 20) is merged, while
        // one from 30 to 50 (centre 40) starts a new rectangle.
        if (!rects.isEmpty() && rects.last().top() < area.rect.center().y()
            && area.rect.center().y() < rects.last().bottom())
            rects.last() = rects.last().united(area.rect);
        else
            rects.append(area.rect);
    }
    // Qt refuses to take the Tab stop from the item that has the focus: that waits for it to leave.
    if (!m_links.empty() || !hasActiveFocus())
        setActiveFocusOnTab(!m_links.empty());
    // Keeps the index valid after a layout with fewer links: with focus on index 4 and three links
    // left it becomes 2, or -1 if the view has no focus.
    if (m_focusedLink >= linkCount())
        setFocusedLink(hasActiveFocus() && !m_links.empty() ? linkCount() - 1 : -1);
}

QVariantList HtmlView::focusedLinkRects() const
{
    QVariantList out;
    if (m_focusedLink >= 0 && m_focusedLink < linkCount()) {
        for (const QRectF &rect : m_links[static_cast<std::size_t>(m_focusedLink)].rects)
            out.append(rect);
    }
    return out;
}

void HtmlView::setFocusedLink(int index)
{
    if (index == m_focusedLink)
        return;
    m_focusedLink = index;
    Q_EMIT focusedLinkChanged();
    // A screen reader follows the keyboard onto the link.
    if (index < 0 || !hasActiveFocus() || !QAccessible::isActive())
        return;
    if (QAccessibleInterface *body = QAccessible::queryAccessibleInterface(this)) {
        // Relies on the accessible children having the same order as `m_links`.
        if (QAccessibleInterface *link = body->child(index)) {
            QAccessibleEvent event(link, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void HtmlView::focusInEvent(QFocusEvent *event)
{
    QQuickItem::focusInEvent(event);
    // Tab enters at the first link, Shift+Tab at the last; a click focuses no link.
    if (m_links.empty())
        return;
    if (event->reason() == Qt::TabFocusReason)
        setFocusedLink(0);
    else if (event->reason() == Qt::BacktabFocusReason)
        setFocusedLink(linkCount() - 1);
}

void HtmlView::focusOutEvent(QFocusEvent *event)
{
    QQuickItem::focusOutEvent(event);
    setFocusedLink(-1);
    // Applies the Tab stop change that collectLinks() puts off while the view has the focus.
    setActiveFocusOnTab(!m_links.empty());
}

void HtmlView::keyPressEvent(QKeyEvent *event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool back = event->key() == Qt::Key_Backtab
        || (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
    if (plain && m_focusedLink >= 0 && (event->key() == Qt::Key_Tab || back)) {
        // Past the first or last link, Tab leaves the view as it would any control.
        const int next = m_focusedLink + (back ? -1 : 1);
        // With three links and index 2 focused, Tab gives 3: the ignored event lets the focus move
        // on, and focusOutEvent() then resets the index.
        if (next < 0 || next >= linkCount()) {
            event->ignore();
            return;
        }
        setFocusedLink(next);
        event->accept();
    } else if (plain && m_focusedLink >= 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Q_EMIT linkActivated(m_links[static_cast<std::size_t>(m_focusedLink)].href);
        event->accept();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
    } else {
        event->ignore();
    }
}

// Creates the tooltip and menu item on first need and keeps it. A failure leaves `m_popups` null,
// so the next hover or right click tries again.
void HtmlView::ensurePopups()
{
    if (!m_popups) {
        QQmlEngine *engine = qmlEngine(this);
        if (!engine)
            return;
        QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Kestrim/Html/HtmlViewPopups.qml")));
        if (!component.isReady()) {
            qWarning("HtmlView: %s", qPrintable(component.errorString()));
            return;
        }
        // `view` is passed as an initial property so that it is set before the popups' bindings
        // are first evaluated.
        QObject *object = component.createWithInitialProperties({{QStringLiteral("view"), QVariant::fromValue(this)}},
                                                                qmlContext(this));
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item) {
            qWarning("HtmlView: %s", qPrintable(component.errorString()));
            delete object;
            return;
        }
        // The parent item places it in the scene; the QObject parent below owns it and deletes it
        // with the view.
        item->setParentItem(this);
        item->setParent(this);
        m_popups = item;
    }
}

void HtmlView::showContextMenu(QPointF position)
{
    ensurePopups();
    if (!m_popups)
        return;
    // Called by name because the function is defined in QML, whose untyped parameters arrive as
    // QVariant.
    QMetaObject::invokeMethod(m_popups, "openMenu", Q_ARG(QVariant, position.x()), Q_ARG(QVariant, position.y()));
}
