// SPDX-License-Identifier: GPL-3.0-or-later
#include "message_links_functions.h"

#include "features/mail/presentation/state/message_links.h"

#include <QStringList>

namespace {

// An address without a name becomes its bare email, so the text never starts with an empty name
// before the angle brackets.
QStringList addressTexts(const QList<Address> &addresses)
{
    QStringList texts;
    for (const Address &address : addresses)
        texts.append(address.name.isEmpty() ? address.email
                                            : address.name + QStringLiteral(" <") + address.email + QLatin1Char('>'));
    return texts;
}

} // namespace

QString MessageLinksFunctions::kind(const QString &url) const
{
    switch (linkKind(url)) {
    case LinkKind::web:
        return QStringLiteral("web");
    case LinkKind::mailto:
        return QStringLiteral("mailto");
    case LinkKind::none:
        break;
    }
    // A link of no known use gives an empty text, which a QML condition treats as false.
    return {};
}

QVariant MessageLinksFunctions::mailtoDraft(const QString &url) const
{
    // The leading :: is needed: without it the call would find this method itself and recurse
    // without end.
    return QVariant::fromValue(::mailtoDraft(url));
}

QVariantMap MessageLinksFunctions::describeDraft(const QVariant &value) const
{
    // Anything that is not a draft gives an empty map, so its keys are absent rather than blank.
    if (!value.canConvert<Draft>())
        return {};
    const Draft draft = value.value<Draft>();
    return {
        {QStringLiteral("mode"), composeModeTitle(draft.mode)},
        {QStringLiteral("to"), addressTexts(draft.to)},
        {QStringLiteral("cc"), addressTexts(draft.cc)},
        {QStringLiteral("subject"), draft.subject},
        {QStringLiteral("text"), draft.text},
    };
}
