// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What each chart shows, in words, for a pupil who cannot see the projection: the curves drawn,
// which way they travel and with what settings, whether they move, and for the sum of the two
// waves whether it stands still between fixed nodes or beats. A stopped chart keeps the curves of
// its last tick, so it is described by the settings they were drawn with, and settings changed
// since are named as waiting for the next start. Every text is for a voice: units in words.
#include <QString>

#include <optional>

namespace kymalo {

// The single wave's settings, as the bars give them.
struct SingleWaveSettings {
    int amplitude = 0;
    int waveLength = 0;
    int speed = 0;

    bool operator==(const SingleWaveSettings& other) const
    {
        return amplitude == other.amplitude && waveLength == other.waveLength
            && speed == other.speed;
    }
    bool operator!=(const SingleWaveSettings& other) const { return !(*this == other); }
};

// drawn: the settings of the last tick, none before the first one; extent: how far the chart's
// vertical axis reaches on either side of 0.
QString singleWaveDescription(const std::optional<SingleWaveSettings>& drawn,
                              const SingleWaveSettings& set, bool running, int extent);
// drawnElongation: where the last tick left the point, which a stopped strip still shows.
QString sourcePointDescription(const std::optional<SingleWaveSettings>& drawn,
                               const SingleWaveSettings& set, bool running, double drawnElongation);

// Which of the two-wave page's curves are drawn, by their boxes.
struct ShownCurves {
    bool right = true;
    bool left = true;
    bool sum = true;
};

// drawnLeftWaveLength: the green wave's wavelength at the last tick, none before the first one.
QString twoWaveDescription(std::optional<int> drawnLeftWaveLength, int leftWaveLength,
                           const ShownCurves& shown, bool running, int extent);

// What a running chart comes to show of another kind when a bar moves, said with the bar's new
// value: the wave goes flat or comes back; the sum becomes a standing wave or stops being one, or
// its beats change length. Empty when what is shown stays of the same kind.
QString singleWaveChange(const SingleWaveSettings& before, const SingleWaveSettings& after);
QString twoWaveChange(int leftWaveLengthBefore, int leftWaveLengthAfter);

}  // namespace kymalo
