// SPDX-License-Identifier: GPL-3.0-or-later
// The library's QML modules are static; they are registered here, once, before the root view loads.
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

#include <optional>

Q_IMPORT_QML_PLUGIN(Kestrim_AppPlugin)
Q_IMPORT_QML_PLUGIN(Kestrim_AuthPlugin)

void kestrimRegisterQmlModules(QQmlEngine *engine)
{
    // Our modules live in the resources under this path.
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void kestrimApplyThemeOption(QQmlEngine *, const std::optional<QString> &)
{
}
