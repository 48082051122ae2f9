// SPDX-License-Identifier: GPL-3.0-or-later
// A received attachment's name, as shown and as saved.
#include "features/mail/domain/entities/attachment_name.h"

#include <cstdlib>

namespace {

// Takes a whole code point, so a surrogate reaching it is an unpaired one and counts as forbidden.
bool forbidden(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        // The range check must come before the cast, which keeps only the low 16 bits: U+1002F, a
        // letter, would otherwise be taken for '/'.
        return c <= 0xFFFF && QStringView(u"/\\:*?\"<>|").contains(QChar(static_cast<char16_t>(c)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString clean = cleanAttachmentName(name);
    // The limit counts UTF-8 bytes, so "é" uses two. Ruling out an empty name here also keeps
    // back() and front() below valid.
    if (clean.isEmpty() || clean.toUtf8().size() > kMaxAttachmentNameBytes)
        std::abort();
    if (clean.back() == QLatin1Char('.') || clean.back().isSpace() || clean.front().isSpace())
        std::abort();
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const QChar c = clean.at(i);
        char32_t code = c.unicode();
        // A complete pair is judged as one character, and ++i steps over its low half.
        if (c.isHighSurrogate() && i + 1 < clean.size() && clean.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, clean.at(++i));
        if (forbidden(code))
            std::abort();
    }
    // Cleaning must be idempotent: a second pass changes nothing.
    if (cleanAttachmentName(clean) != clean)
        std::abort();
    // The numbered names the saver tries stay within the limit too.
    if (fitAttachmentName(clean, QStringLiteral(" (99).pdf")).toUtf8().size() > kMaxAttachmentNameBytes)
        std::abort();
    return 0;
}
