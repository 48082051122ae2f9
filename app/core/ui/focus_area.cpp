// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/focus_area.h"

#include <QKeyEvent>
#include <QQuickWindow>

FocusArea::FocusArea(QObject *parent)
    : QObject(parent)
{
}

void FocusArea::setItem(QQuickItem *item)
{
    if (m_item == item)
        return;
    if (m_item)
        disconnect(m_windowChange);
    m_item = item;
    if (m_item)
        m_windowChange = connect(m_item, &QQuickItem::windowChanged, this, &FocusArea::attachWindow);
    attachWindow();
    Q_EMIT itemChanged();
}

void FocusArea::setTrapTab(bool trap)
{
    if (m_trapTab == trap)
        return;
    m_trapTab = trap;
    Q_EMIT trapTabChanged();
}

void FocusArea::attachWindow()
{
    QQuickWindow *window = m_item ? m_item->window() : nullptr;
    if (window == m_window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_focusChange);
    }
    m_window = window;
    if (m_window) {
        // On the window, so Tab is seen before the focused control moves focus by itself.
        m_window->installEventFilter(this);
        m_focusChange = connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusArea::update);
    }
    update();
}

void FocusArea::update()
{
    const bool inside = m_window && m_item && isWithin(m_window->activeFocusItem(), m_item);
    if (inside == m_containsFocus)
        return;
    m_containsFocus = inside;
    Q_EMIT containsFocusChanged();
}

bool FocusArea::isWithin(const QQuickItem *candidate, const QQuickItem *container)
{
    if (!container)
        return false;
    for (const QQuickItem *it = candidate; it; it = it->parentItem()) {
        if (it == container)
            return true;
    }
    return false;
}

QQuickItem *FocusArea::nextWithin(QQuickItem *from, const QQuickItem *container, bool forward)
{
    // The chain is a ring over the whole window: walking it from inside the container comes back
    // into it, at its first item going forward and at its last going back.
    QQuickItem *it = from;
    for (int guard = 0; it && guard < 10000; ++guard) {
        it = it->nextItemInFocusChain(forward);
        if (!it || it == from)
            return it == from ? from : nullptr;
        if (isWithin(it, container) && it->isVisible() && it->isEnabled())
            return it;
    }
    return nullptr;
}

bool FocusArea::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_trapTab || watched != m_window || event->type() != QEvent::KeyPress || !m_item || !m_item->isVisible())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool backtab = key->key() == Qt::Key_Backtab
        || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (!backtab && key->key() != Qt::Key_Tab)
        return false;
    QQuickItem *focused = m_window->activeFocusItem();
    if (!isWithin(focused, m_item))
        return false;
    QQuickItem *next = nextWithin(focused, m_item, !backtab);
    // Only a step that would leave the area is ours; inside it, the item's own Tab handling stays.
    if (!next || next == focused->nextItemInFocusChain(!backtab))
        return false;
    next->forceActiveFocus(backtab ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}
