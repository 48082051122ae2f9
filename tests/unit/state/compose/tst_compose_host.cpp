// SPDX-License-Identifier: GPL-3.0-or-later
// The compose window's host and the window's layout in a view of a given size.
#include "features/compose/presentation/state/compose_host_cubit.h"

#include <QSignalSpy>
#include <QTest>

// Checks the one compose window a host cubit manages and the arithmetic that places it in a view.
// The first tests drive a single cubit through opening, minimising, maximising and dismissing,
// comparing its whole state so that a leftover field shows up. The layout rules are mainly checked
// from tables of view sizes, wanted sizes and drag distances. ComposeGrip is registered as a
// metatype because the drag table carries it in a column.
Q_DECLARE_METATYPE(ComposeGrip)

namespace {

Draft replyDraft()
{
    Draft draft;
    draft.mode = ComposeMode::reply;
    draft.to = {{QString(), QStringLiteral("ana@x.com")}};
    draft.subject = QStringLiteral("Re: Oi");
    return draft;
}

} // namespace

class TestComposeHost : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openAndDismiss()
    {
        ComposeHostCubit host;
        QCOMPARE(host.state(), ComposeHostState{});
        QVERIFY(host.open(Draft::empty()));
        QCOMPARE(host.state().id, 1);
        QCOMPARE(host.title(), QStringLiteral("Nova mensagem"));

        // A second request only brings the open window back; its draft is kept.
        host.toggleMinimized();
        QVERIFY(host.state().minimized);
        QVERIFY(!host.open(replyDraft()));
        QCOMPARE(host.state().draft, std::optional(Draft::empty()));
        QVERIFY(!host.state().minimized);
        QCOMPARE(host.state().id, 1);

        host.resize(700, 500);
        host.toggleMaximized();
        host.dismiss();
        // Dismissing clears the draft and the maximised flag but keeps id 1 and the 700 by 500
        // size, so the next window can take id 2 at the same size.
        QCOMPARE(host.state(), (ComposeHostState{std::nullopt, 1, false, false, 700, 500, std::nullopt}));

        // The next window is a new session at the size last given.
        QVERIFY(host.openDraft(QVariant::fromValue(replyDraft())));
        QCOMPARE(host.state(), (ComposeHostState{replyDraft(), 2, false, false, 700, 500, std::nullopt}));
        QCOMPARE(host.title(), QStringLiteral("Responder"));
        QCOMPARE(host.draftValue().value<Draft>(), replyDraft());
        QVERIFY(!host.openDraft(QVariant(QStringLiteral("not a draft"))));

        // A kept draft opens as itself, and the session is handed the kept copy to continue.
        host.dismiss();
        StoredDraft kept;
        kept.id = QStringLiteral("kept-1");
        kept.account = QStringLiteral("ana@kestrim.com.br");
        kept.draft = replyDraft();
        QVERIFY(host.openDraft(QVariant::fromValue(kept)));
        QCOMPARE(host.state().draft, std::optional(replyDraft()));
        QCOMPARE(host.draftValue().value<StoredDraft>(), kept);
        host.dismiss();
        // A stored copy left behind here would make the next blank window continue the kept draft;
        // the type check below confirms that a plain Draft comes out.
        QVERIFY(!host.state().stored);
        QVERIFY(host.open(Draft::empty()));
        QCOMPARE(host.draftValue().metaType(), QMetaType::fromType<Draft>());
    }

    void layoutToggles()
    {
        ComposeHostCubit host;
        // Without a window nothing minimises or maximises.
        host.toggleMinimized();
        host.toggleMaximized();
        QCOMPARE(host.state(), ComposeHostState{});

        host.open(Draft::empty());
        host.toggleMaximized();
        QVERIFY(host.state().maximized && !host.state().minimized);
        // Minimising a maximised window lands docked and minimised at once.
        host.toggleMinimized();
        QVERIFY(!host.state().maximized && host.state().minimized);
        host.toggleMaximized();
        QVERIFY(host.state().maximized && !host.state().minimized);
        // Leaving maximised always lands docked, never minimised.
        host.toggleMaximized();
        QVERIFY(!host.state().maximized && !host.state().minimized);
        // Four toggles later the docked size is still the default 560 by 640, because maximising
        // does not overwrite it.
        QCOMPARE(host.state().width, 560.0);
        QCOMPARE(host.state().height, 640.0);
    }

    void opensInWindow_data()
    {
        QTest::addColumn<bool>("host");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("window");
        // The limit is inclusive: 840 passes and 839 does not. Width alone is not enough, as 1400
        // still gives false without a host.
        QTest::newRow("839 wide") << true << 839.0 << false;
        QTest::newRow("840 wide") << true << 840.0 << true;
        QTest::newRow("no mailbox view") << false << 1400.0 << false;
    }
    void opensInWindow()
    {
        QFETCH(bool, host);
        QFETCH(qreal, width);
        QFETCH(bool, window);
        QCOMPARE(composeOpensInWindow(host, width), window);
    }

    void docked_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QSizeF>("wanted");
        QTest::addColumn<QRectF>("box");
        // A docked box sits 24 from the right edge and on the bottom edge: x = 1200 - 560 - 24 =
        // 616 and y = 800 - 640 = 160.
        QTest::newRow("room enough") << QSizeF(1200, 800) << QSizeF(560, 640) << QRectF(616, 160, 560, 640);
        // 420 - 48 leaves 372, below the 400 minimum, so the width stays 400 and x goes negative:
        // 420 - 400 - 24 = -4.
        QTest::newRow("narrow view: the minimum wins over W - 48")
            << QSizeF(420, 800) << QSizeF(560, 640) << QRectF(-4, 160, 400, 640);
        QTest::newRow("low view: the form keeps 320 - 48")
            << QSizeF(1200, 300) << QSizeF(560, 640) << QRectF(616, -20, 560, 320);
        QTest::newRow("wanted larger than the view")
            << QSizeF(1000, 700) << QSizeF(2000, 2000) << QRectF(24, 24, 952, 676);
        QTest::newRow("wanted smaller than the minimum")
            << QSizeF(1000, 700) << QSizeF(10, 10) << QRectF(576, 380, 400, 320);
    }
    void docked()
    {
        QFETCH(QSizeF, view);
        QFETCH(QSizeF, wanted);
        QFETCH(QRectF, box);
        const ComposeBox got = dockedComposeBox(view.width(), view.height(), wanted.width(), wanted.height());
        QCOMPARE(QRectF(got.x, got.y, got.width, got.height), box);
        // The form gets the box less a strip 48 high, so the low view's 320 leaves 272.
        QCOMPARE(got.formHeight, box.height() - 48);
    }

    void maximized_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QRectF>("box");
        QTest::newRow("ordinary") << QSizeF(1000, 700) << QRectF(48, 32, 904, 636);
        // A box held at a limit stays centred: (2560 - 1100) / 2 = 730 here, and (300 - 400) / 2 =
        // -50 in the row below.
        QTest::newRow("never above 1100 by 900") << QSizeF(2560, 1440) << QRectF(730, 270, 1100, 900);
        QTest::newRow("never below 400 by 320") << QSizeF(300, 200) << QRectF(-50, -60, 400, 320);
    }
    void maximized()
    {
        QFETCH(QSizeF, view);
        QFETCH(QRectF, box);
        const ComposeBox got = maximizedComposeBox(view.width(), view.height());
        QCOMPARE(QRectF(got.x, got.y, got.width, got.height), box);
        ComposeHostCubit host;
        QCOMPARE(host.maximizedBox(view.width(), view.height()), box);
    }

    void drag_data()
    {
        QTest::addColumn<ComposeGrip>("grip");
        QTest::addColumn<QPointF>("by");
        QTest::addColumn<QSizeF>("size");
        // An edge ignores movement along the other axis, so the -30 in x changes nothing. The
        // bottom stays put, so moving up adds height: 640 + 30 = 670.
        QTest::newRow("top edge up grows the height") << ComposeGrip::top << QPointF(-30, -30) << QSizeF(560, 670);
        QTest::newRow("left edge left grows the width") << ComposeGrip::left << QPointF(-40, 25) << QSizeF(600, 640);
        QTest::newRow("corner does both") << ComposeGrip::corner << QPointF(20, 30) << QSizeF(540, 610);
        // 560 + 900 and 640 + 900 both exceed what a 1000 by 700 view allows, so the docked limits
        // of 952 by 676 hold.
        QTest::newRow("held at the largest size") << ComposeGrip::corner << QPointF(-900, -900) << QSizeF(952, 676);
        QTest::newRow("held at the smallest size") << ComposeGrip::corner << QPointF(900, 900) << QSizeF(400, 320);
    }
    void drag()
    {
        QFETCH(ComposeGrip, grip);
        QFETCH(QPointF, by);
        QFETCH(QSizeF, size);
        ComposeHostCubit host;
        host.open(Draft::empty());
        host.dragGrip(static_cast<int>(grip), by.x(), by.y(), 1000, 700);
        QCOMPARE(QSizeF(host.state().width, host.state().height), size);
    }

    void dragStartsFromTheShownSize()
    {
        // A wanted width the view cannot show is not where a drag starts from.
        ComposeHostCubit host;
        host.resize(2000, 640);
        // The view shows at most 1000 - 48 = 952, so dragging 10 to the right gives 942. Starting
        // from 2000 would give 1990, capped back to 952, and the edge would seem stuck.
        host.dragGrip(static_cast<int>(ComposeGrip::left), 10, 0, 1000, 700);
        QCOMPARE(host.state().width, 942.0);
    }
};

QTEST_GUILESS_MAIN(TestComposeHost)
#include "tst_compose_host.moc"
