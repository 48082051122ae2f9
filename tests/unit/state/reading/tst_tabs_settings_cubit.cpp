// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/presentation/state/tabs_settings_cubit.h"

#include "unit/state/reading/fake_mail_repository.h"

#include <QTest>

namespace {

using Outcome = std::shared_ptr<std::optional<std::optional<QString>>>;

/** Keeps what an operation gave back; empty until it ended. */
Outcome keep(QCoro::Task<std::optional<QString>> operation)
{
    // The outer optional tells whether the operation has ended, the inner one whether it ended
    // with an error message. "Still running" and "ended without error" thus remain distinct.
    auto outcome = std::make_shared<std::optional<std::optional<QString>>>();
    // The task and the outcome are parameters, not captures: a coroutine copies its parameters
    // into its frame, whereas captures would die with the temporary lambda at the end of this
    // statement.
    [](QCoro::Task<std::optional<QString>> task, Outcome out) -> QCoro::Task<> {
        std::optional<QString> result = co_await task;
        // Fills the outer optional even when result is std::nullopt, which is what marks a success
        // as ended.
        out->emplace(result);
    }(std::move(operation), outcome);
    // Shared with the coroutine, so a test may ignore the outcome without leaving the coroutine a
    // dangling target.
    return outcome;
}

/** What an operation gave back, for comparing: "(running)", "(none)" or the message. */
QString said(const Outcome &outcome)
{
    if (!outcome->has_value())
        return QStringLiteral("(running)");
    return outcome->value().value_or(QStringLiteral("(none)"));
}

// The third and fourth values are fixed, so tabs made here differ only in id, name and hidden.
MailCategory tab(const QString &id, const QString &name, bool hidden = false)
{
    return MailCategory{id, name, QStringLiteral("work"), std::nullopt, hidden};
}

/** The four built-in tabs and two of the user's. */
TabsConfig loaded()
{
    // The built-in tabs come first and c1 and c2 follow; the expected lists below depend on this
    // order.
    QList<MailCategory> tabs = builtinTabs();
    tabs.append(tab(QStringLiteral("c1"), QStringLiteral("Clientes")));
    tabs.append(tab(QStringLiteral("c2"), QStringLiteral("Contas")));
    // c1 has two rules, promotions has one, and c2 and social have none.
    return TabsConfig{tabs,
                      {SenderRule{QStringLiteral("ana@cliente.com"), QStringLiteral("c1")},
                       SenderRule{QStringLiteral("@loja.com"), QStringLiteral("promotions")},
                       SenderRule{QStringLiteral("@cliente.com.br"), QStringLiteral("c1")}}};
}

// Gives "id:name", with ":hidden" added for a hidden tab, for instance "c2:Contas:hidden". The
// other fields are not compared this way.
QStringList describe(const QList<MailCategory> &tabs)
{
    QStringList out;
    for (const MailCategory &t : tabs)
        out.append(t.id + QLatin1Char(':') + t.name + (t.hidden ? QStringLiteral(":hidden") : QString()));
    return out;
}

} // namespace

// The operations tested here are coroutines that return an error message or nothing. keep() starts
// one and collects its result, the test ends the matching call on the fake repository, and then
// compares both the cubit's state and the collected result.
class TestTabsSettingsCubit : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeMailRepository> repo;
    std::unique_ptr<TabsSettingsCubit> cubit;

    // Leaves one "tabs" call on record, from which the later counts of 1 and 2 start.
    void loadConfig()
    {
        keep(cubit->load());
        repo->last(QStringLiteral("tabs"))->succeed(loaded());
    }

private Q_SLOTS:
    void init()
    {
        repo = std::make_shared<FakeMailRepository>();
        cubit = std::make_unique<TabsSettingsCubit>(repo);
    }
    void cleanup()
    {
        // Failing the open calls lets suspended operations finish while the cubit still exists. A
        // test that has destroyed the cubit itself can pass through here too, since reset() on an
        // empty pointer does nothing.
        repo->failPending();
        cubit.reset();
        repo.reset();
    }

    void theLoadingViewShowsOnlyUntilAConfigurationExists()
    {
        // The parts are the configuration, the loading flag and the error. A new cubit starts out
        // loading, before any request.
        QCOMPARE(cubit->state(), (TabsSettingsState{std::nullopt, true, std::nullopt}));
        Outcome first = keep(cubit->load());
        repo->last(QStringLiteral("tabs"))->fail(QStringLiteral("Erro 500"));
        QCOMPARE(cubit->state(), (TabsSettingsState{std::nullopt, false, QStringLiteral("Erro 500")}));
        QCOMPARE(said(first), QStringLiteral("Erro 500"));

        // "Tentar de novo": loading again, the old error gone.
        Outcome second = keep(cubit->load());
        QCOMPARE(cubit->state(), (TabsSettingsState{std::nullopt, true, std::nullopt}));
        repo->last(QStringLiteral("tabs"))->succeed(loaded());
        QCOMPARE(cubit->state(), (TabsSettingsState{loaded(), false, std::nullopt}));
        QCOMPARE(said(second), QStringLiteral("(none)"));

        // Later operations keep the configuration on screen, and a failure leaves it there.
        Outcome failed = keep(
            cubit->addSender(QStringLiteral("@x.com"), tab(QStringLiteral("c1"), QStringLiteral("Clientes"))));
        QCOMPARE(cubit->state(), (TabsSettingsState{loaded(), false, std::nullopt}));
        repo->last(QStringLiteral("moveSenderToCategory"))->fail(QStringLiteral("Sem conexão com o servidor."));
        QCOMPARE(cubit->state(), (TabsSettingsState{loaded(), false, QStringLiteral("Sem conexão com o servidor.")}));
        QCOMPARE(said(failed), QStringLiteral("Sem conexão com o servidor."));
        // Both calls are the explicit loads above: a rule change that failed does not read the
        // configuration again.
        QCOMPARE(repo->count(QStringLiteral("tabs")), 2);

        // The next operation clears that error while it runs.
        keep(cubit->removeSender(QStringLiteral("@x.com")));
        QCOMPARE(cubit->state(), (TabsSettingsState{loaded(), false, std::nullopt}));
        repo->last(QStringLiteral("forgetSender"))->fail(QStringLiteral("Erro 500"));
    }

    void newTabsGetTemporaryIdsFromTheCounter()
    {
        // Before anything was loaded the built-in tabs stand for the list.
        MailCategory first{QString(), QStringLiteral("Clientes"), QStringLiteral("work"), QStringLiteral("#DC2626"),
                           true};
        MailCategory second{QString(), QStringLiteral("Escola"), QStringLiteral("school"), std::nullopt, false};
        // Both saves are sent before either is answered. Each list is therefore the built-in tabs
        // plus its own new tab, and only the counter keeps the temporary ids apart.
        keep(cubit->saveTab(first));
        keep(cubit->saveTab(second));
        QCOMPARE(repo->savedTabs.size(), 2);
        QList<MailCategory> expectFirst = builtinTabs();
        // The tab was handed over with hidden set to true, but a new tab is sent as visible.
        expectFirst.append(MailCategory{QStringLiteral("new:0"), QStringLiteral("Clientes"), QStringLiteral("work"),
                                        QStringLiteral("#DC2626"), false});
        QList<MailCategory> expectSecond = builtinTabs();
        expectSecond.append(MailCategory{QStringLiteral("new:1"), QStringLiteral("Escola"), QStringLiteral("school"),
                                         std::nullopt, false});
        QCOMPARE(repo->savedTabs.at(0), expectFirst);
        QCOMPARE(repo->savedTabs.at(1), expectSecond);

        // Each answer replaces the state as it comes: the last one wins.
        repo->calls(QStringLiteral("saveTabs"))
            .at(1)
            ->succeed(TabsConfig{
                QList<MailCategory>(builtinTabs()) << tab(QStringLiteral("e9"), QStringLiteral("Escola")), {}});
        repo->calls(QStringLiteral("saveTabs"))
            .at(0)
            ->succeed(TabsConfig{
                QList<MailCategory>(builtinTabs()) << tab(QStringLiteral("c7"), QStringLiteral("Clientes")), {}});
        // The second save was answered first and the first save last, so the tab list ends in c7
        // and not in e9.
        QCOMPARE(cubit->state().config->tabs.last().id, QStringLiteral("c7"));
        QVERIFY(!cubit->state().loading);
    }

    // Every row starts from loaded(), and "sent" is the complete list the repository must receive,
    // since a change to one tab sends all of them.
    void changesToTheTabList_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("sent");
        const QStringList builtins{"primary:Principal", "promotions:Promoções", "social:Social",
                                   "updates:Atualizações"};
        QTest::newRow("rename keeps the place") << "rename"
                                                << "c1" << (builtins + QStringList{"c1:Clientes VIP", "c2:Contas"});
        // An id that is set but unknown adds nothing; only an empty id makes saveTab() append a
        // tab.
        QTest::newRow("rename of an unknown tab changes nothing")
            << "rename"
            << "zz" << (builtins + QStringList{"c1:Clientes", "c2:Contas"});
        QTest::newRow("delete keeps the order") << "delete"
                                                << "c1" << (builtins + QStringList{"c2:Contas"});
        // Built-in tabs can be deleted in the same way as custom ones.
        QTest::newRow("delete a built-in tab") << "delete"
                                               << "social"
                                               << QStringList{"primary:Principal", "promotions:Promoções",
                                                              "updates:Atualizações", "c1:Clientes", "c2:Contas"};
        // Even the first tab may be hidden; it keeps its place and its name.
        QTest::newRow("hide primary") << "hide"
                                      << "primary"
                                      << QStringList{
                                             "primary:Principal:hidden", "promotions:Promoções", "social:Social",
                                             "updates:Atualizações",     "c1:Clientes",          "c2:Contas"};
        QTest::newRow("hide a custom tab") << "hide"
                                           << "c2" << (builtins + QStringList{"c1:Clientes", "c2:Contas:hidden"});
    }

    void changesToTheTabList()
    {
        QFETCH(QString, operation);
        QFETCH(QString, id);
        QFETCH(QStringList, sent);
        loadConfig();
        if (operation == QLatin1String("rename"))
            keep(cubit->saveTab(tab(id, QStringLiteral("Clientes VIP"))));
        else if (operation == QLatin1String("delete"))
            keep(cubit->deleteTab(tab(id, QString())));
        else
            keep(cubit->setHidden(tab(id, QString()), true));
        // The tab passed to delete or hide has an empty name, yet the list sent keeps "Contas" or
        // "Principal". The operation must find the tab by id and use the stored entry.
        QCOMPARE(describe(repo->savedTabs.last()), sent);
        // Answered with the unchanged configuration, so the hide rows below begin from a known
        // state.
        repo->last(QStringLiteral("saveTabs"))->succeed(loaded());

        // Showing again undoes the hiding, with everything else kept.
        if (operation == QLatin1String("hide")) {
            TabsConfig hidden = loaded();
            // Builds the configuration as it would be after hiding: only the tab with this row's
            // id is hidden.
            for (MailCategory &t : hidden.tabs)
                t.hidden = t.id == id;
            keep(cubit->load());
            repo->last(QStringLiteral("tabs"))->succeed(hidden);
            keep(cubit->setHidden(tab(id, QString()), false));
            // Compares whole tabs, not their descriptions, so a field lost on the way would show
            // up.
            QCOMPARE(repo->savedTabs.last(), loaded().tabs);
            repo->last(QStringLiteral("saveTabs"))->succeed(loaded());
        }
    }

    // Changing a rule takes two requests, the change and then a fresh reading of the
    // configuration, and the operation ends only when the second one does.
    void sendersAreSetThenTheConfigurationIsReadAgain()
    {
        loadConfig();
        TabsConfig withRule = loaded();
        withRule.rules.append(SenderRule{QStringLiteral("@escola.edu"), QStringLiteral("c2")});

        Outcome added = keep(
            cubit->addSender(QStringLiteral("@escola.edu"), tab(QStringLiteral("c2"), QStringLiteral("Contas"))));
        QCOMPARE(repo->last(QStringLiteral("moveSenderToCategory"))->args, (QStringList{"@escola.edu", "c2"}));
        // Still the single call from loadConfig(): the new reading waits for the rule change to
        // succeed.
        QCOMPARE(repo->count(QStringLiteral("tabs")), 1);
        repo->last(QStringLiteral("moveSenderToCategory"))->succeed();
        QCOMPARE(repo->count(QStringLiteral("tabs")), 2);
        // The rule is set by now, but the caller is not told so until the new configuration is in.
        QCOMPARE(said(added), QStringLiteral("(running)"));
        repo->last(QStringLiteral("tabs"))->succeed(withRule);
        QCOMPARE(cubit->state().config, withRule);
        QCOMPARE(said(added), QStringLiteral("(none)"));

        // A failure of the reading that follows a rule change is the operation's failure.
        Outcome removed = keep(cubit->removeSender(QStringLiteral("@escola.edu")));
        QCOMPARE(repo->last(QStringLiteral("forgetSender"))->args, QStringList{"@escola.edu"});
        repo->last(QStringLiteral("forgetSender"))->succeed();
        repo->last(QStringLiteral("tabs"))->fail(QStringLiteral("Erro 502"));
        // The configuration read last stays in the state, with the error beside it.
        QCOMPARE(cubit->state(), (TabsSettingsState{withRule, false, QStringLiteral("Erro 502")}));
        QCOMPARE(said(removed), QStringLiteral("Erro 502"));
    }

    void rulesOfATab()
    {
        // Without a configuration the answer is an empty list, so callers need no check of their
        // own.
        QVERIFY(cubit->state().rulesOf(QStringLiteral("c1")).isEmpty());
        loadConfig();
        // Both rules of c1 come in their stored order, although the promotions rule stands between
        // them.
        QCOMPARE(cubit->state().rulesOf(QStringLiteral("c1")),
                 (QList<SenderRule>{SenderRule{"ana@cliente.com", "c1"}, SenderRule{"@cliente.com.br", "c1"}}));
        QVERIFY(cubit->state().rulesOf(QStringLiteral("social")).isEmpty());
        QCOMPARE(cubit->rulesOf(QStringLiteral("promotions")).size(), 1);
    }

    void answersAfterCloseAreDroppedYetTheMessageReturns()
    {
        loadConfig();
        Outcome outcome = keep(cubit->deleteTab(tab(QStringLiteral("c1"), QString())));
        // Closed while the save is open: the failure below must leave the state alone.
        cubit->close();
        repo->last(QStringLiteral("saveTabs"))->fail(QStringLiteral("Erro 500"));
        QCOMPARE(cubit->state(), (TabsSettingsState{loaded(), false, std::nullopt}));
        // Closing silences the state, not the coroutine, so whoever started the deletion still
        // gets its error.
        QCOMPARE(said(outcome), QStringLiteral("Erro 500"));

        // Destroyed while the request runs.
        keep(cubit->load());
        cubit.reset();
        // Resumes an operation whose cubit is gone; it has to finish without touching the
        // destroyed object.
        repo->last(QStringLiteral("tabs"))->succeed(loaded());
    }
};

QTEST_GUILESS_MAIN(TestTabsSettingsCubit)
#include "tst_tabs_settings_cubit.moc"
