// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/tabs_settings_cubit.h"

#include "core/network/failure.h"
#include "features/mail/presentation/state/reading_values.h"

// Keeps the tab and sender-rule settings in step with the repository. The request methods turn
// view maps into entities and wrap a coroutine in a Reply; the coroutines prepare a whole tab list
// or a sender change and pass it to run, which emits a busy state, awaits the answer and emits the
// new configuration or the error. Edits start from the state's tabs, which are the built-in ones
// while there is no configuration.
QList<MailCategory> TabsSettingsState::tabs() const
{
    return config ? config->tabs : builtinTabs();
}

QList<SenderRule> TabsSettingsState::rulesOf(const QString &tabId) const
{
    QList<SenderRule> rules;
    // Rules have no built-in fallback as the tabs do, so the list is empty until a configuration
    // arrives.
    if (!config)
        return rules;
    for (const SenderRule &rule : config->rules) {
        if (rule.category == tabId)
            rules.append(rule);
    }
    return rules;
}

namespace {

// The state needs a whole configuration, so the move is followed by a read. If the move throws,
// the read is skipped and the failure reaches run. The parameters are values, so the coroutine
// owns them while it is suspended.
QCoro::Task<TabsConfig> moveSenderThenReload(std::shared_ptr<MailRepository> repository, QString sender,
                                             MailCategory tab)
{
    co_await repository->moveSenderToCategory(std::move(sender), std::move(tab));
    TabsConfig config = co_await repository->tabs();
    co_return config;
}

QCoro::Task<TabsConfig> forgetSenderThenReload(std::shared_ptr<MailRepository> repository, QString sender)
{
    co_await repository->forgetSender(std::move(sender));
    TabsConfig config = co_await repository->tabs();
    co_return config;
}

} // namespace

TabsSettingsCubit::TabsSettingsCubit(std::shared_ptr<MailRepository> repository, QObject *parent)
    : Cubit<TabsSettingsState>(TabsSettingsState{}, parent)
    , m_repository(std::move(repository))
{
}

// The request is taken by value, so the closure and its captures live in this coroutine's frame
// until the answer is in.
QCoro::Task<std::optional<QString>> TabsSettingsCubit::run(std::function<QCoro::Task<TabsConfig>()> request)
{
    AliveGuard alive(this);
    // The full-screen loading view only shows until a first configuration exists.
    emitState(TabsSettingsState{state().config, !state().config.has_value(), std::nullopt});
    std::optional<TabsConfig> config;
    std::optional<QString> error;
    try {
        config = co_await request();
    } catch (const Failure &failure) {
        error = failure.message;
    }
    // The cubit may be gone after the await, so its state is touched only if the guard holds; the
    // caller gets the error text either way. On failure the configuration in the state is kept,
    // and the tabs stay visible beside the error.
    if (alive) {
        if (config)
            emitState(TabsSettingsState{std::move(config), false, std::nullopt});
        else
            emitState(TabsSettingsState{state().config, false, error});
    }
    co_return error;
}

QCoro::Task<std::optional<QString>> TabsSettingsCubit::saveTabs(QList<MailCategory> tabs)
{
    // Captures the repository and not this, so the request itself does not depend on the cubit
    // staying alive.
    return run([repository = m_repository, tabs = std::move(tabs)]() { return repository->saveTabs(tabs); });
}

QCoro::Task<std::optional<QString>> TabsSettingsCubit::load()
{
    return run([repository = m_repository]() { return repository->tabs(); });
}

QCoro::Task<std::optional<QString>> TabsSettingsCubit::saveTab(MailCategory tab)
{
    QList<MailCategory> tabs = state().tabs();
    // The counter only goes up, giving "new:0", "new:1" and so on, and a retry after a failure
    // takes the next number. A new tab starts visible, whatever its hidden field says.
    if (tab.id.isEmpty()) {
        // A temporary id keeps unsaved tabs apart until the service answers with the real ones.
        tabs.append(MailCategory{newTabPrefix + QString::number(m_newTabs++), tab.name, tab.icon, tab.color, false});
    } else {
        for (MailCategory &existing : tabs) {
            if (existing.id == tab.id)
                existing = tab;
        }
    }
    return saveTabs(std::move(tabs));
}

// Only the id of tab is used. The list is a copy, so the state still shows the tab until the
// answer arrives.
QCoro::Task<std::optional<QString>> TabsSettingsCubit::deleteTab(MailCategory tab)
{
    QList<MailCategory> tabs = state().tabs();
    tabs.removeIf([&tab](const MailCategory &existing) { return existing.id == tab.id; });
    return saveTabs(std::move(tabs));
}

// Takes just the id from tab; name, icon and colour come from the state's entry, so an outdated
// map from a view cannot overwrite them.
QCoro::Task<std::optional<QString>> TabsSettingsCubit::setHidden(MailCategory tab, bool hidden)
{
    QList<MailCategory> tabs = state().tabs();
    for (MailCategory &existing : tabs) {
        if (existing.id == tab.id)
            existing.hidden = hidden;
    }
    return saveTabs(std::move(tabs));
}

QCoro::Task<std::optional<QString>> TabsSettingsCubit::addSender(QString sender, MailCategory tab)
{
    // Captures are const in this lambda, so sender and tab are copied into the coroutine it
    // starts.
    return run([repository = m_repository, sender = std::move(sender), tab = std::move(tab)]() {
        return moveSenderThenReload(repository, sender, tab);
    });
}

QCoro::Task<std::optional<QString>> TabsSettingsCubit::removeSender(QString sender)
{
    return run([repository = m_repository, sender = std::move(sender)]() {
        return forgetSenderThenReload(repository, sender);
    });
}

Reply TabsSettingsCubit::requestLoad()
{
    return Reply::fromMessage(load());
}

Reply TabsSettingsCubit::requestSaveTab(const QVariantMap &tab)
{
    // The map is converted before the coroutine starts, so the view's map is not referenced after
    // this call.
    return Reply::fromMessage(saveTab(categoryFromVariant(tab)));
}

Reply TabsSettingsCubit::requestDeleteTab(const QVariantMap &tab)
{
    return Reply::fromMessage(deleteTab(categoryFromVariant(tab)));
}

Reply TabsSettingsCubit::requestSetHidden(const QVariantMap &tab, bool hidden)
{
    return Reply::fromMessage(setHidden(categoryFromVariant(tab), hidden));
}

Reply TabsSettingsCubit::requestAddSender(const QString &sender, const QVariantMap &tab)
{
    return Reply::fromMessage(addSender(sender, categoryFromVariant(tab)));
}

Reply TabsSettingsCubit::requestRemoveSender(const QString &sender)
{
    return Reply::fromMessage(removeSender(sender));
}

// An unknown tab id, or no configuration yet, gives an empty list.
QVariantList TabsSettingsCubit::rulesOf(const QString &tabId) const
{
    QVariantList list;
    for (const SenderRule &rule : state().rulesOf(tabId))
        list.append(QVariantMap{{QStringLiteral("sender"), rule.sender}, {QStringLiteral("category"), rule.category}});
    return list;
}

// Built anew on each read; changing a returned map does not change the state, which takes edits
// through the request methods.
QVariantList TabsSettingsCubit::tabs() const
{
    QVariantList list;
    for (const MailCategory &tab : state().tabs())
        list.append(categoryToVariant(tab));
    return list;
}
