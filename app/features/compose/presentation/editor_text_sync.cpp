// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_text_sync.h"

#include <QMetaMethod>
#include <QVariant>

// Connects an editor's text signal to a slot found by name at run time, and from that slot calls a
// method, also chosen by name, on the target. Each setter returns early on an unchanged value, so
// its notify signal fires only on a real change.
void EditorTextSync::setEditor(QObject *editor)
{
    if (m_editor == editor)
        return;
    // The old editor must be let go first, or its changes would still reach the target.
    QObject::disconnect(m_connection);
    m_editor = editor;
    if (editor) {
        const QMetaObject *meta = editor->metaObject();
        const int signal = meta->indexOfSignal("textChanged()");
        const int slot = metaObject()->indexOfMethod("onTextChanged()");
        if (signal >= 0 && slot >= 0)
            m_connection = QMetaObject::connect(editor, signal, this, slot);
    }
    Q_EMIT editorChanged();
}

void EditorTextSync::setTarget(QObject *target)
{
    if (m_target == target)
        return;
    m_target = target;
    Q_EMIT targetChanged();
}

void EditorTextSync::setMethod(const QString &method)
{
    if (m_method == method)
        return;
    m_method = method;
    Q_EMIT methodChanged();
}

void EditorTextSync::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

void EditorTextSync::onTextChanged()
{
    if (!m_enabled || !m_editor || !m_target)
        return;
    const QString text = m_editor->property("text").toString();
    const QByteArray name = m_method.toLatin1();
    const QMetaObject *meta = m_target->metaObject();
    // The target's meta-object decides the argument type, because a call by name must match the
    // declared parameter: a QString overload is preferred, and a QVariant is passed otherwise.
    if (meta->indexOfMethod(QMetaObject::normalizedSignature((name + "(QString)").constData())) >= 0)
        QMetaObject::invokeMethod(m_target, name.constData(), Q_ARG(QString, text));
    else
        QMetaObject::invokeMethod(m_target, name.constData(), Q_ARG(QVariant, QVariant(text)));
}
