// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/command_registry.h"

#include "core/format/command_match.h"

#include <QQuickItem>
#include <QVariant>

#include <algorithm>

namespace {

// Reads a property by name, so a command can be any QObject. A null command or a missing property
// gives an empty string.
QString text(const QObject *command, const char *name)
{
    return command ? command->property(name).toString() : QString();
}

} // namespace

void CommandRegistry::add(QObject *command)
{
    if (!command || m_commands.contains(command))
        return;
    m_commands.append(command);
    // QPointers to the command are already cleared when destroyed() is emitted, so the handler
    // removes null entries instead of looking for the command itself.
    connect(command, &QObject::destroyed, this, [this] {
        m_commands.removeAll(nullptr);
        Q_EMIT commandsChanged();
    });
    Q_EMIT commandsChanged();
}

void CommandRegistry::remove(QObject *command)
{
    if (!command || !m_commands.removeAll(command))
        return;
    // Without this, adding the command again would leave two handlers, and its destruction would
    // announce the change twice.
    disconnect(command, &QObject::destroyed, this, nullptr);
    Q_EMIT commandsChanged();
}

QList<QObject *> CommandRegistry::commands() const
{
    QList<QObject *> out;
    for (const QPointer<QObject> &c : m_commands) {
        if (c)
            out.append(c);
    }
    // Screens make their commands in no set order: the list is put in one a reader can follow.
    const auto groupRank = [this](const QObject *c) {
        const qsizetype at = m_groupOrder.indexOf(text(c, "group"));
        // A group missing from the order ranks after the listed ones: with three groups listed
        // they rank 0 to 2 and any other gets 3. Those others are then sorted by group name.
        return at < 0 ? m_groupOrder.size() : at;
    };
    // Stable, so commands with equal group and text keep the order in which they were added.
    std::stable_sort(out.begin(), out.end(), [&](const QObject *a, const QObject *b) {
        const qsizetype ra = groupRank(a);
        const qsizetype rb = groupRank(b);
        if (ra != rb)
            return ra < rb;
        if (ra == m_groupOrder.size() && text(a, "group") != text(b, "group"))
            return text(a, "group") < text(b, "group");
        return foldedForSearch(text(a, "text")).localeAwareCompare(foldedForSearch(text(b, "text"))) < 0;
    });
    return out;
}

void CommandRegistry::setGroupOrder(const QStringList &order)
{
    if (m_groupOrder == order)
        return;
    m_groupOrder = order;
    Q_EMIT commandsChanged();
}

bool CommandRegistry::shown(QObject *command) const
{
    // Parents that are not items are skipped until the nearest item decides; its visibility
    // already includes that of its ancestors. A command with no item above it counts as shown.
    for (QObject *above = command ? command->parent() : nullptr; above; above = above->parent()) {
        if (auto *item = qobject_cast<QQuickItem *>(above))
            return item->isVisible();
    }
    return command != nullptr;
}

bool CommandRegistry::offered(QObject *command) const
{
    return command && command->property("enabled").toBool() && !text(command, "text").isEmpty() && shown(command);
}

void CommandRegistry::run(QObject *command)
{
    // Checked again at run time, since a palette row may be older than the command's current
    // state.
    if (!command || !m_commands.contains(command) || !offered(command))
        return;
    const QString id = text(command, "commandId");
    if (!id.isEmpty()) {
        // Moves the id to the front without duplicates: running c with a, b, c recorded gives c,
        // a, b. Beyond the limit the oldest id drops off.
        m_recent.removeAll(id);
        m_recent.prepend(id);
        while (m_recent.size() > recentLimit)
            m_recent.removeLast();
        Q_EMIT recentChanged();
    }
    // Comes last because the handler may destroy the command; nothing touches it afterwards.
    QMetaObject::invokeMethod(command, "triggered");
}

void CommandPaletteModel::setRegistry(CommandRegistry *registry)
{
    if (m_registry == registry)
        return;
    m_registry = registry;
    Q_EMIT registryChanged();
    refresh();
}

void CommandPaletteModel::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    refresh();
}

// Takes a snapshot of the offered commands. It is not tied to commandsChanged, so rows stay as
// they are until the next call, and a command destroyed meanwhile leaves a null row.
void CommandPaletteModel::refresh()
{
    QList<QObject *> offered;
    if (m_registry) {
        for (QObject *c : m_registry->commands()) {
            if (m_registry->offered(c))
                offered.append(c);
        }
    }
    // Both lists run parallel to the offered commands, so an index returned by the ranking leads
    // straight back to its command.
    QStringList titles;
    QStringList ids;
    for (const QObject *c : offered) {
        titles.append(text(c, "text"));
        ids.append(text(c, "commandId"));
    }
    const int before = int(m_rows.size());
    beginResetModel();
    m_rows.clear();
    for (int i : rankCommands(titles, ids, m_query, m_registry ? m_registry->recent() : QStringList()))
        m_rows.append(offered.at(i));
    endResetModel();
    if (before != m_rows.size())
        Q_EMIT countChanged();
}

int CommandPaletteModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CommandPaletteModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QObject *c = m_rows.at(index.row());
    switch (role) {
    case TextRole:
        return text(c, "text");
    case GroupRole:
        return text(c, "group");
    case ShortcutRole:
        return text(c, "shortcut");
    case CommandIdRole:
        return text(c, "commandId");
    default:
        return {};
    }
}

QHash<int, QByteArray> CommandPaletteModel::roleNames() const
{
    return {{TextRole, "text"}, {GroupRole, "group"}, {ShortcutRole, "shortcut"}, {CommandIdRole, "commandId"}};
}

// True means the row held a live command, not that it ran: the registry still ignores one that is
// no longer offered.
bool CommandPaletteModel::trigger(int row)
{
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row) || !m_registry)
        return false;
    m_registry->run(m_rows.at(row));
    return true;
}
