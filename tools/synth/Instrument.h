#pragma once

#include <string>

namespace synth {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

// How one voice sounds. Times are in seconds, frequencies in Hz, pitch offsets in semitones.
struct Instrument {
    std::string name;
    Waveform wave = Waveform::Sine;
    double duty = 0.5; // square only
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 1.0; // level 0..1
    double release = 0.05;
    double lowpass = 0.0;   // 0 = off
    double highpass = 0.0;  // 0 = off
    double q = 0.707;       // filter resonance
    double filterEnv = 0.0; // Hz added to the lowpass cutoff at full envelope
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;
    double vibratoDelay = 0.0;
    double sweepSemitones = 0.0; // start this far off the note and glide onto it
    double sweepTime = 0.0;
    double fmRatio = 0.0; // 0 = off
    double fmIndex = 0.0;
    double fmDecay = 0.0;     // 0 = index stays constant
    double detuneCents = 0.0; // 0 = single oscillator
    double volume = 1.0;
};

} // namespace synth
