// SPDX-License-Identifier: GPL-3.0-or-later
// Pulls the static Kestrim.Html QML plugin into whatever binary links this object.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Kestrim_HtmlPlugin)
