#pragma once

#include "tools/synth/Instrument.h"

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

enum class ClipCategory { Music, Effect };

// One parsed .score file, with every pattern and repeat expanded into timed notes.
struct Score {
    struct Note {
        int instrument = 0; // index into instruments
        double startBeat = 0.0;
        double lengthBeats = 0.0; // key held for this long
        int midi = 69;
        double velocity = 1.0; // includes the track volume
        int line = 0;
    };
    struct Reverb {
        double mix = 0.0; // 0 = off
        double room = 0.5;
        double damp = 0.5;
    };
    struct Echo {
        double beats = 0.0; // 0 = off
        double feedback = 0.3;
        double mix = 0.2;
    };

    std::string name;
    ClipCategory category = ClipCategory::Effect;
    int sampleRate = 44100;
    double tempo = 120.0;
    double loopBeats = 0.0; // > 0: the clip is exactly this long and wraps seamlessly
    double tail = 0.05;     // seconds kept after the last release (one-shot clips)
    std::uint32_t seed = 1;
    Reverb reverb;
    Echo echo;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;
};

} // namespace synth
