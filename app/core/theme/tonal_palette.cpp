// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/theme/tonal_palette.h"

#include "core/theme/hct.h"

// Keeps one hue and chroma and passes them to Hct with each requested tone.
TonalPalette::TonalPalette(double hue, double chroma)
    : m_hue(hue)
    , m_chroma(chroma)
{
}

QRgb TonalPalette::tone(double tone) const
{
    return Hct::toRgb(m_hue, m_chroma, tone);
}
