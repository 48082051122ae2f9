// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/compose/domain/usecases/parse_address.h"

#include <QRegularExpression>

namespace {

// Unicode white space throughout, like QString::trimmed, so a pasted non-breaking space never
// slips into an address.
constexpr auto kOptions = QRegularExpression::UseUnicodePropertiesOption;

const QRegularExpression &namedPattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(^\s*"?([^"<]*?)"?\s*<([^>]+)>\s*$)re"), kOptions);
    return re;
}

const QRegularExpression &emailPattern()
{
    static const QRegularExpression re(QStringLiteral(R"re(^[^\s@<>,;]+@[^\s@<>,;]+\.[^\s@<>,;]+$)re"), kOptions);
    return re;
}

} // namespace

std::optional<Address> parseAddress(const QString &text)
{
    const QString input = text.trimmed();
    QString name;
    QString email = input;
    const QRegularExpressionMatch named = namedPattern().match(input);
    if (named.hasMatch()) {
        name = named.captured(1).trimmed();
        email = named.captured(2).trimmed();
    }
    // A bare address did not match the named form, so `email` is still the whole trimmed input
    // here. Both forms pass this one check, which wants a dot after the @: `a@b` gives none.
    if (!emailPattern().match(email).hasMatch())
        return std::nullopt;
    return Address{name, email};
}
