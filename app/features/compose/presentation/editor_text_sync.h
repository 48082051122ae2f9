// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

/**
 * @brief Hands an editor's whole text to a holder at each change without passing it through
 * JavaScript: a long body read into a script string at every keystroke leaves so much garbage
 * that collection pauses become visible while typing.
 *
 * `editor` is any item with a `text` property and a `textChanged` signal (TextEdit, TextInput);
 * `target.<method>(text)` is called with the text, as a QString when the target declares one and
 * as a variant otherwise (a QML object).
 */
class EditorTextSync : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *editor READ editor WRITE setEditor NOTIFY editorChanged)
    Q_PROPERTY(QObject *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(QString method READ method WRITE setMethod NOTIFY methodChanged)
    /** While false, changes are not passed on (the editor is being filled from the holder). */
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
public:
    using QObject::QObject;

    [[nodiscard]] QObject *editor() const { return m_editor; }
    void setEditor(QObject *editor);
    [[nodiscard]] QObject *target() const { return m_target; }
    void setTarget(QObject *target);
    [[nodiscard]] QString method() const { return m_method; }
    void setMethod(const QString &method);
    [[nodiscard]] bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void editorChanged();
    void targetChanged();
    void methodChanged();
    void enabledChanged();

private Q_SLOTS:
    void onTextChanged();

private:
    QPointer<QObject> m_editor;
    QPointer<QObject> m_target;
    QString m_method = QStringLiteral("textChanged");
    bool m_enabled = true;
    QMetaObject::Connection m_connection;
};
