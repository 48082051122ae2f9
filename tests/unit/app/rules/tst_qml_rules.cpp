// SPDX-License-Identifier: GPL-3.0-or-later
// Rules every screen keeps, checked over the QML sources themselves.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

struct Source {
    QString path;
    QString text;
};

QList<Source> qmlSources()
{
    QList<Source> out;
    QDirIterator it(QStringLiteral(KESTRIM_APP_DIR), {QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            out.append({file.fileName(), QString::fromUtf8(file.readAll())});
    }
    return out;
}

// "path:line: text" for every match, so a failure points at the place.
QStringList offences(const QList<Source> &sources, const QRegularExpression &pattern)
{
    QStringList found;
    for (const Source &source : sources) {
        auto it = pattern.globalMatch(source.text);
        while (it.hasNext()) {
            const auto match = it.next();
            const int line = int(source.text.left(match.capturedStart()).count(QLatin1Char('\n'))) + 1;
            found.append(QStringLiteral("%1:%2: %3").arg(source.path).arg(line).arg(match.captured().simplified()));
        }
    }
    return found;
}

// The index of the brace closing the block that opens at `open`, skipping strings and comments; -1 if none.
qsizetype blockEnd(const QString &text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < text.size() && text.at(i) != c; ++i) {
                if (text.at(i) == QLatin1Char('\\'))
                    ++i;
            }
        } else if (c == QLatin1Char('/') && text.mid(i, 2) == QLatin1String("//")) {
            i = text.indexOf(QLatin1Char('\n'), i);
            if (i < 0)
                return -1;
        } else if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// The block's own lines, without the blocks nested in it.
QString ownLevel(const QString &block)
{
    QString out;
    int depth = 0;
    for (const QChar c : block) {
        if (c == QLatin1Char('{'))
            ++depth;
        if (depth <= 1)
            out.append(c);
        if (c == QLatin1Char('}'))
            --depth;
    }
    return out;
}

// What Qt 6.4 cannot make from a file that binds its components (pragma ComponentBehavior: Bound):
// a Loader refuses them ("Cannot instantiate bound component outside its creation context"), a
// ListView or GridView makes no header, footer or section delegate from them and says nothing (one
// made from a file of its own with Qt.createComponent is not the file's). (The kit's leading and
// trailing slots and its Slot are Repeaters, which can.) A Loader may still load a
// component it reads from another object as it is (a slot of its own file's root, set by an unbound
// owner).
QStringList boundComponentOffences(const QString &text)
{
    QStringList found;
    if (!text.contains(QLatin1String("pragma ComponentBehavior: Bound")))
        return found;
    const auto lineOf = [&text](qsizetype at) { return int(text.left(at).count(QLatin1Char('\n'))) + 1; };
    static const QRegularExpression loader(QStringLiteral(R"((?<![\w.])Loader\s*\{)"));
    static const QRegularExpression loaded(
        QStringLiteral(R"(\b(sourceComponent)\s*:\s*+(?!null\b|\x22|[A-Za-z_]\w*\.\w+\s*[\n;}])[^\n]*)"));
    auto it = loader.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const qsizetype open = match.capturedEnd() - 1;
        const qsizetype end = blockEnd(text, open);
        if (end < 0)
            continue;
        const auto own = loaded.match(ownLevel(text.mid(open, end - open + 1)));
        if (own.hasMatch())
            found.append(QStringLiteral("%1: %2 (the kit's Slot can make it)")
                             .arg(lineOf(open))
                             .arg(own.captured().simplified()));
    }
    static const QRegularExpression view(QStringLiteral(R"((?<![\w.])(ListView|GridView)\s*\{)"));
    static const QRegularExpression extra(
        QStringLiteral(R"(\b(header|footer|section\.delegate)\s*:(?!\s*Qt\.createComponent\())"));
    it = view.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        const qsizetype open = match.capturedEnd() - 1;
        const qsizetype end = blockEnd(text, open);
        if (end >= 0 && ownLevel(text.mid(open, end - open + 1)).contains(extra))
            found.append(QStringLiteral("%1: a %2 header, footer or section").arg(lineOf(open)).arg(match.captured(1)));
    }
    return found;
}

} // namespace

class TestQmlRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sourcesAreThere() { QVERIFY(qmlSources().size() > 50); }

    // An answer that arrives after its screen is gone must not call into it: every wait on a
    // holder's reply names the item it belongs to, `.then(owner, callback)`.
    void everyReplyNamesItsOwner()
    {
        static const QRegularExpression ownerless(QStringLiteral(R"(\.then\(\s*(function\b|\(|[A-Za-z_]\w*\s*=>))"));
        const QStringList found = offences(qmlSources(), ownerless);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // Qt reads a Text's string as markup when it looks like markup; subjects, names and file
    // names come from strangers, so every Text says its format (plain unless it must be otherwise).
    void everyTextSaysItsFormat()
    {
        static const QRegularExpression opening(QStringLiteral(R"((?<![\w.])Text\s*\{)"));
        QStringList found;
        for (const Source &source : qmlSources()) {
            auto it = opening.globalMatch(source.text);
            while (it.hasNext()) {
                const auto match = it.next();
                const qsizetype open = match.capturedEnd() - 1;
                const qsizetype end = blockEnd(source.text, open);
                if (end < 0 || !ownLevel(source.text.mid(open, end - open + 1)).contains(QLatin1String("textFormat"))) {
                    const int line = int(source.text.left(open).count(QLatin1Char('\n'))) + 1;
                    found.append(QStringLiteral("%1:%2: a Text without textFormat").arg(source.path).arg(line));
                }
            }
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The attached tooltip is the style's, whose text reads markup; the kit's ToolTip is plain.
    void tooltipsAreTheKits()
    {
        static const QRegularExpression attached(QStringLiteral(R"(\bToolTip\.text\s*:)"));
        const QStringList found = offences(qmlSources(), attached);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A bound file's component that Qt 6.4 cannot make is simply missing from the screen.
    void boundFilesOnlyHandOverWhatQtCanMake()
    {
        QStringList found;
        for (const Source &source : qmlSources()) {
            for (const QString &offence : boundComponentOffences(source.text))
                found.append(source.path + QLatin1Char(':') + offence);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void boundCheckSeesWhatQtCannotMake_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("offences");
        QTest::newRow("loader of an inline item") << "Loader { sourceComponent: Item {} }" << 1;
        QTest::newRow("loader of an own component") << "Loader { sourceComponent: arc }" << 1;
        QTest::newRow("kit slot, a Repeater") << "ListRow { trailing: Component { Item {} } }" << 0;
        QTest::newRow("list footer") << "ListView { footer: Item {} }" << 1;
        QTest::newRow("list section") << "ListView { section.delegate: Item {} }" << 1;
        QTest::newRow("list footer from its file") << "ListView { footer: Qt.createComponent(\"Footer.qml\") }" << 0;
        QTest::newRow("choice of own components") << "Loader { sourceComponent: tile.wide ? wide : narrow }" << 1;
        QTest::newRow("slot handed on") << "Loader { sourceComponent: root.trailing }" << 0;
        QTest::newRow("the kit's Slot") << "Slot { sourceComponent: Item {} }" << 0;
        QTest::newRow("a loader inside a slot's item")
            << "Slot { sourceComponent: Item { Loader { sourceComponent: Item {} } } }" << 1;
        QTest::newRow("no slot") << "ListRow { leading: \"back\"; trailing: null }" << 0;
        QTest::newRow("pop-up header") << "Popup { header: Item {} }" << 0;
        QTest::newRow("delegate's own header") << "ListView { delegate: Popup { header: Item {} } }" << 0;
    }

    void boundCheckSeesWhatQtCannotMake()
    {
        QFETCH(QString, body);
        QFETCH(int, offences);
        const QString bound =
            QStringLiteral("pragma ComponentBehavior: Bound\nimport QtQuick\nItem {\n%1\n}\n").arg(body);
        QCOMPARE(boundComponentOffences(bound).size(), offences);
        QVERIFY(
            boundComponentOffences(QString(bound).remove(QStringLiteral("pragma ComponentBehavior: Bound"))).isEmpty());
    }

    // The rule's own check catches what it is meant to.
    void textCheckSeesNestedBlocks()
    {
        const QString text = QStringLiteral("Text {\n  Text { textFormat: Text.PlainText }\n  text: \"{\"\n}\n");
        const qsizetype end = blockEnd(text, text.indexOf(QLatin1Char('{')));
        QCOMPARE(end, text.size() - 2);
        QVERIFY(!ownLevel(text.left(end + 1)).contains(QLatin1String("textFormat")));
    }
};

QTEST_GUILESS_MAIN(TestQmlRules)
#include "tst_qml_rules.moc"
