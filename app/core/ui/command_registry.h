// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

/**
 * @brief Every command the window offers now, for the command palette and the shortcuts sheet: the
 * screens fill it with `Command` objects (Kestrim.Ui), which join when made and leave when destroyed.
 * A command object has `commandId`, `text`, `group`, `shortcut`, `enabled` and a `triggered()` signal.
 */
class CommandRegistry : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Commands)
    QML_SINGLETON
    Q_PROPERTY(QList<QObject *> commands READ commands NOTIFY commandsChanged)
    /** Ids of the commands run from the palette, most recent first. */
    Q_PROPERTY(QStringList recent READ recent NOTIFY recentChanged)
    /** The order of the groups when nothing is typed and in the shortcuts sheet; other groups come last. */
    Q_PROPERTY(QStringList groupOrder READ groupOrder WRITE setGroupOrder NOTIFY commandsChanged)

public:
    static constexpr int recentLimit = 8;

    using QObject::QObject;

    Q_INVOKABLE void add(QObject *command);
    Q_INVOKABLE void remove(QObject *command);
    /** @brief Runs a command (when it is offered) and notes it as the most recent. */
    Q_INVOKABLE void run(QObject *command);
    /**
     * @brief Whether the command's screen is on view: the nearest item above the command is visible.
     * A screen covered by a pushed page keeps its commands, but they are not the front screen's.
     */
    Q_INVOKABLE [[nodiscard]] bool shown(QObject *command) const;
    /** @brief Whether the palette offers the command: shown, enabled and with a text. */
    Q_INVOKABLE [[nodiscard]] bool offered(QObject *command) const;
    /** @brief Asks the window's palette to open (the title bar's button, a command). */
    Q_INVOKABLE void showPalette() { Q_EMIT paletteWanted(); }
    /** @brief Asks the window's shortcuts sheet to open ("?" in the mailbox, a command). */
    Q_INVOKABLE void showShortcuts() { Q_EMIT shortcutsWanted(); }

    /** @brief Every command, by group (see groupOrder), then by text. */
    [[nodiscard]] QList<QObject *> commands() const;
    [[nodiscard]] const QStringList &groupOrder() const { return m_groupOrder; }
    void setGroupOrder(const QStringList &order);
    [[nodiscard]] const QStringList &recent() const { return m_recent; }

Q_SIGNALS:
    void commandsChanged();
    void recentChanged();
    void paletteWanted();
    void shortcutsWanted();

private:
    QList<QPointer<QObject>> m_commands;
    QStringList m_recent;
    QStringList m_groupOrder;
};

/**
 * @brief The palette's list: the registry's enabled commands matching `query`, best first (see
 * rankCommands). Read again when the query changes or `refresh()` is called (the palette opening).
 */
class CommandPaletteModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CommandRegistry *registry READ registry WRITE setRegistry NOTIFY registryChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { TextRole = Qt::UserRole + 1, GroupRole, ShortcutRole, CommandIdRole };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] CommandRegistry *registry() const { return m_registry; }
    void setRegistry(CommandRegistry *registry);
    [[nodiscard]] const QString &query() const { return m_query; }
    void setQuery(const QString &query);

    [[nodiscard]] int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void refresh();
    /** @brief Runs the command on this row; false when there is none. */
    Q_INVOKABLE bool trigger(int row);

Q_SIGNALS:
    void registryChanged();
    void queryChanged();
    void countChanged();

private:
    QPointer<CommandRegistry> m_registry;
    QString m_query;
    QList<QPointer<QObject>> m_rows;
};
