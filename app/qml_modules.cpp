// SPDX-License-Identifier: GPL-3.0-or-later
// The library's QML modules are static; they are registered here, once, before the root view loads.
#include "core/state/reply.h"
#include "core/ui/kestrim_ui.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <optional>

Q_IMPORT_QML_PLUGIN(Kestrim_AppPlugin)
// The feature modules are imported by a generated file (kestrim_qml_plugin_imports).

void kestrimRegisterQmlModules(QQmlEngine *engine)
{
    // Our modules live in the resources under this path.
    engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    setupKestrimUi(engine);
    // Lets screens wait on a holder's request…() with .then(owner, callback).
    qRegisterMetaType<Reply>();
}

void kestrimApplyThemeOption(QQmlEngine *, const std::optional<QString> &theme)
{
    if (theme && !applyThemeOption(*theme))
        std::fprintf(stderr, "kestrim_mail: ignoring --theme %s\n", qPrintable(*theme));
}
