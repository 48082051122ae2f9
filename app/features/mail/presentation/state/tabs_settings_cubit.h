// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/state/cubit.h"
#include "features/mail/domain/entities/mail_category.h"
#include "features/mail/domain/repositories/mail_repository.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "core/state/reply.h"
#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

/** @brief The inbox tabs and sender rules of the open mailbox, as last received. */
struct TabsSettingsState {
    std::optional<TabsConfig> config;
    /** Nothing received yet and a request is running. */
    bool loading = true;
    std::optional<QString> error;

    bool operator==(const TabsSettingsState &) const = default;

    /** @brief The configuration's tabs, or the four built-in tabs before one arrived. */
    [[nodiscard]] QList<MailCategory> tabs() const;
    /** @brief The rules that send mail to this tab, in the configuration's order. */
    [[nodiscard]] QList<SenderRule> rulesOf(const QString &tabId) const;
};

/**
 * @brief Behind the tab settings screen. Every change is sent whole and the configuration that comes
 * back becomes the state; each operation gives the failure's text, or none.
 */
class TabsSettingsCubit : public Cubit<TabsSettingsState>
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool hasConfig READ hasConfig NOTIFY stateChanged)
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    /** The tabs in display order (see categoryToVariant). */
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY stateChanged)
public:
    /** @brief The prefix of the id of a tab not saved yet; the service assigns the real one. */
    static inline const QString newTabPrefix = QStringLiteral("new:");

    explicit TabsSettingsCubit(std::shared_ptr<MailRepository> repository, QObject *parent = nullptr);

    QCoro::Task<std::optional<QString>> load();
    /** @brief Replaces the tab with the same id, or adds a new tab when `tab.id` is empty. */
    QCoro::Task<std::optional<QString>> saveTab(MailCategory tab);
    QCoro::Task<std::optional<QString>> deleteTab(MailCategory tab);
    QCoro::Task<std::optional<QString>> setHidden(MailCategory tab, bool hidden);
    /** @brief `sender` is an address or "@" and a domain; the screen checks it. */
    QCoro::Task<std::optional<QString>> addSender(QString sender, MailCategory tab);
    QCoro::Task<std::optional<QString>> removeSender(QString sender);

    /** @brief The tab's rules as {sender, category} maps. */
    Q_INVOKABLE QVariantList rulesOf(const QString &tabId) const;

    // For views: each resolves to null, or to the failure's message for a snack bar. A tab is a map
    // as in `tabs` (a new tab has an empty id).
    Q_INVOKABLE Reply requestLoad();
    Q_INVOKABLE Reply requestSaveTab(const QVariantMap &tab);
    Q_INVOKABLE Reply requestDeleteTab(const QVariantMap &tab);
    Q_INVOKABLE Reply requestSetHidden(const QVariantMap &tab, bool hidden);
    Q_INVOKABLE Reply requestAddSender(const QString &sender, const QVariantMap &tab);
    Q_INVOKABLE Reply requestRemoveSender(const QString &sender);

    [[nodiscard]] bool loading() const { return state().loading; }
    [[nodiscard]] bool hasConfig() const { return state().config.has_value(); }
    [[nodiscard]] QString error() const { return state().error.value_or(QString()); }
    [[nodiscard]] QVariantList tabs() const;

private:
    /** @brief Every operation goes through here: the answer's configuration becomes the state. */
    QCoro::Task<std::optional<QString>> run(std::function<QCoro::Task<TabsConfig>()> request);
    QCoro::Task<std::optional<QString>> saveTabs(QList<MailCategory> tabs);

    std::shared_ptr<MailRepository> m_repository;
    int m_newTabs = 0;
};
