// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/domain/usecases/body_text.h"

#include <QRegularExpression>
#include <QStringView>

#include <algorithm>
#include <utility>

namespace {

constexpr auto kBlockOptions = QRegularExpression::CaseInsensitiveOption
    | QRegularExpression::DotMatchesEverythingOption;

// Built once: compiling these on every quote would cost more than running them.
const QRegularExpression &styleAndScript()
{
    static const QRegularExpression re(QStringLiteral(R"re(<(style|script)[^>]*>.*?</\1>)re"), kBlockOptions);
    return re;
}

// Line breaks (<br>, <br/>, <br />) and the ends of block elements, in one pass: the two kinds of
// tag never overlap, and a line feed put in for one cannot make or break the other.
const QRegularExpression &lineEnd()
{
    static const QRegularExpression re(QStringLiteral(R"re(<br\s*/?>|</(?:p|div|li|tr|h[1-6]|blockquote)>)re"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// What `<[^>]+>` removes, by hand: a "<", at least one character other than ">", then ">".
// Most of a newsletter is markup, and this pass is several times faster than the expression.
QString withoutTags(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), i);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0)
            break; // no ">" anywhere after: nothing more is a tag
        if (close == open + 1) {
            out.append(data + i, close - i); // "<>" is no tag; go on after its "<"
            i = close;
            continue;
        }
        out.append(data + i, open - i);
        i = close + 1;
    }
    out.append(data + i, size - i);
    return out;
}

// The six entities and then "&amp;", in one pass. The same as replacing them one after another:
// none of them contains another's "&", and no replacement makes text that a later one would match,
// so "&amp;lt;" still gives "&lt;".
QString withEntitiesDecoded(const QString &text)
{
    static const std::pair<QLatin1String, QChar> entities[] = {
        {QLatin1String("&nbsp;"), QLatin1Char(' ')}, {QLatin1String("&lt;"), QLatin1Char('<')},
        {QLatin1String("&gt;"), QLatin1Char('>')},   {QLatin1String("&quot;"), QLatin1Char('"')},
        {QLatin1String("&#39;"), QLatin1Char('\'')}, {QLatin1String("&apos;"), QLatin1Char('\'')},
        {QLatin1String("&amp;"), QLatin1Char('&')},
    };
    QString out;
    out.reserve(text.size());
    const QStringView view(text);
    qsizetype i = 0;
    while (i < view.size()) {
        const qsizetype amp = view.indexOf(QLatin1Char('&'), i);
        if (amp < 0)
            break;
        out.append(view.mid(i, amp - i));
        const QStringView rest = view.mid(amp);
        i = amp + 1;
        QChar decoded = QLatin1Char('&');
        for (const auto &[entity, ch] : entities) {
            if (rest.startsWith(entity)) {
                decoded = ch;
                i = amp + entity.size();
                break;
            }
        }
        out.append(decoded);
    }
    out.append(view.mid(i));
    return out;
}

QStringView withoutTrailingSpace(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.first(end);
}

} // namespace

QString trimmedEnd(const QString &text)
{
    return withoutTrailingSpace(text).toString();
}

QString htmlToText(const QString &html)
{
    QString text = html;
    text.remove(styleAndScript());
    text.replace(lineEnd(), QStringLiteral("\n"));
    text = withEntitiesDecoded(withoutTags(text));

    // Lines lose their trailing white space, runs of blank lines shrink to one, and the ends are
    // trimmed, in one pass.
    QString out;
    out.reserve(text.size());
    qsizetype lineFeeds = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const QStringView kept = withoutTrailingSpace(line);
        if (kept.isEmpty()) {
            ++lineFeeds;
            continue;
        }
        if (!out.isEmpty())
            out.append(QLatin1String("\n\n", std::min<qsizetype>(lineFeeds, 2)));
        out.append(kept);
        lineFeeds = 1;
    }
    return out.trimmed();
}

QString bodyAsText(const Message &message)
{
    if (!message.text.trimmed().isEmpty()) {
        QString text = message.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        return text;
    }
    return htmlToText(message.html);
}
