// SPDX-License-Identifier: GPL-3.0-or-later
// Runner of the QML TestCase files: every engine it makes can import the project's modules.
#include "core/ui/kestrim_ui.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest>

class KestrimQmlTestSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine) { setupKestrimUi(engine); }
};

QUICK_TEST_MAIN_WITH_SETUP(kestrim_qml_tests, KestrimQmlTestSetup)

#include "kestrim_qml_tests.moc"
