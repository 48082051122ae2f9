// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/domain/usecases/body_text.h"

#include <QRegularExpression>

namespace {

constexpr auto kBlockOptions = QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;
constexpr auto kTagOptions = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

// Built once: compiling these on every quote would cost more than running them.
const QRegularExpression &styleAndScript()
{
    static const QRegularExpression re(QStringLiteral(R"re(<(style|script)[^>]*>.*?</\1>)re"), kBlockOptions);
    return re;
}

const QRegularExpression &lineBreak()
{
    static const QRegularExpression re(QStringLiteral(R"re(<br\s*/?>)re"), kTagOptions);
    return re;
}

const QRegularExpression &blockEnd()
{
    static const QRegularExpression re(QStringLiteral(R"re(</(p|div|li|tr|h[1-6]|blockquote)>)re"), kTagOptions);
    return re;
}

const QRegularExpression &anyTag()
{
    static const QRegularExpression re(QStringLiteral(R"re(<[^>]+>)re"));
    return re;
}

const QRegularExpression &blankRun()
{
    static const QRegularExpression re(QStringLiteral(R"re(\n{3,})re"));
    return re;
}

} // namespace

QString trimmedEnd(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.first(end);
}

QString htmlToText(const QString &html)
{
    QString text = html;
    text.remove(styleAndScript());
    text.replace(lineBreak(), QStringLiteral("\n"));
    text.replace(blockEnd(), QStringLiteral("\n"));
    text.remove(anyTag());
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // Last, so that "&amp;lt;" stays "&lt;": an entity escaped twice is decoded once.
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));

    const QStringList lines = text.split(QLatin1Char('\n'));
    QString joined;
    joined.reserve(text.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            joined += QLatin1Char('\n');
        joined += trimmedEnd(lines.at(i));
    }
    joined.replace(blankRun(), QStringLiteral("\n\n"));
    return joined.trimmed();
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
