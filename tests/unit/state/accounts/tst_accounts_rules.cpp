// SPDX-License-Identifier: GPL-3.0-or-later
// The pure rules of the accounts screens: space colours and icons, notice summaries, the link dialog's guesses.
#include "features/accounts/presentation/state/link_mailbox_rules.h"
#include "features/accounts/presentation/state/notify_settings_map.h"
#include "features/accounts/presentation/state/notify_texts.h"
#include "features/accounts/presentation/state/space_style.h"

#include <QFile>
#include <QTest>

using Days = std::set<int>;
// Checks free functions from the accounts headers as plain input and output, with no window,
// network or shared state. A slot with a _data partner runs from a table: Qt Test calls the _data
// slot first, then the slot itself once per row, where QFETCH takes the cells by column name. Name
// and type there must match the addColumn call. Cells travel as meta types, which these
// declarations give to the day set, the settings and the link choice.
Q_DECLARE_METATYPE(Days)
Q_DECLARE_METATYPE(NotifySettings)
Q_DECLARE_METATYPE(LinkChoice)

class AccountsRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The text, less one leading sign, is read as a single hexadecimal number whose low 24 bits
    // give red, green and blue. So #80112233 loses its top byte and becomes 11 22 33, while #FF is
    // 0x0000FF and comes out blue. Text that is no such number gives the fallback E0 A5 26.
    void colorFromHexReadsLow24Bits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("six digits") << QStringLiteral("#1E88E5") << QColor(0x1E, 0x88, 0xE5);
        QTest::newRow("lower case") << QStringLiteral("#a0b1c2") << QColor(0xA0, 0xB1, 0xC2);
        QTest::newRow("without sign") << QStringLiteral("43A047") << QColor(0x43, 0xA0, 0x47);
        QTest::newRow("alpha byte ignored") << QStringLiteral("#80112233") << QColor(0x11, 0x22, 0x33);
        QTest::newRow("short number") << QStringLiteral("#FF") << QColor(0, 0, 0xFF);
        QTest::newRow("not hex") << QStringLiteral("#GGHHII") << QColor(0xE0, 0xA5, 0x26);
        QTest::newRow("colour name") << QStringLiteral("red") << QColor(0xE0, 0xA5, 0x26);
        QTest::newRow("empty") << QString() << QColor(0xE0, 0xA5, 0x26);
        QTest::newRow("only the sign") << QStringLiteral("#") << QColor(0xE0, 0xA5, 0x26);
        QTest::newRow("second sign stays") << QStringLiteral("##112233") << QColor(0xE0, 0xA5, 0x26);
        // QString's own base 16 conversions are more lenient: they skip surrounding blanks, accept
        // a 0x prefix, and the signed ones take a minus. These rows hold the rule to bare hex
        // digits.
        QTest::newRow("sign not taken") << QStringLiteral("#-12345") << QColor(0xE0, 0xA5, 0x26);
        QTest::newRow("0x prefix not taken") << QStringLiteral("0x1234") << QColor(0xE0, 0xA5, 0x26);
        QTest::newRow("blank not taken") << QStringLiteral("# 112233") << QColor(0xE0, 0xA5, 0x26);
        // Twenty hex digits need 80 bits, more than a 64-bit integer holds, so the text falls back
        // instead of giving its low 24 bits.
        QTest::newRow("too long for a number") << QStringLiteral("#11223344556677889900") << QColor(0xE0, 0xA5, 0x26);
    }
    void colorFromHexReadsLow24Bits()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        const QColor got = colorFromHex(text);
        QCOMPARE(got, color);
        QCOMPARE(got.alpha(), 255);
        // A space stores its colour as text, and spaceColor must read it by the same rule,
        // fallback included.
        Space s;
        s.color = text;
        QCOMPARE(spaceColor(s), color);
    }

    // Keys match exactly and case counts, so Person is as unknown as rocket and both get the
    // folder icon. Results are either a bare name such as star_outline or a path such as
    // outlined/home, a difference that spaceIconsAreVendored relies on.
    void spaceIconByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("icon");
        QTest::newRow("person") << QStringLiteral("person") << QStringLiteral("person_outline");
        QTest::newRow("work") << QStringLiteral("work") << QStringLiteral("work_outline");
        QTest::newRow("home") << QStringLiteral("home") << QStringLiteral("outlined/home");
        QTest::newRow("store") << QStringLiteral("store") << QStringLiteral("outlined/storefront");
        QTest::newRow("school") << QStringLiteral("school") << QStringLiteral("outlined/school");
        QTest::newRow("groups") << QStringLiteral("groups") << QStringLiteral("outlined/groups");
        QTest::newRow("favorite") << QStringLiteral("favorite") << QStringLiteral("favorite_border");
        QTest::newRow("star") << QStringLiteral("star") << QStringLiteral("star_outline");
        QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("outlined/folder");
        QTest::newRow("unknown") << QStringLiteral("rocket") << QStringLiteral("outlined/folder");
        QTest::newRow("case counts") << QStringLiteral("Person") << QStringLiteral("outlined/folder");
    }
    void spaceIconByKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, icon);
        QCOMPARE(spaceIcon(key), icon);
    }

    // An icon name the kit does not bundle draws nothing.
    void spaceIconsAreVendored()
    {
        for (const QString &key : {QStringLiteral("person"), QStringLiteral("work"), QStringLiteral("home"),
                                   QStringLiteral("store"), QStringLiteral("school"), QStringLiteral("groups"),
                                   QStringLiteral("favorite"), QStringLiteral("star"), QStringLiteral("folder")}) {
            const QString icon = spaceIcon(key);
            // A name with a slash is already a path below the icon directory, and a bare one lives
            // in filled/: home gives outlined/home.svg, person gives filled/person_outline.svg.
            const QString path = icon.contains(QLatin1Char('/')) ? icon : QStringLiteral("filled/") + icon;
            // QVERIFY2 leaves the slot at the first icon without a file and prints its name, as a
            // loop has no row name to tell them apart.
            QVERIFY2(QFile::exists(QStringLiteral(KESTRIM_ICON_DIR "/") + path + QStringLiteral(".svg")),
                     qPrintable(icon));
        }
    }

    // Days run from 0 for Sunday to 6 for Saturday. Three exact sets have a name of their own and
    // other sets are listed day by day. The count does not matter: 1 to 5 is Seg a sex, while 0 to
    // 4 is also five days and is spelled out.
    void daysText_data()
    {
        QTest::addColumn<Days>("days");
        QTest::addColumn<QString>("text");
        QTest::newRow("all") << Days{0, 1, 2, 3, 4, 5, 6} << QStringLiteral("Todos os dias");
        QTest::newRow("weekdays") << Days{5, 4, 3, 2, 1} << QStringLiteral("Seg a sex");
        QTest::newRow("weekend") << Days{6, 0} << QStringLiteral("Fins de semana");
        QTest::newRow("odd days") << Days{1, 3, 5} << QStringLiteral("seg, qua, sex");
        QTest::newRow("sunday first") << Days{1, 0} << QStringLiteral("dom, seg");
        QTest::newRow("six days") << Days{0, 1, 2, 3, 4, 5} << QStringLiteral("dom, seg, ter, qua, qui, sex");
        QTest::newRow("saturday accent") << Days{4, 6} << QStringLiteral("qui, sáb");
        QTest::newRow("five other days") << Days{0, 1, 2, 3, 4} << QStringLiteral("dom, seg, ter, qua, qui");
        QTest::newRow("none") << Days{} << QString();
        // -1 and 7 must be dropped before the set is compared with the named ones; otherwise seven
        // members would be left and Seg a sex would not match.
        QTest::newRow("out of range left out") << Days{-1, 1, 2, 3, 4, 5, 7} << QStringLiteral("Seg a sex");
    }
    void daysText()
    {
        QFETCH(Days, days);
        QFETCH(QString, text);
        // The leading :: reaches the free function; inside the class the bare name finds this
        // slot, which takes no argument.
        QCOMPARE(::daysText(days), text);
    }

    // Times are minutes since midnight: 1320 is 22 × 60, shown as 22:00, and 450 is 7 × 60 + 30,
    // shown as 07:30. An end before the start stays as given, since the span runs into the next
    // day. Sound is mentioned when it is off.
    void notifySummary_data()
    {
        QTest::addColumn<NotifySettings>("settings");
        QTest::addColumn<QString>("summary");
        // Default-built settings have the mode always, so the schedule is switched on here for the
        // default days and hours to show. copyWith changes the named fields and keeps the rest.
        const NotifySettings workHours = NotifySettings{}.copyWith({.mode = NotifyMode::schedule});
        QTest::newRow("default schedule") << workHours << QStringLiteral("Seg a sex, 08:00–18:00 · só Principal");
        // Designated initialisers must follow the order in which the fields are declared, hence
        // the end before the start.
        QTest::newRow("overnight weekend") << workHours.copyWith({.days = Days{0, 6}, .end = 450, .start = 1320})
                                           << QStringLiteral("Fins de semana, 22:00–07:30 · só Principal");
        QTest::newRow("always, all tabs, silent") << NotifySettings{}.copyWith({.primaryOnly = false, .silent = true})
                                                  << QStringLiteral("Sempre · todas as abas · sem som");
        QTest::newRow("always") << NotifySettings{} << QStringLiteral("Sempre · só Principal");
        QTest::newRow("off ignores the rest")
            << workHours.copyWith({.mode = NotifyMode::off, .primaryOnly = false, .silent = true})
            << QStringLiteral("Desligadas");
    }
    void notifySummary()
    {
        QFETCH(NotifySettings, settings);
        QFETCH(QString, summary);
        QCOMPARE(::notifySummary(settings), summary);
    }

    // An empty message means valid. The day check comes before the equal times, so a row with both
    // problems gets the day message. 1320 to 420 passes as overnight; equality alone is refused.
    // With always or off the same values are no obstacle, because those modes do not use them.
    void notifyInvalid_data()
    {
        QTest::addColumn<NotifySettings>("settings");
        QTest::addColumn<QString>("message");
        const NotifySettings schedule = NotifySettings{}.copyWith({.mode = NotifyMode::schedule});
        QTest::newRow("valid") << schedule << QString();
        QTest::newRow("overnight is fine") << schedule.copyWith({.end = 420, .start = 1320}) << QString();
        QTest::newRow("no day") << schedule.copyWith({.days = Days{}}) << QStringLiteral("Escolha pelo menos um dia.");
        QTest::newRow("no day before equal times")
            << schedule.copyWith({.days = Days{}, .end = 480}) << QStringLiteral("Escolha pelo menos um dia.");
        // The default start is 480, or 08:00, so an end of 480 makes the two equal.
        QTest::newRow("equal times") << schedule.copyWith({.end = 480})
                                     << QStringLiteral("O início e o fim não podem ser iguais.");
        QTest::newRow("always ignores the schedule")
            << NotifySettings{}.copyWith({.days = Days{}, .end = 480}) << QString();
        QTest::newRow("off ignores the schedule")
            << schedule.copyWith({.days = Days{}, .mode = NotifyMode::off}) << QString();
    }
    void notifyInvalid()
    {
        QFETCH(NotifySettings, settings);
        QFETCH(QString, message);
        QCOMPARE(notifyInvalidText(settings), message);
    }

    void notifyMapRoundTrip()
    {
        // Mode, days and both times differ from the defaults, so a key that one function writes
        // and the other does not read would fall back to its default and break the comparison.
        const NotifySettings settings{NotifyMode::schedule, {0, 3}, 1320, 450, false, true};
        const QVariantMap map = notifySettingsMap(settings);
        QCOMPARE(map.value(QStringLiteral("mode")).toString(), QStringLiteral("schedule"));
        QCOMPARE(map.value(QStringLiteral("days")).toList(), (QVariantList{0, 3}));
        QCOMPARE(notifySettingsFromMap(map), settings);
        // A map from QML may leave keys out: they keep the defaults, and an empty day list stays empty.
        QCOMPARE(notifySettingsFromMap({{QStringLiteral("mode"), QStringLiteral("nunca")}}), NotifySettings{});
        // A missing days key gives the default weekdays, but an empty list has to survive so that
        // notifyInvalidText can ask for a day. The unknown mode word above ends at the default
        // mode.
        QVERIFY(notifySettingsFromMap({{QStringLiteral("days"), QVariantList{}}}).days.empty());
    }

    // The domain, trimmed and in lower case, decides both guesses. A Gmail domain sets the
    // provider and another one clears it; a public domain takes the first space, another the
    // second. A choice holds the provider, its touched flag, the space and its touched flag. A
    // touched field keeps its value while the other is still guessed.
    void suggestLink_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<LinkChoice>("current");
        QTest::addColumn<QStringList>("spaces");
        QTest::addColumn<LinkChoice>("expected");
        const QStringList two{QStringLiteral("pessoal"), QStringLiteral("trabalho")};
        const LinkChoice fresh{QString(), false, QStringLiteral("trabalho"), false};
        const QString gmail = QStringLiteral("gmail");
        QTest::newRow("gmail: provider and public space") << QStringLiteral("  Ana.Souza@GMAIL.com ") << fresh << two
                                                          << LinkChoice{gmail, false, QStringLiteral("pessoal"), false};
        QTest::newRow("googlemail") << QStringLiteral("ana@googlemail.com") << fresh << two
                                    << LinkChoice{gmail, false, QStringLiteral("pessoal"), false};
        // This row starts from gmail and the first space, and both have to change: a provider
        // guessed for an earlier address must not stick.
        QTest::newRow("company domain: second space")
            << QStringLiteral("ana@souzaarquitetura.com.br")
            << LinkChoice{gmail, false, QStringLiteral("pessoal"), false} << two
            << LinkChoice{QString(), false, QStringLiteral("trabalho"), false};
        // Public and Gmail are separate questions: this domain picks the first space but no
        // provider.
        QTest::newRow("own service domain is public") << QStringLiteral("ana@kestrim.com.br") << fresh << two
                                                      << LinkChoice{QString(), false, QStringLiteral("pessoal"), false};
        QTest::newRow("brazilian yahoo is public") << QStringLiteral("ana@yahoo.com.br") << fresh << two
                                                   << LinkChoice{QString(), false, QStringLiteral("pessoal"), false};
        // Cutting after the last sign leaves a company domain, so the second space is taken; the
        // Gmail part before it counts for nothing.
        QTest::newRow("last at sign counts") << QStringLiteral("a@gmail.com@empresa.com") << fresh << two
                                             << LinkChoice{QString(), false, QStringLiteral("trabalho"), false};
        QTest::newRow("subdomain of a public one is not public")
            << QStringLiteral("ana@mail.gmail.com") << fresh << two
            << LinkChoice{QString(), false, QStringLiteral("trabalho"), false};
        QTest::newRow("picked provider stays")
            << QStringLiteral("ana@gmail.com") << LinkChoice{QString(), true, QStringLiteral("trabalho"), false} << two
            << LinkChoice{QString(), true, QStringLiteral("pessoal"), false};
        QTest::newRow("picked space stays")
            << QStringLiteral("ana@gmail.com") << LinkChoice{QString(), false, QStringLiteral("trabalho"), true} << two
            << LinkChoice{gmail, false, QStringLiteral("trabalho"), true};
        // With one space there is no second to pick, and the current value stays even though the
        // list does not hold it.
        QTest::newRow("one space: starting value stays")
            << QStringLiteral("ana@empresa.com") << fresh << QStringList{QStringLiteral("pessoal")}
            << LinkChoice{QString(), false, QStringLiteral("trabalho"), false};
        // Without a domain nothing is known, so gmail is kept rather than cleared as it would be
        // for a company domain.
        QTest::newRow("no at sign: nothing changes")
            << QStringLiteral("ana.gmail.com") << LinkChoice{gmail, false, QStringLiteral("trabalho"), false} << two
            << LinkChoice{gmail, false, QStringLiteral("trabalho"), false};
        QTest::newRow("nothing after the at sign") << QStringLiteral("ana@ ") << fresh << two << fresh;
    }
    void suggestLink()
    {
        QFETCH(QString, email);
        QFETCH(LinkChoice, current);
        QFETCH(QStringList, spaces);
        QFETCH(LinkChoice, expected);
        const LinkChoice got = ::suggestLink(email, current, spaces);
        QCOMPARE(got.provider, expected.provider);
        QCOMPARE(got.providerTouched, expected.providerTouched);
        QCOMPARE(got.space, expected.space);
        QCOMPARE(got.spaceTouched, expected.spaceTouched);
    }

    // Each domain is printed on failure, so one dropped from the rule is named. The company domain
    // below guards the other side: a rule that said yes to everything would pass the loop.
    void publicDomainsNumberEighteen()
    {
        const QStringList publicDomains{
            QStringLiteral("kestrim.com.br"), QStringLiteral("gmail.com"),   QStringLiteral("googlemail.com"),
            QStringLiteral("icloud.com"),     QStringLiteral("me.com"),      QStringLiteral("mac.com"),
            QStringLiteral("outlook.com"),    QStringLiteral("hotmail.com"), QStringLiteral("live.com"),
            QStringLiteral("msn.com"),        QStringLiteral("yahoo.com"),   QStringLiteral("ymail.com"),
            QStringLiteral("yahoo.com.br"),   QStringLiteral("uol.com.br"),  QStringLiteral("bol.com.br"),
            QStringLiteral("terra.com.br"),   QStringLiteral("proton.me"),   QStringLiteral("protonmail.com")};
        for (const QString &d : publicDomains)
            QVERIFY2(isPublicMailDomain(d), qPrintable(d));
        QVERIFY(!isPublicMailDomain(QStringLiteral("souzaarquitetura.com.br")));
        QVERIFY(!isPublicMailDomain(QStringLiteral("GMAIL.COM"))); // callers lower-case first
    }

    // For gmail all white space goes, including the tab and the no-break space of a pasted text.
    // Without a provider the text is sent untouched, since a blank at either end may belong to the
    // password.
    void cleanAppPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("sent");
        QTest::newRow("gmail groups") << QStringLiteral("abcd efgh ijkl mnop") << QStringLiteral("gmail")
                                      << QStringLiteral("abcdefghijklmnop");
        QTest::newRow("gmail pasted with a no-break space")
            << QStringLiteral(" abcd\u00a0efgh\tijkl mnop ") << QStringLiteral("gmail")
            << QStringLiteral("abcdefghijklmnop");
        QTest::newRow("own mailbox keeps its blanks")
            << QStringLiteral(" minha senha ") << QString() << QStringLiteral(" minha senha ");
    }
    void cleanAppPassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, provider);
        QFETCH(QString, sent);
        QCOMPARE(::cleanAppPassword(password, provider), sent);
    }

    // The three checks share one message, so the table holds a yes or no that linkMissing turns
    // into text. The space is missing when the optional holds nothing.
    void linkMissing_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<std::optional<QString>>("space");
        QTest::addColumn<bool>("missing");
        const std::optional<QString> space = QStringLiteral("pessoal");
        QTest::newRow("complete") << QStringLiteral("ana@gmail.com") << QStringLiteral("x") << space << false;
        QTest::newRow("no at sign") << QStringLiteral("ana.gmail.com") << QStringLiteral("x") << space << true;
        QTest::newRow("no password") << QStringLiteral("ana@gmail.com") << QString() << space << true;
        QTest::newRow("no space") << QStringLiteral("ana@gmail.com") << QStringLiteral("x") << std::optional<QString>()
                                  << true;
    }
    void linkMissing()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(std::optional<QString>, space);
        QFETCH(bool, missing);
        QCOMPARE(linkMissingText(email, password, space),
                 missing ? QStringLiteral("Informe o e-mail, a senha e o espaço.") : QString());
    }
};

// A QCoreApplication is enough here: QColor is a plain value and the icons are looked up as files.
QTEST_GUILESS_MAIN(AccountsRulesTest)
#include "tst_accounts_rules.moc"
