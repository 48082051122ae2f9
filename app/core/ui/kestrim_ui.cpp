// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ui/kestrim_ui.h"

#include "core/ui/accessible_items.h"
#include "core/ui/appearance.h"
#include "core/ui/typography.h"

#include <QGuiApplication>
#include <QQmlEngine>

// Prepares an engine and the application for the UI module, and turns the theme option into a
// brightness override. The setup adds the module's import path once, even if it runs again for the
// same engine, then sets the application font and touches the Appearance singleton. A null engine
// skips only the import path.
void setupKestrimUi(QQmlEngine *engine)
{
    // Where qt_add_qml_module puts the module's qmldir; Qt 6.4 does not search it by default.
    if (engine && !engine->importPathList().contains(QStringLiteral("qrc:/qt/qml")))
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QFont font(Typography::family());
    // A size in pixels keeps the default text independent of the screen's reported dots per inch.
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
    (void)Appearance::instance();
    installAccessibleTextInputs();
}

bool applyThemeOption(QStringView value)
{
    if (value == u"light")
        Appearance::setInitialForcedBrightness(Brightness::Light);
    else if (value == u"dark")
        Appearance::setInitialForcedBrightness(Brightness::Dark);
    else if (value == u"system")
        Appearance::setInitialForcedBrightness(std::nullopt);
    else
        return false;
    return true;
}
