// SPDX-License-Identifier: GPL-3.0-or-later
// The message list of the load-test mailbox (kestrim-server's bulk account, 10,000 messages by
// default) loaded whole into the narrow list pane of a real window: frame times while scrolling,
// memory per loaded row, and the time from an optimistic archive of 50 checked rows to the next
// painted frame. Run under Xvfb, once as is (OpenGL) and once with QT_QUICK_BACKEND=software:
//   xvfb-run -a -s '-screen 0 1280x800x24' build-release/bench/list/bench_list
// KESTRIM_BENCH_ROWS sets the number of messages.
#include "core/network/engine_http.h"
#include "core/ui/kestrim_ui.h"
#include "demo_data.h"
#include "features/mail/data/datasources/mail_remote_data_source.h"
#include "features/mail/data/repositories/mail_repository_impl.h"
#include "features/mail/presentation/models/message_list_model.h"
#include "features/mail/presentation/state/mailbox_cubit.h"
#include "server_core.h"

#include <QCoroQml>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

// Runs the service, HTTP client, repository, state holder and QML list pane together and measures
// them from loading to painted frames. After signing in, it loads the list page by page, then
// builds the window around the loaded holder and drives it one frame at a time. Scrolling and
// archiving both change something, request a frame and wait for its swap. All waiting goes through
// waitUntil, which keeps the event loop turning so that replies and frames can arrive.
Q_IMPORT_QML_PLUGIN(Kestrim_AppPlugin)

namespace {

// The condition is tested before any event is handled, so one that already holds returns at once.
// The deadline is checked only between event passes, so a wait can run somewhat past its timeout.
// False means the time ran out.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 120000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

/** @brief CPU time of this thread: on a shared machine, wall time also counts the waits for a core. */
qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Resident memory of the whole process. The heap is trimmed first so that freed blocks don't
// count; the second field of statm is then multiplied by the page size: 25,600 pages of 4,096
// bytes give 100 MB. Returns 0 if the file can't be read.
double residentMb()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct Percentiles {
    double p50 = 0, p99 = 0, worst = 0;
};

// Takes the list by value because it sorts it. The p99 index is size * 99 / 100: 990 for 1,000
// values, but 2 for three values, where it equals the worst. An empty list gives zeros.
Percentiles percentiles(QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    if (ms.isEmpty())
        return {};
    return {ms.at(ms.size() / 2), ms.at(std::min(ms.size() - 1, ms.size() * 99 / 100)), ms.last()};
}

// Runs up to the co_await and continues from the event loop, so http and done must outlive it. The
// caller drops the task and watches done, which is set only after the token is in place; a sign-in
// that never gets that far shows up as a timeout.
QCoro::Task<> signIn(EngineHttp *http, bool *done)
{
    Json body = Json::object();
    body["email"] = std::string(kBulkEmail);
    body["password"] = std::string(kBulkPassword);
    const Json answer = co_await http->postJson(QStringLiteral("/v1/auth/login"), std::optional<Json>(body));
    http->setAccessToken(QString::fromStdString(answer["access_token"].get<std::string>()));
    *done = true;
}

// The pane's bindings say parent.mailbox and parent.model because the bare names would find the
// pane's own properties of the same name.
const char *kPage = R"(
import QtQuick
import Kestrim.Ui
import Kestrim.Mail

Rectangle {
    property var mailbox
    property var model
    color: Theme.surface
    ListPane {
        anchors.fill: parent
        mailbox: parent.mailbox
        model: parent.model
    }
}
)";

} // namespace

int main(int argc, char *argv[])
{
    // Frames are driven one after another from the last one's swap: the basic loop renders on the
    // GUI thread and an update is delivered at once, so the time between swaps is the frame's work.
    if (qEnvironmentVariableIsEmpty("QSG_RENDER_LOOP"))
        qputenv("QSG_RENDER_LOOP", "basic");
    // Set before the application exists, like the render loop above, but it replaces any value the
    // caller gave.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QGuiApplication app(argc, argv);
    // A value that is set but isn't a number reads as 0. Each archive round needs at least 50
    // loaded rows; with fewer the run ends with exit code 1.
    const int rows = qEnvironmentVariableIsSet("KESTRIM_BENCH_ROWS")
        ? qEnvironmentVariableIntValue("KESTRIM_BENCH_ROWS")
        : 10000;

    ServerOptions options;
    options.fastHash = true;
    options.bulk = rows;
    ServerCore server(options);
    if (!server.start()) {
        std::fprintf(stderr, "bench_list: the service did not start\n");
        return 1;
    }

    EngineHttp http(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.port())));
    bool signedIn = false;
    signIn(&http, &signedIn);
    if (!waitUntil([&] { return signedIn; }))
        return 1;

    // Taken once the service is up and signed in, so the memory they hold by then stays out of the
    // list's figure.
    const double before = residentMb();
    auto repository = std::make_shared<MailRepositoryImpl>(
        MailRemoteDataSource(&http, QString::fromLatin1(kBulkEmail)));
    MailboxCubit mailbox(repository, false);
    MessageListModel model;
    // Attached before loading starts, so the model's growth is part of both the load time and the
    // memory.
    model.setSource(&mailbox);
    QElapsedTimer loading;
    loading.start();
    mailbox.start();
    if (!waitUntil([&] { return mailbox.ready() && !mailbox.loading(); }))
        return 1;
    // Stops early when a page times out or adds no rows, which keeps it from looping forever; the
    // run then goes on with what was loaded. loadMore has to raise loading before it returns, or
    // the wait would end at once and the unchanged count would break the loop.
    while (mailbox.hasMore()) {
        const qint64 loaded = mailbox.loadedCount();
        mailbox.loadMore();
        if (!waitUntil([&] { return !mailbox.loading(); }) || mailbox.loadedCount() == loaded)
            break;
    }
    const qint64 loadMs = loading.elapsed();
    const double after = residentMb();
    std::printf("loaded %lld rows in %lld ms (%d requests of 50)\n", static_cast<long long>(mailbox.loadedCount()),
                static_cast<long long>(loadMs), mailbox.page());
    // For example, 30 MB over 10,000 rows is 3.07 KB per row. The lower limit of 1 avoids a
    // division by zero.
    std::printf("memory: %.1f MB for the loaded list, %.2f KB per row (holder + model)\n", after - before,
                (after - before) * 1024.0 / double(std::max<qint64>(1, mailbox.loadedCount())));

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    setupKestrimUi(&engine);
    QCoro::Qml::registerTypes();
    QQmlComponent component(&engine);
    component.setData(kPage, QUrl(QStringLiteral("bench_list.qml")));
    // Creation is split in two so that the holder and the model are set before completeCreate
    // evaluates the bindings; otherwise the pane would first see both as undefined.
    std::unique_ptr<QObject> root(component.beginCreate(engine.rootContext()));
    if (!root) {
        std::fprintf(stderr, "bench_list: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    root->setProperty("mailbox", QVariant::fromValue<QObject *>(&mailbox));
    root->setProperty("model", QVariant::fromValue<QObject *>(&model));
    component.completeCreate();
    auto *item = qobject_cast<QQuickItem *>(root.get());
    QQuickWindow window;
    window.resize(420, 860);
    // This sets only the visual parent; root keeps owning the item.
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(420, 860));

    int swaps = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] { ++swaps; });
    // Remembers the swap count, asks for an update and waits until the count passes it. The
    // explicit update makes a frame come even when the change before it left nothing to repaint.
    const auto nextFrame = [&] {
        const int seen = swaps;
        window.update();
        return waitUntil([&] { return swaps > seen; }, 10000);
    };
    window.show();
    // Waits for the first swap and then one more frame, so the window's first paint is not part of
    // the scrolling figures.
    if (!waitUntil([&] { return swaps > 0; }, 30000) || !nextFrame())
        return 1;
    const double shown = residentMb();
    std::printf("renderer: %s; window shown: %.1f MB resident\n",
                (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ? QByteArray("opengl") : qgetenv("QT_QUICK_BACKEND"))
                    .constData(),
                shown);

    // Found by objectName, so renaming it in the QML ends the run here.
    auto *view = root->findChild<QQuickItem *>(QStringLiteral("message-list"));
    if (!view) {
        std::fprintf(stderr, "bench_list: no message list\n");
        return 1;
    }
    // A fast fling: 90 px a frame through a quarter of the list, then the same way back.
    const qreal end = view->property("contentHeight").toReal() / 4;
    QList<double> frames;
    QList<double> frameCpu;
    QElapsedTimer clock;
    for (int pass = 0; pass < 2; ++pass) {
        // A content height of 720,000 gives an end of 180,000 and 2,001 frames per pass. The
        // second pass mirrors y, starting at the end and finishing at the top.
        for (qreal y = 0; y <= end; y += 90) {
            // Both clocks start before the position is written, so work done inside that write
            // counts towards the frame.
            clock.start();
            const qint64 cpu = threadCpuNs();
            view->setProperty("contentY", pass == 0 ? y : end - y);
            if (!nextFrame())
                return 1;
            frames.append(double(clock.nsecsElapsed()) / 1e6);
            frameCpu.append(double(threadCpuNs() - cpu) / 1e6);
        }
    }
    const Percentiles scroll = percentiles(frames);
    const Percentiles scrollCpu = percentiles(frameCpu);
    std::printf("scrolling, %lld frames, wall: p50 %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                static_cast<long long>(frames.size()), scroll.p50, scroll.p99, scroll.worst);
    std::printf("scrolling, GUI thread CPU: p50 %.2f ms, p99 %.2f ms, worst %.2f ms\n", scrollCpu.p50, scrollCpu.p99,
                scrollCpu.worst);

    // Archive 50 checked rows: the rows leave at once; time to the frame that shows it.
    QList<double> archives;
    QList<double> archiveCpu;
    QList<double> applyCpu;
    for (int round = 0; round < 3; ++round) {
        // Back to the top, so the rows about to leave are the ones in view.
        view->setProperty("contentY", 0);
        QVariantList uids;
        for (int i = 0; i < 50; ++i)
            uids.append(model.data(model.index(i), MessageListModel::UidRole));
        mailbox.setCheckedUids(uids);
        // The checked state is painted first; otherwise its repaint would count towards the
        // archive.
        if (!nextFrame())
            return 1;
        const qint64 loaded = mailbox.loadedCount();
        clock.start();
        const qint64 cpu = threadCpuNs();
        mailbox.apply(MailAction::archive);
        applyCpu.append(double(threadCpuNs() - cpu) / 1e6);
        // No event has been handled since apply, so the 50 rows must already be gone when it
        // returns, without waiting for the service.
        if (mailbox.loadedCount() != loaded - 50 || !nextFrame())
            return 1;
        archives.append(double(clock.nsecsElapsed()) / 1e6);
        // Measured from the same start as applyCpu, so it includes that part.
        archiveCpu.append(double(threadCpuNs() - cpu) / 1e6);
        // The reload that follows an action settles before the next round.
        QElapsedTimer quiet;
        quiet.start();
        // Each state change restarts the timer, so the wait ends after 1.5 seconds without one.
        // The lambda refers to a local of this round and must be disconnected before that goes out
        // of scope.
        const QMetaObject::Connection changes = QObject::connect(&mailbox, &StateHolderBase::stateChanged, &app,
                                                                 [&quiet] { quiet.restart(); });
        waitUntil([&] { return quiet.elapsed() > 1500; }, 120000);
        QObject::disconnect(changes);
    }
    // With three rounds the median is the middle value.
    const Percentiles archive = percentiles(archives);
    const Percentiles archiveThread = percentiles(archiveCpu);
    std::printf("archive of 50 checked rows to the painted frame, 3 rounds: wall median %.2f ms, worst %.2f ms; "
                "GUI thread CPU median %.2f ms, worst %.2f ms\n",
                archive.p50, archive.worst, archiveThread.p50, archiveThread.worst);
    std::printf("  of which the holder's new state and the list's diff (before the frame): median %.2f ms\n",
                percentiles(applyCpu).p50);

    // Drops the QML tree while the window, engine, holder and model it uses still exist, and
    // before the service stops.
    root.reset();
    server.stop();
    return 0;
}
