// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/theme/color_scheme.h"

#include <QObject>

class PortalAppearance;

/**
 * @brief The operating system's light or dark preference, kept up to date: on Linux the desktop
 * portal's colour-scheme setting over D-Bus (the platform palette when no portal answers), on
 * Windows the AppsUseLightTheme registry value.
 */
class SystemBrightness : public QObject
{
    Q_OBJECT

public:
    explicit SystemBrightness(QObject *parent = nullptr);

    [[nodiscard]] Brightness brightness() const { return m_brightness; }

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void read();

    Brightness m_brightness = Brightness::Light;
    PortalAppearance *m_portal = nullptr;
};
