// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QAccessibleInterface;
class QObject;
class QQuickItem;

/**
 * @brief Gives Qt Quick's single-line text inputs an editable-text accessibility interface.
 *
 * Qt Quick exposes a TextInput that carries `Accessible` properties as readable text only, so
 * assistive technology (on-screen keyboards, voice control, automation over AT-SPI or UI
 * Automation) cannot set or edit what it holds. This factory answers for such inputs with an
 * interface that reads the same `Accessible.name`/`description`, keeps a password input's text
 * masked, and adds editing. Inputs without `Accessible` properties stay out of the tree as before.
 * Qt calls the factory only once assistive technology is active. Idempotent.
 */
void installAccessibleTextInputs();

/** Helpers for accessibility interfaces of the project's own Qt Quick items. */
namespace ItemAccessibility {
/** @brief The item's `Accessible` attached object; null when it has none (it is then off the tree). */
QObject *attached(const QObject *item);
/** @brief Gives the item an `Accessible` attached object with `role`, which puts it on the tree. */
void setRole(QQuickItem *item, int role);
/** @brief The nearest ancestor on the tree, or the window above the scene's root. */
QAccessibleInterface *parentOf(const QQuickItem *item);
/** @brief The item's rectangle in screen coordinates (empty while it is not shown). */
QRect screenRect(const QQuickItem *item, const QRectF &local);
/** @brief Not shown: no window, hidden or fully transparent. */
bool hidden(const QQuickItem *item);
} // namespace ItemAccessibility
