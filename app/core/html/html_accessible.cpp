// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html/html_accessible.h"

#include "core/html/html_selection.h"
#include "core/html/html_view.h"
#include "core/ui/accessible_items.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickWindow>

#include <memory>
#include <vector>

namespace {

using namespace ItemAccessibility;

// Presents the laid-out HTML body to assistive technology as one static text whose links are child
// interfaces. Questions about the text or the children pass through refresh(), which rebuilds the
// cached text and children only if the view has signalled a new layout since the last build. Each
// link child holds its own copy of address, words and rectangle, and turns a press into the view's
// linkActivated signal. The body interface drops its children on a rebuild, so a child pointer is
// good only until the first question after a layout change.
struct BodyLink {
    QString href;
    QString text;
    QRectF rect;
    int index = 0; // in reading order, as the view's keyboard counts them
};

class AccessibleHtmlView;

// One link of the body: named by its words, activated as a click on it would be.
class AccessibleHtmlLink final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    AccessibleHtmlLink(AccessibleHtmlView *owner, HtmlView *view, BodyLink link)
        : m_owner(owner)
        , m_view(view)
        , m_link(std::move(link))
    {
    }

    // The QPointer clears itself when the view is destroyed, so a client still holding this link
    // sees it become invalid.
    bool isValid() const override { return !m_view.isNull(); }
    // A link has no QObject of its own and is known to Qt by its registered id alone, which is why
    // dropLinks() deletes it by id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window() : nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        // A link without words, such as one around an image, is named by its address so that a
        // reader has something to say.
        if (t == QAccessible::Name)
            return m_link.text.isEmpty() ? m_link.href : m_link.text;
        if (t == QAccessible::Description || t == QAccessible::Value)
            return m_link.href;
        return {};
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override { return m_view ? screenRect(m_view, m_link.rect) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override
    {
        QAccessible::State st;
        st.invisible = !m_view || hidden(m_view);
        st.linked = true;
        st.focusable = true;
        // The index is the one refresh() gave this link, which matches the view's own numbering of
        // its links.
        st.focused = m_view && m_view->hasActiveFocus() && m_view->focusedLink() == m_link.index;
        return st;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Qt reaches the action methods only through this cast; without it the link would be
        // listed but could not be pressed.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && m_view)
            Q_EMIT m_view->linkActivated(m_link.href);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Plain back pointer to the interface that made this link; parent() hands it out only while
    // m_view is alive.
    AccessibleHtmlView *m_owner;
    QPointer<HtmlView> m_view;
    BodyLink m_link;
};

// The body as one static text. The text and the links are built on the first question after a
// change and kept until the next one.
class AccessibleHtmlView final : public QAccessibleObject, public QAccessibleTextInterface
{
public:
    explicit AccessibleHtmlView(HtmlView *view)
        : QAccessibleObject(view)
    {
        // A layout change only marks the cache as stale, so several changes in a row cost one
        // rebuild at the next question.
        m_changed = QObject::connect(view, &HtmlView::layoutChanged, view, [this] { m_stale = true; });
    }
    ~AccessibleHtmlView() override
    {
        // The lambda writes to this object, so the connection has to end before the object does.
        QObject::disconnect(m_changed);
        dropLinks();
    }

    HtmlView *view() const { return static_cast<HtmlView *>(object()); }

    QWindow *window() const override { return view()->window(); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State st;
        st.invisible = hidden(view());
        st.readOnly = true;
        st.selectableText = true;
        st.multiLine = true;
        return st;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // A non-empty name on the attached object wins over the body text.
            if (const QObject *properties = attached(view())) {
                QString given = properties->property("name").toString();
                if (!given.isEmpty())
                    return given;
            }
            return body();
        }
        return {};
    }
    QAccessibleInterface *parent() const override { return parentOf(view()); }
    QAccessibleInterface *child(int index) const override
    {
        refresh();
        return index >= 0 && index < int(m_links.size()) ? m_links[size_t(index)] : nullptr;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        refresh();
        for (AccessibleHtmlLink *link : m_links) {
            // This tests the merged rectangle of a wrapped link; where two overlap, the first in
            // reading order is returned.
            if (link->rect().contains(x, y))
                return link;
        }
        return nullptr;
    }
    int childCount() const override
    {
        refresh();
        return int(m_links.size());
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        refresh();
        for (size_t i = 0; i < m_links.size(); ++i) {
            if (m_links[i] == child)
                return int(i);
        }
        return -1;
    }
    QRect rect() const override { return screenRect(view(), view()->boundingRect()); }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface *>(this) : nullptr;
    }

    // Text: read-only, no caret of its own.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    QString text(int startOffset, int endOffset) const override
    {
        // An end before the start gives an empty string: 5 and 3 make a length of 0.
        return body().mid(startOffset, qMax(0, endOffset - startOffset));
    }
    int characterCount() const override { return int(body().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    const QString &body() const
    {
        refresh();
        return m_text;
    }

    void refresh() const
    {
        if (!m_stale)
            return;
        // Cleared before the build, so a question that comes back here during it does not start a
        // second one.
        m_stale = false;
        const std::vector<HtmlTextRun> &runs = view()->document().textRuns();
        HtmlSelection all;
        all.setRuns(runs);
        all.selectAll();
        m_text = all.selectedText();

        // One child per link, its areas (one per line it wraps over) merged, named by the words inside.
        auto *self = const_cast<AccessibleHtmlView *>(this);
        // The old children go first, so m_links.size() restarts at 0 and can serve as the index of
        // the next link.
        self->dropLinks();
        // The view's links, so that a child's index is the one the keyboard focuses.
        for (const HtmlView::Link &viewLink : view()->links()) {
            BodyLink link{viewLink.href, {}, {}, static_cast<int>(self->m_links.size())};
            for (const QRectF &line : viewLink.rects) {
                // Areas of 50 x 10 at (0, 0) and 20 x 10 at (0, 10) merge into 50 x 20 at (0, 0).
                link.rect = link.rect.isNull() ? line : link.rect.united(line);
                for (const HtmlTextRun &run : runs) {
                    // The centre decides, so a run that merely touches the edge of a link's area
                    // does not lend it a word.
                    if (!run.lineBreak && line.contains(run.rect.center()))
                        link.text += run.text;
                }
            }
            // A link with no text runs ends up empty here, and its name falls back to the address.
            link.text = link.text.simplified();
            self->m_links.push_back(new AccessibleHtmlLink(self, view(), std::move(link)));
        }
    }

    void dropLinks()
    {
        // uniqueId() registers a link no client has asked about yet, so the delete by id reaches
        // used and unused children alike.
        for (AccessibleHtmlLink *link : m_links)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(link));
        m_links.clear();
    }

    QMetaObject::Connection m_changed;
    // Starts true so that the first question builds; the cache is mutable because Qt's query
    // methods are const.
    mutable bool m_stale = true;
    mutable QString m_text;
    mutable std::vector<AccessibleHtmlLink *> m_links;
};

// Defined down here because the conversion to the base interface needs AccessibleHtmlView to be
// complete.
QAccessibleInterface *AccessibleHtmlLink::parent() const
{
    return m_view ? m_owner : nullptr;
}

// Qt tries the factories with the object's class name and then with those of its base classes, so
// a type derived from HtmlView also arrives under this name.
QAccessibleInterface *htmlViewFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("HtmlView"))
        return nullptr;
    auto *view = qobject_cast<HtmlView *>(object);
    return view && attached(view) ? new AccessibleHtmlView(view) : nullptr;
}

} // namespace

void installHtmlViewAccessibility()
{
    // The initialiser of a local static runs once, however many views call this.
    static const bool installed = [] {
        QAccessible::installFactory(htmlViewFactory);
        return true;
    }();
    (void)installed;
}
