// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

/** @brief One inbox tab. */
struct MailCategory {
    /** A tab made in the settings and not yet saved has an id beginning with "new:". */
    QString id;
    QString name;
    QString icon = QStringLiteral("label");
    /** As the service stores it; none when not given or empty. */
    std::optional<QString> color;
    bool hidden = false;

    bool operator==(const MailCategory &) const = default;

    /** @brief One of the four built-in tabs. */
    [[nodiscard]] bool builtin() const;
};

/** @brief "primary", "promotions", "social", "updates" with their names and icons, in that order. */
[[nodiscard]] const QList<MailCategory> &builtinTabs();

/** @brief Counts of one tab. */
struct CategoryCount {
    qint64 total = 0;
    qint64 unseen = 0;

    bool operator==(const CategoryCount &) const = default;
};

/** @brief Tab id to counts, in the service's key order. */
using CategoryCounts = QList<std::pair<QString, CategoryCount>>;

/** @brief The counts of one tab id, or none. */
[[nodiscard]] std::optional<CategoryCount> categoryCountOf(const CategoryCounts &counts, const QString &id);

/** @brief A sender (lower case) whose mail goes to a tab. */
struct SenderRule {
    QString sender;
    QString category;

    bool operator==(const SenderRule &) const = default;
};

/** @brief The tabs in display order and the sender rules. */
struct TabsConfig {
    QList<MailCategory> tabs;
    QList<SenderRule> rules;

    bool operator==(const TabsConfig &) const = default;
};
