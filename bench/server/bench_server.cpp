// SPDX-License-Identifier: GPL-3.0-or-later
// Times the requests a user waits on in a very large mailbox, over HTTP on one kept-alive connection.
#include "demo_data.h"
#include "server_core.h"
#include "text_utils.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QElapsedTimer>
#include <QTest>

#include <cstdlib>

// Measures two separate things with QtTest: HTTP requests against an in-process server, and the
// HTML-to-text functions called directly. initTestCase() seeds the server, starts it and logs in,
// leaving a connected client and an Authorization header that each row of request() reuses.
// htmlText() touches neither, so its figures hold no network or database time. Rows come from the
// matching _data() slots, and a new path or body needs only a new row there.
class BenchServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void request_data();
    void request();
    void htmlText_data();
    void htmlText();

private:
    std::unique_ptr<ServerCore> m_server;
    std::unique_ptr<httplib::Client> m_client;
    httplib::Headers m_headers;
};

void BenchServer::initTestCase()
{
    ServerOptions options;
    options.fastHash = true;
    const char *count = std::getenv("KESTRIM_BENCH_MESSAGES");
    // Text that is not a number gives 0 here, since atoll reports no error.
    options.bulk = count ? std::atoll(count) : 100000;
    QElapsedTimer seeding;
    seeding.start();
    // The constructor does the seeding, so the time logged below is taken before start().
    m_server = std::make_unique<ServerCore>(options);
    qInfo("seeded %lld messages in %lld ms", static_cast<long long>(options.bulk),
          static_cast<long long>(seeding.elapsed()));
    QVERIFY(m_server->start());
    m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
    m_client->set_keep_alive(true);
    // The paths in request_data() are already percent-encoded, so the client must send them as
    // written.
    m_client->set_url_encode(false);
    const auto login = m_client->Post("/v1/auth/login",
                                      nlohmann::json{{"email", kBulkEmail}, {"password", kBulkPassword}}.dump(),
                                      "application/json");
    QVERIFY(login && login->status == 200);
    m_headers = {{"Authorization", "Bearer " + nlohmann::json::parse(login->body)["access_token"].get<std::string>()}};
}

void BenchServer::cleanupTestCase()
{
    // Destroying the client closes its kept-alive connection before the server is stopped.
    m_client.reset();
    m_server->stop();
}

void BenchServer::request_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("first inbox page") << "/v1/folders/INBOX/messages?page=1&page_size=50";
    QTest::newRow("first page of the primary tab") << "/v1/folders/INBOX/messages?page=1&page_size=50&category=primary";
    QTest::newRow("one-word search") << "/v1/folders/INBOX/messages?page=1&page_size=50&q=fatura";
    QTest::newRow("search with a filter word")
        << "/v1/folders/INBOX/messages?page=1&page_size=50&q=n%C3%A3o%20lidos%20reuni%C3%A3o";
    // At 50 a page, page 1000 comes after 49,950 messages, which shows what a deep offset costs
    // compared with page 1.
    QTest::newRow("page 1000") << "/v1/folders/INBOX/messages?page=1000&page_size=50";
    QTest::newRow("folder counts") << "/v1/folders";
}

void BenchServer::request()
{
    QFETCH(QString, path);
    const std::string target = path.toStdString();
    // One untimed request first, so one-time work for this path stays out of the measurement and a
    // bad path fails early.
    const auto warm = m_client->Get(target, m_headers);
    QVERIFY(warm && warm->status == 200);
    QBENCHMARK
    {
        const auto result = m_client->Get(target, m_headers);
        QVERIFY(result && result->status == 200);
    }
}

// Bodies of 1 MiB made to make a careless scanner go back over the text; each must take time in
// proportion to its size (compare with the plain newsletter).
void BenchServer::htmlText_data()
{
    QTest::addColumn<QByteArray>("html");
    // Appends whole pieces until 1 MiB is reached, so the result may run over by less than one
    // piece: the 7-byte "<imgx \"" ends at 1,048,579 bytes, 3 over.
    const auto repeat = [](const char *piece) {
        QByteArray out;
        while (out.size() < 1024 * 1024)
            out += piece;
        return out;
    };
    QTest::newRow("plain newsletter") << repeat("<p>Ofertas da semana <a href=\"https://loja.example/x\">veja</a></p>");
    QTest::newRow("remote images") << repeat("<img src=\"https://img.example/a.png\">");
    QTest::newRow("tags like img with an open quote") << repeat("<imgx \"");
    QTest::newRow("ampersands without semicolons") << repeat("&&&&&&&&");
}

void BenchServer::htmlText()
{
    QFETCH(QByteArray, html);
    const std::string text = html.toStdString();
    // Both steps run in sequence, the second on the output of the first. The size check uses both
    // results, and together they may not exceed twice the input.
    QBENCHMARK
    {
        const StrippedHtml stripped = stripRemoteImages(text);
        const std::string plain = htmlToText(stripped.html);
        QVERIFY(stripped.html.size() + plain.size() <= 2 * text.size());
    }
}

QTEST_APPLESS_MAIN(BenchServer)
#include "bench_server.moc"
