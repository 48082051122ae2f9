// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/accessible_items.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QMetaObject>
#include <QPointer>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>

// Exposes Qt Quick text inputs to assistive technology as editable text, and holds helpers for
// other items' accessibility interfaces. Once installed, textInputFactory answers Qt with an
// AccessibleTextInput for a text input or text edit that has an attached `Accessible` object,
// found by class name among the item's direct children. The interface caches no text or state:
// questions read the item's properties by name, and edits invoke the item's own methods. Text
// changes first pass editable(), which combines the role given in QML with the read-only and
// enabled state.
QObject *ItemAccessibility::attached(const QObject *item)
{
    for (QObject *child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    }
    return nullptr;
}

void ItemAccessibility::setRole(QQuickItem *item, int role)
{
    // The attached type is private to Qt Quick: reach it the way QML does, through the item's context.
    QQmlContext *context = qmlContext(item);
    // An item without a QML context has nothing to resolve the name in, so it is left without a
    // role.
    if (!context)
        return;
    QQmlProperty property(item, QStringLiteral("Accessible.role"), context);
    if (property.isValid())
        property.write(role);
}

QAccessibleInterface *ItemAccessibility::parentOf(const QQuickItem *item)
{
    QQuickWindow *win = item->window();
    for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
        // The content item stands for the window, so the walk stops here with the window's
        // interface. Testing this before asking the item itself keeps the root from being reported
        // in the window's place.
        if (win && p == win->contentItem())
            return QAccessible::queryAccessibleInterface(win);
        // Ancestors without an interface are passed over, so the result may be several levels up.
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(p))
            return iface;
    }
    return nullptr;
}

QRect ItemAccessibility::screenRect(const QQuickItem *item, const QRectF &local)
{
    // This also covers an item without a window, which the mapping below dereferences.
    if (hidden(item))
        return {};
    const QPointF scene = item->mapToScene(local.topLeft());
    return {item->window()->mapToGlobal(scene.toPoint()), local.size().toSize()};
}

bool ItemAccessibility::hidden(const QQuickItem *item)
{
    // The window is tested first, as the next test dereferences it. isVisible() already takes
    // hidden ancestors into account, while opacity() is the item's own value.
    return !item->window() || !item->window()->isVisible() || !item->isVisible() || qFuzzyIsNull(item->opacity());
}

namespace {

using namespace ItemAccessibility;

// Also what toInt() yields for a property the item lacks, which masked() relies on.
constexpr int EchoNormal = 0;

// Qt reaches the text, editing and action bases through interface_cast(), so another base needs a
// case there too. The methods expect the item to be alive.
class AccessibleTextInput final : public QAccessibleObject,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface,
                                  public QAccessibleActionInterface
{
public:
    AccessibleTextInput(QQuickItem *item, bool multiLine)
        : QAccessibleObject(item)
        , m_multiLine(multiLine)
    {
    }

    // The cast holds because the constructor accepts nothing but a QQuickItem.
    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }

    QWindow *window() const override { return item()->window(); }
    // Editable text unless QML said otherwise (a read-only body shown as static text, say).
    QAccessible::Role role() const override
    {
        const QObject *properties = attached(item());
        const int given = properties ? properties->property("role").toInt() : QAccessible::NoRole;
        return given == QAccessible::NoRole ? QAccessible::EditableText : QAccessible::Role(given);
    }
    // Both parts are needed: a static text role blocks edits on a writable input, and a read-only
    // or disabled input blocks them under the editable role.
    bool editable() const { return role() == QAccessible::EditableText && !readOnly(); }

    QAccessible::State state() const override
    {
        QAccessible::State st;
        const QQuickItem *input = item();
        st.invisible = hidden(input);
        st.focusable = true;
        st.focused = input->hasActiveFocus();
        st.disabled = !input->isEnabled();
        st.editable = editable();
        // The exact opposite of editable, so a disabled input is reported as read-only too.
        st.readOnly = !st.editable;
        st.selectableText = true;
        st.multiLine = m_multiLine;
        st.passwordEdit = masked();
        return st;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
        case QAccessible::Description:
            if (const QObject *properties = attached(item()))
                return properties->property(t == QAccessible::Name ? "name" : "description").toString();
            return {};
        case QAccessible::Value:
            return value();
        default:
            return {};
        }
    }

    QAccessibleInterface *parent() const override { return parentOf(item()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QRect rect() const override { return screenRect(item(), item()->boundingRect()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // With several bases, each lies at its own address inside the object. The casts pick the
        // right one before the type is lost to void*; a plain `this` would hand Qt a wrong
        // pointer.
        switch (type) {
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface *>(this);
        case QAccessible::EditableTextInterface:
            // Depends on the role alone: a read-only input that keeps the editable role still gets
            // the interface, and its edit methods then do nothing.
            return role() == QAccessible::EditableText ? static_cast<QAccessibleEditableTextInterface *>(this)
                                                       : nullptr;
        case QAccessible::ActionInterface:
            return static_cast<QAccessibleActionInterface *>(this);
        default:
            return nullptr;
        }
    }

    // Text: what a reader may read. A masked input gives its mask characters, never the text.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
        // For another index, or with nothing selected, both offsets stay 0.
        if (selectionIndex == 0 && selectionCount() == 1) {
            *startOffset = item()->property("selectionStart").toInt();
            *endOffset = item()->property("selectionEnd").toInt();
        }
    }
    int selectionCount() const override
    {
        // Equal ends mean no selection: 2 and 5 count as one, 4 and 4 as none.
        return item()->property("selectionStart").toInt() != item()->property("selectionEnd").toInt() ? 1 : 0;
    }
    // The input holds one selection at most, so adding one replaces the current one, just as
    // setSelection() does.
    void addSelection(int startOffset, int endOffset) override { select(startOffset, endOffset); }
    void removeSelection(int) override { QMetaObject::invokeMethod(item(), "deselect"); }
    void setSelection(int, int startOffset, int endOffset) override { select(startOffset, endOffset); }
    int cursorPosition() const override { return item()->property("cursorPosition").toInt(); }
    void setCursorPosition(int position) override { item()->setProperty("cursorPosition", position); }
    QString text(int startOffset, int endOffset) const override
    {
        // The end offset is exclusive: 2 and 5 give three characters from offset 2. Reversed
        // offsets are clamped to length 0, since mid() takes a length of -1 as everything up to
        // the end.
        return value().mid(startOffset, qMax(0, endOffset - startOffset));
    }
    // Counts the same string that text() slices, so offsets agree for masked inputs as well.
    int characterCount() const override { return int(value().size()); }
    QRect characterRect(int offset) const override
    {
        QRectF local;
        // The answer is in item coordinates; if the call fails, the rectangle stays empty.
        QMetaObject::invokeMethod(item(), "positionToRectangle", Q_RETURN_ARG(QRectF, local), Q_ARG(int, offset));
        return screenRect(item(), local);
    }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override { }
    // Reports the whole text as a single run without attributes.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // Editing goes through the input's own operations, so its validator and length limit apply.
    void deleteText(int startOffset, int endOffset) override
    {
        // A client may hold this interface from before the role or read-only state changed, so the
        // check is made on each edit.
        if (editable())
            QMetaObject::invokeMethod(item(), "remove", Q_ARG(int, startOffset), Q_ARG(int, endOffset));
    }
    void insertText(int offset, const QString &text) override
    {
        if (editable())
            QMetaObject::invokeMethod(item(), "insert", Q_ARG(int, offset), Q_ARG(QString, text));
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        if (!editable())
            return;
        // A masked input's mask has one character per typed one, so offsets hold.
        deleteText(startOffset, endOffset);
        // The deletion has closed the gap, so the start offset is the right place: replacing 2 to
        // 5 of "abcdefg" with "X" goes through "abfg" to "abXfg".
        insertText(startOffset, text);
    }

    // Action: moving the focus into the input, as Qt Quick's own items offer.
    QStringList actionNames() const override { return {setFocusAction()}; }
    void doAction(const QString &actionName) override
    {
        if (actionName == setFocusAction())
            item()->forceActiveFocus(Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // A TextEdit has no echo mode: the property reads as invalid, so as normal echo.
    bool masked() const { return item()->property("echoMode").toInt() != EchoNormal; }
    bool readOnly() const { return item()->property("readOnly").toBool() || !item()->isEnabled(); }
    QString value() const { return item()->property(masked() ? "displayText" : "text").toString(); }
    void select(int startOffset, int endOffset)
    {
        // The input's class is private to Qt Quick, so the call goes by name; the name and
        // argument types must match the input's own method.
        QMetaObject::invokeMethod(item(), "select", Q_ARG(int, startOffset), Q_ARG(int, endOffset));
    }

    bool m_multiLine;
};

// Qt tries the object's class name first and then those of its base classes, so a type derived in
// QML arrives here under its Qt Quick base name.
QAccessibleInterface *textInputFactory(const QString &className, QObject *object)
{
    const bool multiLine = className == QLatin1String("QQuickTextEdit");
    if (!multiLine && className != QLatin1String("QQuickTextInput"))
        return nullptr;
    auto *item = qobject_cast<QQuickItem *>(object);
    // Qt asks as soon as the `Accessible` object exists, before QML has set its role, and keeps
    // the answer: the role is read on every question instead.
    if (!item || !attached(item))
        return nullptr;
    // Qt keeps the interface in its cache and deletes it along with the item.
    return new AccessibleTextInput(item, multiLine);
}

} // namespace

void installAccessibleTextInputs()
{
    // Removing first prevents a second entry and makes this the last factory installed, which is
    // the one Qt asks first.
    QAccessible::removeFactory(textInputFactory);
    QAccessible::installFactory(textInputFactory);
}
