// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusVariant>
#include <QObject>

#include <optional>

/**
 * @brief The freedesktop portal's colour-scheme setting (org.freedesktop.appearance): read once
 * and followed through SettingChanged. Not built on Windows.
 */
class PortalAppearance : public QObject
{
    Q_OBJECT

public:
    explicit PortalAppearance(QObject *parent = nullptr);

    /** @brief True for "prefer dark", false for "prefer light" or no preference; none until the portal answered. */
    [[nodiscard]] std::optional<bool> prefersDark() const { return m_prefersDark; }

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void apply(const QVariant &value);

    std::optional<bool> m_prefersDark;
};
