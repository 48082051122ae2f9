// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/accounts/presentation/state/notify_texts.h"

#include <QStringList>

// Turns notification settings into Portuguese display text: day names, a summary line and the
// reason a schedule is invalid. notifySummary uses daysText for the days, and daysText shortens
// the names from weekDayName. Days are numbered from 0 for Sunday throughout.
QString weekDayName(int day)
{
    static const QStringList names{QStringLiteral("domingo"), QStringLiteral("segunda"), QStringLiteral("terça"),
                                   QStringLiteral("quarta"),  QStringLiteral("quinta"),  QStringLiteral("sexta"),
                                   QStringLiteral("sábado")};
    return day >= 0 && day < names.size() ? names.at(day) : QString();
}

QString weekDayLetter(int day)
{
    static const QString letters = QStringLiteral("DSTQQSS");
    return day >= 0 && day < letters.size() ? QString(letters.at(day)) : QString();
}

QString daysText(const std::set<int> &days)
{
    // A std::set iterates in ascending order without duplicates, so this list is sorted and
    // distinct; the comparisons below depend on that.
    QList<int> valid;
    for (int d : days) {
        if (d >= 0 && d <= 6)
            valid.append(d);
    }
    if (valid.size() == 7)
        return QStringLiteral("Todos os dias");
    // Five distinct sorted days that start at 1 and end at 5 can only be 1 to 5, so the middle
    // ones need no check.
    if (valid.size() == 5 && valid.first() == 1 && valid.last() == 5)
        return QStringLiteral("Seg a sex");
    if (valid == QList<int>{0, 6})
        return QStringLiteral("Fins de semana");
    QStringList names;
    for (int d : valid)
        names.append(weekDayName(d).left(3));
    return names.join(QStringLiteral(", "));
}

QString notifySummary(const NotifySettings &settings)
{
    QString text;
    switch (settings.mode) {
    // Returns before the suffixes below, so tab and sound choices do not show while notifications
    // are off.
    case NotifyMode::off:
        return QStringLiteral("Desligadas");
    case NotifyMode::schedule:
        text = daysText(settings.days) + QStringLiteral(", ") + notifyTimeText(settings.start) + QStringLiteral("–")
            + notifyTimeText(settings.end);
        break;
    case NotifyMode::always:
        text = QStringLiteral("Sempre");
        break;
    }
    text += settings.primaryOnly ? QStringLiteral(" · só Principal") : QStringLiteral(" · todas as abas");
    if (settings.silent)
        text += QStringLiteral(" · sem som");
    return text;
}

QString notifyInvalidText(const NotifySettings &settings)
{
    if (settings.mode != NotifyMode::schedule)
        return QString();
    if (settings.days.empty())
        return QStringLiteral("Escolha pelo menos um dia.");
    // Only equality is rejected: a start later than the end counts as valid.
    if (settings.start == settings.end)
        return QStringLiteral("O início e o fim não podem ser iguais.");
    return QString();
}
