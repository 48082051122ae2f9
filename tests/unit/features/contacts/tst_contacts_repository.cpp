// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/contacts/data/models/contact_models.h"
#include "features/contacts/data/repositories/contacts_repository_impl.h"

#include "support/await.h"
#include "support/fake_service.h"

#include <QTest>

// Checks how contacts are read from JSON and how a search is sent. The reading tests call the
// parsing functions directly: absent or null values are tolerated, while values of the wrong type
// throw. The request test goes through the repository and a fake service, which records the
// queries; there, the same format error must come out as an ordinary failure with a message for
// the user. The client is built on the service's address, so it is made after the service and
// released before it.
class TestContactsRepository : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeService> service;
    std::unique_ptr<EngineHttp> http;

private Q_SLOTS:
    void init()
    {
        service = std::make_unique<FakeService>();
        http = std::make_unique<EngineHttp>(service->baseUrl());
    }
    void cleanup()
    {
        http.reset();
        service.reset();
    }

    // Only the id accepts several types, each turned into text: 12 gives "12", 1.5 gives "1.5",
    // true gives "true", and a missing id gives an empty string. An item with no fields at all
    // still counts as a contact, hence five.
    void reading()
    {
        const QList<Contact> contacts = ContactModels::contacts(Json::parse(
            "{\"items\":[{\"id\":12,\"nome\":\"Ana\",\"emails\":[\"ana@x.com\",\"ana@y.com\"],\"empresa\":\"Kestrim\"},"
            "{\"id\":\"c-2\"},{\"id\":1.5,\"nome\":null},{\"id\":true},{}]}"));
        QCOMPARE(contacts.size(), 5);
        QCOMPARE(
            contacts[0],
            (Contact{
                QStringLiteral("12"), QStringLiteral("Ana"), {"ana@x.com", "ana@y.com"}, QStringLiteral("Kestrim")}));
        QCOMPARE(contacts[1], (Contact{QStringLiteral("c-2"), {}, {}, {}}));
        QCOMPARE(contacts[2].id, QStringLiteral("1.5"));
        QCOMPARE(contacts[3].id, QStringLiteral("true"));
        QCOMPARE(contacts[4].id, QString());
        // A missing or null list means no contacts. It is not an error, unlike a list of the wrong
        // type.
        QVERIFY(ContactModels::contacts(Json::parse("{}")).isEmpty());
        QVERIFY(ContactModels::contacts(Json::parse("{\"items\":null}")).isEmpty());
    }

    // One value of the wrong type is enough to refuse the whole answer, rather than skip the item
    // or the field.
    void unreadable_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("items is an object") << QByteArray("{\"items\":{}}");
        QTest::newRow("item is a text") << QByteArray("{\"items\":[\"ana\"]}");
        QTest::newRow("name is a number") << QByteArray("{\"items\":[{\"nome\":1}]}");
        QTest::newRow("emails is a text") << QByteArray("{\"items\":[{\"emails\":\"a@x.com\"}]}");
        QTest::newRow("an e-mail is a number") << QByteArray("{\"items\":[{\"emails\":[1]}]}");
        QTest::newRow("company is a list") << QByteArray("{\"items\":[{\"empresa\":[]}]}");
        // Writing such an id out as text would recurse once per level.
        QTest::newRow("id nested very deeply")
            << "{\"items\":[{\"id\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}]}";
    }
    void unreadable()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(ContactModels::FormatError,
                                 (void)ContactModels::contacts(Json::parse(json.constData())));
    }

    void request()
    {
        service->on("GET", QStringLiteral("/v1/contacts"),
                    FakeResponse::json(200, "{\"items\":[{\"id\":1,\"nome\":\"Bia\",\"emails\":[\"bia@x.com\"]}]}"));
        ContactsRepositoryImpl repository(http.get());
        // The spaces and the ampersand would be lost or split the query if they were not encoded
        // on the way.
        const QList<Contact> found = awaitTask(repository.search(QStringLiteral(" bi a&"), 8));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].name, QStringLiteral("Bia"));
        // Called without a limit, to show that the default sent is 20.
        awaitTask(repository.search(QString()));
        QCOMPARE(service->requests().size(), 2);
        // The query goes as typed, untrimmed; an empty one is still sent.
        QCOMPARE(service->requests()[0].query, (QList<std::pair<QString, QString>>{{"q", " bi a&"}, {"limit", "8"}}));
        QCOMPARE(service->requests()[1].query, (QList<std::pair<QString, QString>>{{"q", ""}, {"limit", "20"}}));

        // Takes the place of the earlier answer on the same route. Null is accepted for a whole
        // field, but not as an entry in the list of addresses.
        service->on("GET", QStringLiteral("/v1/contacts"),
                    FakeResponse::json(200, "{\"items\":[{\"emails\":[null]}]}"));
        QCOMPARE(failureOf(repository.search(QStringLiteral("x"))),
                 Failure{QStringLiteral("Resposta inválida do servidor.")});
    }
};

QTEST_GUILESS_MAIN(TestContactsRepository)
#include "tst_contacts_repository.moc"
