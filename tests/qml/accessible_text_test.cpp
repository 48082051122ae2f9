// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's text fields as assistive technology sees them: named by their label, editable through
// the accessibility interface, a password's text never readable.
#include "core/ui/kestrim_ui.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <memory>

namespace {

// Loads one QML scene with four inputs and queries them through QAccessible, checking names,
// roles, state flags and edits made through the editable text interface. initTestCase builds the
// engine and the scene once, and Qt Test runs it before the other slots, which follow in
// declaration order. They all share that scene, so text or properties changed by one test are
// still there for the next.
constexpr const char *kScene = "import QtQuick\n"
                               "import Kestrim.Ui\n"
                               "Column {\n"
                               "    property alias email: email\n"
                               "    property alias password: password\n"
                               "    property alias body: body\n"
                               "    property alias plain: plain\n"
                               "    TextField { id: email; label: \"E-mail\" }\n"
                               "    TextField { id: password; label: \"Senha\"; password: true; text: \"segredo\" }\n"
                               "    TextArea { id: body; label: \"Mensagem\" }\n"
                               "    TextInput { id: plain; text: \"no properties\" }\n"
                               "}\n";

} // namespace

class AccessibleTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void fieldIsEditableTextNamedByItsLabel();
    void passwordStaysMasked();
    void readOnlyRefusesEdits();
    void textAreaIsMultiLine();
    void inputsWithoutPropertiesStayOffTheTree();

private:
    // Goes through the kit's wrapper item to the inner item that the accessibility queries are
    // made on. The field must be a scene alias whose item has an "input" property, here email or
    // password, since neither step checks for null.
    QQuickItem *input(const char *field) const
    {
        return m_root->property(field).value<QQuickItem *>()->property("input").value<QQuickItem *>();
    }

    // Declared before m_root so that it is destroyed after it: the scene's objects must go while
    // their engine still exists.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_root;
};

// The kit is set up before the scene is compiled, because the scene imports Kestrim.Ui. create()
// hands its object to the caller, so m_root owns it and it outlives the local component. A null
// root fails with the QML errors as the message.
void AccessibleTextTest::initTestCase()
{
    m_engine = std::make_unique<QQmlEngine>();
    setupKestrimUi(m_engine.get());
    QQmlComponent component(m_engine.get());
    component.setData(kScene, QUrl(QStringLiteral("qrc:/kestrim-test/Scene.qml")));
    m_root.reset(component.create());
    QVERIFY2(m_root, qPrintable(component.errorString()));
}

void AccessibleTextTest::fieldIsEditableTextNamedByItsLabel()
{
    QQuickItem *item = input("email");
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(item);
    QVERIFY(field);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("E-mail"));
    QVERIFY(field->state().editable);
    QVERIFY(!field->state().passwordEdit);
    QVERIFY(field->editableTextInterface());
    QVERIFY(field->actionInterface()->actionNames().contains(QAccessibleActionInterface::setFocusAction()));

    // The range runs from 0 to the current character count, so whatever the field held before is
    // replaced as a whole.
    field->editableTextInterface()->replaceText(0, field->textInterface()->characterCount(),
                                                QStringLiteral("ana@k.com"));
    QCOMPARE(item->property("text").toString(), QStringLiteral("ana@k.com"));
    field->editableTextInterface()->insertText(3, QStringLiteral(".souza"));
    QCOMPARE(field->textInterface()->text(0, field->textInterface()->characterCount()),
             QStringLiteral("ana.souza@k.com"));
    field->editableTextInterface()->deleteText(0, 10);
    QCOMPARE(item->property("text").toString(), QStringLiteral("k.com"));
}

void AccessibleTextTest::passwordStaysMasked()
{
    QQuickItem *item = input("password");
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(item);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Senha"));
    QVERIFY(field->state().passwordEdit);
    // The length is exposed, seven for "segredo", but the letters are not. Both ways of reading
    // are tried below, the text interface and the Value text.
    QCOMPARE(field->textInterface()->characterCount(), 7);
    const QString shown = field->textInterface()->text(0, 7);
    QVERIFY2(!shown.contains(QLatin1String("segredo")), qPrintable(shown));
    QVERIFY(field->text(QAccessible::Value) != QLatin1String("segredo"));
    // Replacing the whole mask replaces the whole password.
    field->editableTextInterface()->replaceText(0, 7, QStringLiteral("outra"));
    // Read from the item itself, because the accessibility interface would give only the mask. The
    // new text has five characters against seven before, so nothing of the old password remains.
    QCOMPARE(item->property("text").toString(), QStringLiteral("outra"));
}

void AccessibleTextTest::readOnlyRefusesEdits()
{
    QQuickItem *item = input("email");
    // Written through the item's property, which readOnly does not block. "fixo" has four
    // characters, so the replacement of 0 to 4 below would change all of it if it were let
    // through.
    item->setProperty("text", QStringLiteral("fixo"));
    item->setProperty("readOnly", true);
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(item);
    QVERIFY(field->state().readOnly);
    field->editableTextInterface()->replaceText(0, 4, QStringLiteral("outro"));
    field->editableTextInterface()->insertText(0, QStringLiteral("x"));
    QCOMPARE(item->property("text").toString(), QStringLiteral("fixo"));
    // Undone because the email field is shared with the other tests.
    item->setProperty("readOnly", false);
}

void AccessibleTextTest::textAreaIsMultiLine()
{
    // The text area exposes its inner item as "textArea", not "input", so the input() helper does
    // not fit here.
    auto *edit = m_root->property("body").value<QQuickItem *>()->property("textArea").value<QQuickItem *>();
    QAccessibleInterface *area = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(area);
    QCOMPARE(area->text(QAccessible::Name), QStringLiteral("Mensagem"));
    QVERIFY(area->state().multiLine);
    // An empty range at 0 makes this a plain insertion into a field that starts without text. The
    // newline must survive, which a single-line field would not promise.
    area->editableTextInterface()->replaceText(0, 0, QStringLiteral("Olá,\nAna"));
    QCOMPARE(edit->property("text").toString(), QStringLiteral("Olá,\nAna"));
}

void AccessibleTextTest::inputsWithoutPropertiesStayOffTheTree()
{
    // The alias leads straight to a bare TextInput, so there is no wrapper to go through. A null
    // interface is the expected result even though the item holds text.
    QVERIFY(!QAccessible::queryAccessibleInterface(m_root->property("plain").value<QObject *>()));
}

QTEST_MAIN(AccessibleTextTest)
#include "accessible_text_test.moc"
