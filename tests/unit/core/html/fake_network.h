// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

// A network manager that answers from canned bodies and records every request; nothing leaves the
// process. Replies finish on the next turn of the event loop.
class FakeReply : public QNetworkReply
{
public:
    // The reply is complete and open when the constructor returns, but its signals wait for a zero
    // timer so the caller has time to connect. A negative declaredLength means the real body size
    // is announced.
    FakeReply(const QNetworkRequest &request, QByteArray body, qint64 declaredLength, QObject *parent)
        : QNetworkReply(parent)
        , m_body(std::move(body))
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        setHeader(QNetworkRequest::ContentLengthHeader, declaredLength >= 0 ? declaredLength : m_body.size());
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        // Passing this as context drops the timer if the reply is deleted first.
        QTimer::singleShot(0, this, [this] {
            if (m_done)
                return;
            Q_EMIT metaDataChanged();
            // A slot on the signal just sent may call abort(), which already emits finished().
            // Without the check after each signal, finished() would be sent twice.
            if (m_done)
                return;
            Q_EMIT readyRead();
            if (m_done)
                return;
            m_done = true;
            setFinished(true);
            Q_EMIT finished();
        });
    }

    void abort() override
    {
        if (m_done)
            return;
        // Set before the signals go out, so an abort() from one of their slots returns at once.
        m_done = true;
        setError(OperationCanceledError, QStringLiteral("aborted"));
        setFinished(true);
        Q_EMIT errorOccurred(OperationCanceledError);
        Q_EMIT finished();
    }
    qint64 bytesAvailable() const override { return m_body.size() - m_pos + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, m_body.size() - m_pos);
        // 0 says nothing can be read now, while -1 says the finished reply has no more data.
        if (n <= 0)
            return m_done ? -1 : 0;
        std::memcpy(data, m_body.constData() + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_pos = 0;
    bool m_done = false;
};

class FakeNetwork : public QNetworkAccessManager
{
public:
    QStringList requested;
    QHash<QString, QByteArray> bodies;      // by URL; unknown URLs answer an empty body
    QHash<QString, qint64> declaredLengths; // Content-Length to claim, when it differs

protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &request, QIODevice *) override
    {
        const QString url = request.url().toString();
        // Recorded when the request is made, so a test can compare the list without running the
        // event loop.
        requested << url;
        return new FakeReply(request, bodies.value(url), declaredLengths.value(url, -1), this);
    }
};
