// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>

/** @brief One hue and chroma at every tone. */
class TonalPalette
{
public:
    TonalPalette(double hue, double chroma);

    [[nodiscard]] QRgb tone(double tone) const;
    [[nodiscard]] double hue() const { return m_hue; }
    [[nodiscard]] double chroma() const { return m_chroma; }

private:
    double m_hue;
    double m_chroma;
};
