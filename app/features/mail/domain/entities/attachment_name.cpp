// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/mail/domain/entities/attachment_name.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

// An extension longer than this is part of the name (it is cut like the rest).
constexpr qsizetype kMaxExtensionBytes = 32;

// Bytes one code point takes in UTF-8, so a cut can be measured without encoding: "a" is 1, "é" 2,
// "…" 3 and an emoji 4.
qsizetype utf8Size(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

qsizetype utf8Size(const QString &text)
{
    return text.toUtf8().size();
}

// Characters that can hide or reorder what the name seems to say, or break a terminal or a log:
// controls, format characters (bidirectional marks, zero-width, BOM, tags), line separators and
// lone surrogates.
bool hidden(char32_t c)
{
    // Tabs and line breaks are controls too, so they vanish from the name instead of turning into
    // "_".
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// These are replaced, not dropped: "../a" becomes ".._a", a single file name and no longer a path.
bool invalidInFileName(char32_t c)
{
    return c == U'/' || c == U'\\' || c == U':' || c == U'*' || c == U'?' || c == U'"' || c == U'<' || c == U'>'
        || c == U'|';
}

// Code points of `text`; an unpaired surrogate comes out as itself.
template<typename F>
void forEachCodePoint(const QString &text, F &&f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The bounds test must precede at(i + 1), since a name can end in a high surrogate.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // The second argument is the number of UTF-16 units used. The extra step after it
            // skips the low half, which would otherwise be reported again as a lone surrogate.
            f(QChar::surrogateToUcs4(c, text.at(i + 1)), 2);
            ++i;
        } else {
            f(static_cast<char32_t>(c.unicode()), 1);
        }
    }
}

QString filtered(const QString &name)
{
    QString out;
    out.reserve(name.size());
    forEachCodePoint(name, [&out](char32_t c, int) {
        if (hidden(c))
            return;
        if (invalidInFileName(c))
            out.append(QLatin1Char('_'));
        else
            out.append(QString::fromUcs4(&c, 1));
    });
    return out;
}

QString withoutTrailingDotsAndSpaces(QString name)
{
    // Dots and spaces are tested in one loop because they can alternate: "a. . " comes down to
    // "a". A name made only of them, such as "..", ends up empty, which cleanAttachmentName
    // replaces with the default.
    while (!name.isEmpty() && (name.back() == QLatin1Char('.') || name.back().isSpace()))
        name.chop(1);
    return name;
}

// Only spaces go at this end; a leading dot is kept, so ".profile" survives.
QString withoutLeadingSpaces(const QString &name)
{
    qsizetype i = 0;
    while (i < name.size() && name.at(i).isSpace())
        ++i;
    return name.mid(i);
}

// Windows opens a device instead of a file for these, with or without an extension.
bool deviceName(const QString &name)
{
    // Built once, on the first call: 7 fixed names plus 12 digits for each of the two ports, 31 in
    // all. The superscript digits count as port numbers on Windows too.
    static const QSet<QString> devices = [] {
        QSet<QString> set{QStringLiteral("con"),   QStringLiteral("prn"),    QStringLiteral("aux"),
                          QStringLiteral("nul"),   QStringLiteral("conin$"), QStringLiteral("conout$"),
                          QStringLiteral("clock$")};
        for (const QString &port : {QStringLiteral("com"), QStringLiteral("lpt")}) {
            for (const QChar digit : QStringLiteral("123456789\u00b9\u00b2\u00b3"))
                set.insert(port + digit);
        }
        return set;
    }();
    // The stem ends at the first dot, not the last, so "con.tar.gz" is caught. Without a dot
    // indexOf gives -1, and left(-1) returns the whole name.
    QString stem = name.left(name.indexOf(QLatin1Char('.')));
    // "con .txt" names the device as well, so spaces before the dot do not count.
    while (!stem.isEmpty() && stem.back().isSpace())
        stem.chop(1);
    return devices.contains(stem.toLower());
}

// The prefixed stem is no longer in the device list, so guarding a second time adds nothing.
QString guardedDevice(const QString &name)
{
    return deviceName(name) ? QLatin1Char('_') + name : name;
}

// The extension with its dot, or empty: a leading dot starts a name (".profile"), not an extension.
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Covers both no dot (-1) and a dot at the start (0).
    if (dot < 1)
        return {};
    // The limit is in bytes and includes the dot, so an extension in a non-Latin script reaches it
    // with fewer characters.
    const QString extension = name.mid(dot);
    return utf8Size(extension) <= kMaxExtensionBytes ? extension : QString();
}

} // namespace

QString fitAttachmentName(const QString &base, const QString &tail)
{
    // What is left for the base: a tail of " (2).pdf" takes 8 bytes, leaving 247 of the 255.
    const qsizetype budget = kMaxAttachmentNameBytes - utf8Size(tail);
    // The tail alone is over the limit, so both are joined and cut as one text. The second call
    // has an empty tail and the full budget, so it cannot come back here.
    if (budget < 0)
        return fitAttachmentName(base + tail, QString());
    if (utf8Size(base) <= budget)
        return base + tail;
    QString kept;
    qsizetype used = 0;
    bool full = false;
    forEachCodePoint(base, [&](char32_t c, int) {
        // Once one character does not fit, the rest are refused too. Otherwise, with one byte
        // left, "é" would be skipped and a following "a" kept, leaving a gap in the middle of the
        // name.
        if (full || used + utf8Size(c) > budget) {
            full = true;
            return;
        }
        used += utf8Size(c);
        kept.append(QString::fromUcs4(&c, 1));
    });
    return kept + tail;
}

QString cleanAttachmentName(const QString &name)
{
    // Filtering comes first because dropping an invisible character can expose spaces or dots at
    // either end, which the two trims must still see.
    QString clean = withoutTrailingDotsAndSpaces(withoutLeadingSpaces(filtered(name)));
    if (clean.isEmpty())
        return kDefaultAttachmentName;
    // Guarded before the cut so that the added "_" is counted in the length limit.
    clean = guardedDevice(clean);
    const QString extension = extensionOf(clean);
    // The extension is passed as the tail, so the cut falls on the stem: 300 letters "a" and
    // ".pdf" become 251 letters and ".pdf". An extension too long for extensionOf comes back empty
    // and is cut with the rest.
    clean = fitAttachmentName(clean.chopped(extension.size()), extension);
    // A cut may leave dots or spaces at the end, or a bare device name ("con" then spaces).
    clean = withoutTrailingDotsAndSpaces(clean);
    if (clean.isEmpty())
        return kDefaultAttachmentName;
    return guardedDevice(clean);
}

QString shortenedAttachmentName(const QString &cleanName, int maxChars)
{
    // Lengths here are UTF-16 units, not bytes, so an emoji outside the basic plane counts as two.
    if (cleanName.size() <= maxChars)
        return cleanName;
    const qsizetype dot = cleanName.lastIndexOf(QLatin1Char('.'));
    // An extension longer than a third of the room is not specially kept, and the ending is then
    // at most 4 units. With maxChars 24, ".pdf" (4 of at most 8) qualifies.
    const qsizetype extension = dot >= 1 && cleanName.size() - dot <= maxChars / 3 ? cleanName.size() - dot : 0;
    // The ending keeps a few characters before the extension, the beginning the rest.
    qsizetype tail = std::min<qsizetype>(extension + 4, maxChars / 2);
    // One unit is set aside for the "…". With maxChars 24 and ".pdf" the tail is 8 and the head
    // 15, and 15 + 1 + 8 = 24.
    qsizetype head = std::max<qsizetype>(maxChars - 1 - tail, 1);
    // Never between the halves of a surrogate pair.
    if (cleanName.at(head).isLowSurrogate())
        --head;
    qsizetype from = cleanName.size() - tail;
    // Stepping back takes in the whole pair, so the result may be one unit longer than maxChars.
    if (cleanName.at(from).isLowSurrogate())
        --from;
    return cleanName.left(head) + QChar(0x2026) + cleanName.mid(from);
}

// Settled at compile time; a platform that is neither Windows nor macOS counts as freedesktop.
DesktopSystem currentDesktopSystem()
{
#if defined(Q_OS_WIN)
    return DesktopSystem::windows;
#elif defined(Q_OS_MACOS)
    return DesktopSystem::macos;
#else
    return DesktopSystem::freedesktop;
#endif
}

bool mayRunPrograms(const QString &cleanName, DesktopSystem system)
{
    // Run by a double click on every desktop (Java, Wine, office suites with macros).
    static const QSet<QString> everywhere{
        QStringLiteral("exe"),  QStringLiteral("com"),  QStringLiteral("scr"),  QStringLiteral("bat"),
        QStringLiteral("cmd"),  QStringLiteral("ps1"),  QStringLiteral("psm1"), QStringLiteral("vbs"),
        QStringLiteral("vbe"),  QStringLiteral("js"),   QStringLiteral("jse"),  QStringLiteral("wsf"),
        QStringLiteral("wsh"),  QStringLiteral("hta"),  QStringLiteral("msi"),  QStringLiteral("msp"),
        QStringLiteral("msix"), QStringLiteral("appx"), QStringLiteral("lnk"),  QStringLiteral("url"),
        QStringLiteral("reg"),  QStringLiteral("cpl"),  QStringLiteral("jar"),  QStringLiteral("docm"),
        QStringLiteral("xlsm"), QStringLiteral("pptm"), QStringLiteral("dotm"), QStringLiteral("xltm"),
        QStringLiteral("potm"), QStringLiteral("ppam"), QStringLiteral("sldm"), QStringLiteral("xlam"),
        QStringLiteral("ppsm")};
    // Script types such as "sh" and "py" are repeated in the macOS set because only one of the two
    // sets is consulted per call.
    static const QSet<QString> freedesktopOnly{
        QStringLiteral("sh"),       QStringLiteral("bash"), QStringLiteral("run"), QStringLiteral("desktop"),
        QStringLiteral("appimage"), QStringLiteral("py"),   QStringLiteral("pl"),  QStringLiteral("rb"),
        QStringLiteral("deb"),      QStringLiteral("rpm")};
    static const QSet<QString> macosOnly{QStringLiteral("app"),  QStringLiteral("command"),  QStringLiteral("tool"),
                                         QStringLiteral("pkg"),  QStringLiteral("mpkg"),     QStringLiteral("dmg"),
                                         QStringLiteral("scpt"), QStringLiteral("terminal"), QStringLiteral("workflow"),
                                         QStringLiteral("sh"),   QStringLiteral("py"),       QStringLiteral("pl"),
                                         QStringLiteral("rb")};
    // Only the last extension decides, so "fatura.pdf.exe" is judged as "exe". The name must
    // already be cleaned: with a trailing space, "a.exe " would be looked up as "exe " and missed.
    const qsizetype dot = cleanName.lastIndexOf(QLatin1Char('.'));
    // Unlike in extensionOf, a leading dot counts here: ".sh" is looked up as "sh".
    if (dot < 0)
        return false;
    const QString extension = cleanName.mid(dot + 1).toLower();
    if (everywhere.contains(extension))
        return true;
    switch (system) {
    case DesktopSystem::freedesktop:
        return freedesktopOnly.contains(extension);
    case DesktopSystem::macos:
        return macosOnly.contains(extension);
    // Windows has no set of its own; the shared one has already decided.
    case DesktopSystem::windows:
        return false;
    }
    return false;
}
