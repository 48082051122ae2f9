// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

class QQuickWindow;

/**
 * @brief Watches whether the keyboard focus is inside an item, and optionally keeps Tab there.
 *
 * `containsFocus` says whether the window's active focus item is `item` or below it; screens use
 * it to answer single-key shortcuts only where they belong. With `trapTab`, Tab and Shift+Tab
 * cycle among the item's own focusable children and never leave it: a window drawn inside the
 * main window (the floating compose window) is not a pop-up, so Qt would walk on into the screen
 * behind it.
 */
class FocusArea : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool trapTab READ trapTab WRITE setTrapTab NOTIFY trapTabChanged)
    Q_PROPERTY(bool containsFocus READ containsFocus NOTIFY containsFocusChanged)
public:
    explicit FocusArea(QObject *parent = nullptr);

    [[nodiscard]] QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    [[nodiscard]] bool trapTab() const { return m_trapTab; }
    void setTrapTab(bool trap);
    [[nodiscard]] bool containsFocus() const { return m_containsFocus; }

    /** @brief Whether `candidate` is `container` or lies below it. */
    static bool isWithin(const QQuickItem *candidate, const QQuickItem *container);
    /** @brief The next (or previous) item of the Tab chain that lies inside `container`, or null. */
    static QQuickItem *nextWithin(QQuickItem *from, const QQuickItem *container, bool forward);

Q_SIGNALS:
    void itemChanged();
    void trapTabChanged();
    void containsFocusChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void attachWindow();
    void update();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowChange;
    QMetaObject::Connection m_focusChange;
    bool m_trapTab = false;
    bool m_containsFocus = false;
};
