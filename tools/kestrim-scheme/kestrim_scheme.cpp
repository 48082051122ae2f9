// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the light and dark colour roles of a seed colour as JSON, to inspect a space colour's theme.

#include "core/theme/color_scheme.h"

#include <QColor>
#include <QString>
#include <QTextStream>

namespace {

// Derives a light and a dark scheme from one seed colour and prints their roles to stdout as a
// single JSON object, written by hand piece by piece. The seed is checked before any output
// starts, so a bad argument leaves stdout empty and ends with a message on stderr and exit code 2.
QString hex(const QColor &color)
{
    // HexRgb leaves out alpha, so #801f6feb prints as #1F6FEB.
    return color.name(QColor::HexRgb).toUpper();
}

void printRoles(QTextStream &out, const char *key, const ColorScheme &scheme, bool last)
{
    out << " \"" << key << "\": {\n";
    const QStringList &names = ColorScheme::roleNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The role pointer is dereferenced unchecked, so each listed name must resolve in the
        // scheme. The last entry gets no comma, which JSON forbids there.
        out << "  \"" << names[i] << "\": \"" << hex(*scheme.role(names[i])) << '"'
            << (i + 1 < names.size() ? ",\n" : "\n");
    }
    out << " }" << (last ? "\n" : ",\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: kestrim-scheme SEED   (SEED as #RRGGBB)\n";
        return 2;
    }
    QString text = QString::fromLocal8Bit(argv[1]).trimmed();
    // A bare 1f6feb becomes #1f6feb, which spares quoting the # in a shell.
    if (!text.startsWith(u'#') && text.size() == 6)
        text.prepend(u'#');
    const QColor seed = QColor::fromString(text);
    if (!seed.isValid()) {
        err << "kestrim-scheme: not a colour: " << argv[1] << '\n';
        return 2;
    }

    QTextStream out(stdout);
    out << "{\n";
    out << " \"seed\": \"" << hex(seed) << "\",\n";
    out << " \"variant\": \"tonal spot\",\n";
    out << " \"contrast\": 0.0,\n";
    printRoles(out, "light", colorSchemeFromSeed(Brightness::Light, seed), false);
    printRoles(out, "dark", colorSchemeFromSeed(Brightness::Dark, seed), true);
    out << "}\n";
    return 0;
}
