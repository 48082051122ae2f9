// SPDX-License-Identifier: GPL-3.0-or-later
// Qt Quick Test runner for the application's screens: our QML modules are static, so they are
// imported here and found under qrc:/qt/qml.
#include "core/ui/kestrim_ui.h"

#include <QCoroQml>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(Kestrim_AppPlugin)

class Setup : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        setupKestrimUi(engine);
        QCoro::Qml::registerTypes();
    }
};

QUICK_TEST_MAIN_WITH_SETUP(kestrim_screens, Setup)
#include "quick_main.moc"
