// SPDX-License-Identifier: GPL-3.0-or-later
#include "single_instance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#ifndef Q_OS_WIN
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#endif

namespace {

// Lets a later start pass its arguments to a running copy, over the session bus or a local socket.
// start() picks the transport, tries handOver() and claims the name if the arguments were not
// taken; the copy that wins the name emits activated() for later hand-overs. Both processes must
// agree on the constants, the frame layout and socketName(), so a change to one of these stops old
// and new copies from understanding each other.
const QString kInterface = QStringLiteral("br.com.kestrimmail.KestrimMail.Instance");
const QString kPath = QStringLiteral("/br/com/kestrimmail/KestrimMail");
const QByteArray kAck = QByteArrayLiteral("ok\n");

QString digest(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
}

// Local socket frame: a 32-bit length, then the arguments as a QDataStream'd QStringList.
QByteArray frame(const QStringList &arguments)
{
    // The body comes first because its size goes in front: a list holding just "a" takes 4 bytes
    // for the count, 4 for the string length and 2 of UTF-16, so the frame is 4 + 10 = 14 bytes.
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << arguments;
    QByteArray bytes;
    QDataStream head(&bytes, QIODevice::WriteOnly);
    head << quint32(body.size());
    return bytes + body;
}

} // namespace

/** @brief The object a later start calls on the bus. */
class SingleInstanceAdaptor : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "br.com.kestrimmail.KestrimMail.Instance")
public:
    explicit SingleInstanceAdaptor(SingleInstance *owner)
        : QObject(owner)
        , m_owner(owner)
    {
    }

public Q_SLOTS:
    Q_SCRIPTABLE void Activate(const QStringList &arguments)
    {
        // Answer the caller first; what the window does with the arguments can take a while.
        QMetaObject::invokeMethod(
            m_owner, [o = m_owner, arguments] { Q_EMIT o->activated(arguments); }, Qt::QueuedConnection);
    }

private:
    SingleInstance *m_owner;
};

SingleInstance::SingleInstance(QString name, Transport transport, QObject *parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_transport(transport)
{
}

SingleInstance::~SingleInstance()
{
#ifndef Q_OS_WIN
    // Set only by a successful claim on the bus, so a copy that handed over or runs alone leaves
    // the holder's name untouched.
    if (m_registered) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(m_name);
        bus.unregisterObject(kPath);
    }
#endif
    if (m_server)
        m_server->close();
}

QString SingleInstance::nameFor(const QString &appId, const QString &settingsFile, const QString &usualSettingsFile)
{
    if (qEnvironmentVariable("KESTRIM_SINGLE_INSTANCE") == QLatin1String("0"))
        return {};
    // Cleaned paths make "/a//b.ini" and "/a/b.ini" the same profile; without this they would get
    // different names and both run.
    if (QDir::cleanPath(settingsFile) == QDir::cleanPath(usualSettingsFile))
        return appId;
    // An element of a bus name must not start with a digit.
    return appId + QStringLiteral(".p") + digest(QDir::cleanPath(settingsFile));
}

QString SingleInstance::socketName() const
{
    // Local socket names are shared by every user of the machine (/tmp, the pipe namespace).
    return m_name + QLatin1Char('-') + digest(QDir::homePath());
}

SingleInstance::Role SingleInstance::start(const QStringList &arguments, int timeoutMs)
{
    if (m_name.isEmpty())
        return Role::Alone;
#ifndef Q_OS_WIN
    // Decided once per start, so that handOver() and claim() use the same transport.
    m_dbus = m_transport == Transport::Automatic && QDBusConnection::sessionBus().isConnected();
#endif
    const Answer first = handOver(arguments, timeoutMs);
    if (first == Answer::Taken)
        return Role::Secondary;
    if (claim())
        return Role::Primary;
    // Nobody held the name a moment ago: another start claimed it in between and answers now.
    if (first == Answer::Nobody && handOver(arguments, timeoutMs) == Answer::Taken)
        return Role::Secondary;
    qWarning("kestrim-mail: another copy holds %s but does not answer; starting on its own", qPrintable(m_name));
    return Role::Alone;
}

SingleInstance::Answer SingleInstance::handOver(const QStringList &arguments, int timeoutMs)
{
#ifndef Q_OS_WIN
    if (m_dbus) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Asking first separates a free name (Nobody) from a holder that fails to reply (Silent);
        // start() retries only after Nobody.
        if (!bus.interface()->isServiceRegistered(m_name))
            return Answer::Nobody;
        QDBusMessage call = QDBusMessage::createMethodCall(m_name, kPath, kInterface, QStringLiteral("Activate"));
        // Otherwise the bus could launch a new copy to answer the call if the name is activatable.
        call.setAutoStartService(false);
        call << arguments;
        const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
        return reply.type() == QDBusMessage::ReplyMessage ? Answer::Taken : Answer::Silent;
    }
#endif
    return handOverLocal(arguments, timeoutMs);
}

bool SingleInstance::claim()
{
#ifndef Q_OS_WIN
    if (m_dbus) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The object is exported before the name is requested, so a caller that sees the name
        // already finds Activate behind it.
        if (!m_adaptor) {
            m_adaptor = new SingleInstanceAdaptor(this);
            if (!bus.registerObject(kPath, m_adaptor, QDBusConnection::ExportScriptableSlots))
                return false;
        }
        m_registered = bus.registerService(m_name);
        return m_registered;
    }
#endif
    return claimLocal();
}

SingleInstance::Answer SingleInstance::handOverLocal(const QStringList &arguments, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketName());
    // A timeout means something may still hold the socket; other errors, such as a missing or
    // refusing server, count as a free name.
    if (!socket.waitForConnected(timeoutMs))
        return socket.error() == QLocalSocket::SocketTimeoutError ? Answer::Silent : Answer::Nobody;
    socket.write(frame(arguments));
    // Writing and reading share this budget, while connecting had its own: with 2000 ms, a write
    // that takes 300 leaves 1700 for the answer.
    const QDeadlineTimer deadline(timeoutMs);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return Answer::Silent;
    }
    QByteArray answer;
    // The three bytes may arrive in pieces, say "o" and then "k\n", so one read is not enough.
    while (answer.size() < kAck.size()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return Answer::Silent;
        answer += socket.readAll();
    }
    return answer.startsWith(kAck) ? Answer::Taken : Answer::Silent;
}

bool SingleInstance::claimLocal()
{
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketName())) {
        // A socket file left by a copy that crashed (nothing answered on it a moment ago).
        if (server->serverError() != QAbstractSocket::AddressInUseError || !QLocalServer::removeServer(socketName())
            || !server->listen(socketName())) {
            delete server;
            return false;
        }
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Peeking leaves a partial frame in the socket's buffer, so the next readyRead
                // sees it again from its first byte.
                const QByteArray buffered = socket->peek(socket->bytesAvailable());
                if (buffered.size() < 4)
                    return;
                QDataStream head(buffered);
                quint32 size = 0;
                head >> size;
                // Checked before waiting for the body, so a huge length cannot make the buffer
                // grow: 1048576 passes, 1048577 drops the connection.
                if (size > 1024 * 1024) {
                    socket->abort();
                    return;
                }
                if (buffered.size() < 4 + qsizetype(size))
                    return;
                socket->read(4);
                QDataStream in(socket->read(size));
                // Must match the version set in frame(), or the list may decode differently.
                in.setVersion(QDataStream::Qt_6_4);
                QStringList arguments;
                in >> arguments;
                // The answer is queued before activated() runs its handlers, and
                // disconnectFromServer() lets pending bytes go out before closing.
                socket->write(kAck);
                socket->disconnectFromServer();
                if (in.status() == QDataStream::Ok)
                    Q_EMIT activated(arguments);
            });
        }
    });
    m_server = server;
    return true;
}

#include "single_instance.moc"
