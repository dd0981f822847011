/*
 * Renders every note of a score by itself and adds it into one buffer of doubles. A looped score
 * is then folded onto its loop length, while a one-shot gets a tail. Echo and reverb run over the
 * whole mix, one-shots are faded out, and the level is normalised before rounding to 16 bits.
 * Oscillators, filters and delay lines carry state from sample to sample, so samples must be
 * processed in order.
 */
#include "tools/synth/Renderer.h"

#include "tools/synth/DspMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace synth {
namespace {

using dsp::Exp;
using dsp::Exp2;
using dsp::Sin2Pi;

// Rounds to the nearest sample. Very short times give 0, for instance 0.00001 s at 44100 Hz, so
// callers that need a length raise the result to at least 1.
std::int64_t ToSamples(double seconds, int rate) {
    return static_cast<std::int64_t>(std::floor(seconds * static_cast<double>(rate) + 0.5));
}

// The result is never negative, even for negative input: -0.25 gives 0.75.
double Frac(double x) {
    return x - std::floor(x);
}

// Smooths the steps of saw and square waves to keep aliasing down.
double PolyBlep(double t, double dt) {
    // Here t is the phase in [0, 1) and dt the phase step per sample. The correction climbs from 0
    // to 1 in the last step before the wrap, then from -1 back to 0 in the first step after it. A
    // saw at phase 0 thus gives -1 - (-1) = 0, the middle of its jump.
    if (dt <= 0.0) {
        return 0.0;
    }
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

struct Noise {
    std::uint32_t state;
    // The xorshift in Next would stay at 0 forever from a zero state, so a zero seed is replaced.
    // The eight discarded steps mix the seed before its first use.
    explicit Noise(std::uint32_t seed) : state(seed == 0 ? 0x9E3779B9u : seed) {
        for (int i = 0; i < 8; ++i) {
            Next();
        }
    }
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to the range from -1 up to, but not including, 1.
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// Topology-preserving state-variable filter.
class Svf {
public:
    // Only the coefficients change, not the filter's memory, so the cutoff can move on each sample
    // without restarting the filter. q must not be 0.
    void Set(double cutoff, double q, int rate) {
        const double nyquistSafe = 0.45 * static_cast<double>(rate);
        // The upper bound, 19845 Hz at a rate of 44100, keeps the tangent argument below 0.5,
        // where it would blow up.
        const double fc = std::clamp(cutoff, 10.0, nyquistSafe);
        const double g = dsp::TanPi(fc / static_cast<double>(rate));
        m_k = 1.0 / q;
        m_a1 = 1.0 / (1.0 + g * (g + m_k));
        m_a2 = g * m_a1;
        m_a3 = g * m_a2;
    }
    // Returns {low, high}.
    void Process(double in, double& low, double& high) {
        // m_ic1 and m_ic2 are the memories of the two integrators. v1 is the band-pass and v2 the
        // low-pass output; the high-pass is what remains of the input. Both memories must be
        // updated once per sample, after v1 and v2 are known.
        const double v3 = in - m_ic2;
        const double v1 = m_a1 * m_ic1 + m_a2 * v3;
        const double v2 = m_ic2 + m_a2 * m_ic1 + m_a3 * v3;
        m_ic1 = 2.0 * v1 - m_ic1;
        m_ic2 = 2.0 * v2 - m_ic2;
        low = v2;
        high = in - m_k * v1 - v2;
    }

private:
    double m_k = 1.0, m_a1 = 0.0, m_a2 = 0.0, m_a3 = 0.0;
    double m_ic1 = 0.0, m_ic2 = 0.0;
};

// Expects phase in [0, 1). Noise ignores it and draws a new random value on each call, so the
// number of calls affects the sequence.
double Wave(Waveform wave, double phase, double dt, double duty, Noise& noise) {
    switch (wave) {
    case Waveform::Sine:
        return Sin2Pi(phase);
    case Waveform::Triangle:
        if (phase < 0.25) {
            return 4.0 * phase;
        }
        if (phase < 0.75) {
            return 2.0 - 4.0 * phase;
        }
        return 4.0 * phase - 4.0;
    case Waveform::Saw:
        return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
    case Waveform::Square: {
        double v = phase < duty ? 1.0 : -1.0;
        // The square rises at phase 0 and falls at duty. The second correction shifts the phase so
        // that the falling edge sits at the wrap, where PolyBlep works.
        v += PolyBlep(phase, dt);
        v -= PolyBlep(Frac(phase - duty + 1.0), dt);
        // With duty 0.25 the mean is 0.25 - 0.75 = -0.5, and that is what gets subtracted.
        return v - (2.0 * duty - 1.0); // no DC for uneven duty
    }
    case Waveform::Noise:
        return noise.Next();
    }
    return 0.0;
}

// Renders one note into `out` starting at `offset` (out is grown as needed).
void RenderNote(const Score& score, const Score::Note& note, std::uint32_t noteIndex,
                std::vector<double>& out) {
    // The index is not checked here; it must refer to an existing instrument.
    const Instrument& inst = score.instruments[static_cast<std::size_t>(note.instrument)];
    const int rate = score.sampleRate;
    const double secondsPerBeat = 60.0 / score.tempo;
    const std::int64_t offset = ToSamples(note.startBeat * secondsPerBeat, rate);
    // At least one held sample sets the level that the release starts from, and at least one
    // release sample keeps its length from being a zero divisor.
    const std::int64_t hold = std::max<std::int64_t>(1, ToSamples(note.lengthBeats * secondsPerBeat, rate));
    const std::int64_t release = std::max<std::int64_t>(1, ToSamples(inst.release, rate));
    const std::int64_t total = hold + release;
    if (static_cast<std::int64_t>(out.size()) < offset + total) {
        out.resize(static_cast<std::size_t>(offset + total), 0.0);
    }

    const double invRate = 1.0 / static_cast<double>(rate);
    // Note 69 is 440 Hz; note 81 is twelve semitones higher, 880 Hz.
    const double baseFreq = 440.0 * Exp2(static_cast<double>(note.midi - 69) / 12.0);
    const double detuneRatio = Exp2(inst.detuneCents / 1200.0);
    const double gain = note.velocity * inst.volume;
    // Seeded from the score and the note's position, so notes get their own noise yet repeat it on
    // every render.
    Noise noise(score.seed * 2654435761u + noteIndex * 40503u + 1u);

    Svf lowpass;
    Svf highpass;
    const bool useLowpass = inst.lowpass > 0.0;
    const bool useHighpass = inst.highpass > 0.0;
    if (useLowpass) {
        lowpass.Set(inst.lowpass, inst.q, rate);
    }
    if (useHighpass) {
        highpass.Set(inst.highpass, inst.q, rate);
    }

    double phase = 0.0;
    double phase2 = 0.0;
    double modPhase = 0.0;
    double level = 0.0; // envelope level where the key was let go
    const double releaseSeconds = static_cast<double>(release) * invRate;
    for (std::int64_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) * invRate;

        double env = 0.0;
        if (i < hold) {
            // With a zero attack this is false from the first sample, so nothing is divided by 0.
            if (t < inst.attack) {
                env = t / inst.attack;
            } else if (inst.decay > 0.0) {
                // By the end of the decay time e^-5, about 0.7%, of the way to sustain is left.
                // With sustain 0.5 the envelope is then about 0.503.
                env = inst.sustain + (1.0 - inst.sustain) * Exp(-5.0 * (t - inst.attack) / inst.decay);
            } else {
                env = inst.sustain;
            }
            // Tracked throughout the hold, so a note let go during its attack or decay releases
            // from where it was, without a jump.
            level = env;
        } else {
            const double tr = static_cast<double>(i - hold) * invRate;
            // The linear factor brings the exponential down to zero at the end of the release.
            // Halfway through, about 4% of the level remains.
            env = level * Exp(-5.0 * tr / releaseSeconds) * (1.0 - tr / releaseSeconds);
        }

        double semis = 0.0;
        if (inst.sweepTime > 0.0 && t < inst.sweepTime) {
            // A sweep of -12 starts an octave low, is 6 semitones low halfway, and ends on the
            // note.
            semis += inst.sweepSemitones * (1.0 - t / inst.sweepTime);
        }
        if (inst.vibratoDepth > 0.0) {
            const double fade = inst.vibratoDelay > 0.0 ? std::min(1.0, t / inst.vibratoDelay) : 1.0;
            semis += inst.vibratoDepth * fade * Sin2Pi(inst.vibratoRate * t);
        }
        const double freq = semis != 0.0 ? baseFreq * Exp2(semis / 12.0) : baseFreq;
        // Half a cycle per sample is the highest frequency the rate can hold.
        const double dt = std::min(0.5, freq * invRate);

        double pm = 0.0;
        if (inst.fmRatio > 0.0) {
            const double index = inst.fmDecay > 0.0 ? inst.fmIndex * Exp(-t / inst.fmDecay) : inst.fmIndex;
            // The index is in radians and the phase in cycles, hence the division. The modulator
            // steps at a multiple of dt, so it follows sweeps and vibrato.
            pm = index * Sin2Pi(modPhase) / (2.0 * dsp::kPi);
            modPhase = Frac(modPhase + inst.fmRatio * dt);
        }

        double v = Wave(inst.wave, Frac(phase + pm), dt, inst.duty, noise);
        phase = Frac(phase + dt);
        if (inst.detuneCents != 0.0) {
            const double dt2 = std::min(0.5, dt * detuneRatio);
            // Averaging the two oscillators keeps their sum within the range of one.
            v = 0.5 * (v + Wave(inst.wave, Frac(phase2 + pm), dt2, inst.duty, noise));
            phase2 = Frac(phase2 + dt2);
        }

        if (useLowpass) {
            if (inst.filterEnv > 0.0) {
                lowpass.Set(inst.lowpass + inst.filterEnv * env, inst.q, rate);
            }
            double low = 0.0, high = 0.0;
            lowpass.Process(v, low, high);
            v = low;
        }
        if (useHighpass) {
            double low = 0.0, high = 0.0;
            highpass.Process(v, low, high);
            v = high;
        }
        // Adds rather than assigns, because notes may overlap. The envelope comes after the
        // filters, so it silences their ringing too.
        out[static_cast<std::size_t>(offset + i)] += v * env * gain;
    }
}

class Echo {
public:
    Echo(std::size_t delay, double feedback) : m_line(delay, 0.0), m_feedback(feedback) {}
    // Returns the delayed signal; feeds `in` into the line.
    double Process(double in) {
        // Reads the old value before overwriting it, which makes the delay exactly the length of
        // the line. The length must not be 0, and the feedback must stay below 1 for the echoes to
        // die away.
        const double out = m_line[m_pos];
        m_line[m_pos] = in + out * m_feedback;
        m_pos = (m_pos + 1) % m_line.size();
        return out;
    }

private:
    std::vector<double> m_line;
    std::size_t m_pos = 0;
    double m_feedback;
};

// A small Schroeder reverb: parallel damped combs into series allpasses.
class Reverb {
public:
    Reverb(int rate, double room, double damp) {
        const double scale = static_cast<double>(rate) / 44100.0;
        // Lengths are in samples at 44100 Hz and scaled to the actual rate: 1116 becomes 558 at
        // 22050. Their differences keep the repeats of the combs from falling together.
        for (int len : {1116, 1188, 1277, 1356, 1422, 1491}) {
            m_combs.push_back(Comb{std::vector<double>(Scaled(len, scale), 0.0), 0, 0.0});
        }
        for (int len : {556, 441, 341, 225}) {
            m_allpasses.push_back(Allpass{std::vector<double>(Scaled(len, scale), 0.0), 0});
        }
        // A room of 0 to 1 gives a feedback of 0.7 to 0.98. At 1 or more the tail would no longer
        // decay.
        m_feedback = 0.7 + 0.28 * room;
        m_damp = 0.4 * damp;
    }
    double Process(double in) {
        const double input = in * 0.015;
        double wet = 0.0;
        for (Comb& c : m_combs) {
            const double out = c.line[c.pos];
            // A one-pole low-pass inside the feedback loop, so high frequencies fade faster than
            // low ones as damp grows.
            c.store = out * (1.0 - m_damp) + c.store * m_damp;
            c.line[c.pos] = input + c.store * m_feedback;
            c.pos = (c.pos + 1) % c.line.size();
            wet += out;
        }
        // Each allpass takes the output of the one before, spreading the echoes more densely.
        for (Allpass& a : m_allpasses) {
            const double buffered = a.line[a.pos];
            a.line[a.pos] = wet + buffered * 0.5;
            a.pos = (a.pos + 1) % a.line.size();
            wet = buffered - wet;
        }
        return wet * 3.0;
    }

private:
    struct Comb {
        std::vector<double> line;
        std::size_t pos;
        double store;
    };
    struct Allpass {
        std::vector<double> line;
        std::size_t pos;
    };
    static std::size_t Scaled(int len, double scale) {
        // At least 1, since the position wraps modulo the length.
        return static_cast<std::size_t>(std::max(1.0, std::floor(static_cast<double>(len) * scale + 0.5)));
    }
    std::vector<Comb> m_combs;
    std::vector<Allpass> m_allpasses;
    double m_feedback = 0.8;
    double m_damp = 0.2;
};

// Runs the send effects. A loop goes through twice and keeps the second pass, so the effect
// tails that ring past the end are already sounding at the start and the seam is smooth.
void ApplyEffects(const Score& score, std::vector<double>& mix, bool looped) {
    // The effect objects are created outside the pass loop and keep their contents, which is what
    // carries the tails into the second pass. Both passes read the untouched mix and overwrite
    // out.
    const int passes = looped ? 2 : 1;
    if (score.echo.beats > 0.0) {
        const auto delay = static_cast<std::size_t>(
            std::max<std::int64_t>(1, ToSamples(score.echo.beats * 60.0 / score.tempo, score.sampleRate)));
        Echo echo(delay, score.echo.feedback);
        std::vector<double> out(mix.size(), 0.0);
        for (int pass = 0; pass < passes; ++pass) {
            for (std::size_t i = 0; i < mix.size(); ++i) {
                out[i] = mix[i] + score.echo.mix * echo.Process(mix[i]);
            }
        }
        // The reverb below therefore gets the echoed signal as its input.
        mix.swap(out);
    }
    if (score.reverb.mix > 0.0) {
        Reverb reverb(score.sampleRate, score.reverb.room, score.reverb.damp);
        std::vector<double> out(mix.size(), 0.0);
        for (int pass = 0; pass < passes; ++pass) {
            for (std::size_t i = 0; i < mix.size(); ++i) {
                out[i] = mix[i] + score.reverb.mix * reverb.Process(mix[i]);
            }
        }
        mix.swap(out);
    }
}

double Rms(const std::vector<double>& x) {
    double sum = 0.0;
    for (double v : x) {
        sum += v * v;
    }
    return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

double Peak(const std::vector<double>& x) {
    double peak = 0.0;
    for (double v : x) {
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

// Transparent below the knee, bends smoothly towards the limit above it; never reaches it.
double SoftLimit(double v, double knee, double limit) {
    const double a = std::fabs(v);
    if (a <= knee) {
        return v;
    }
    const double span = limit - knee;
    // The curve leaves the knee with slope 1, so there is no kink. With a knee of 0.631 and a
    // limit of 0.891, an input of 0.891 comes out near 0.829.
    const double out = knee + span * dsp::Tanh((a - knee) / span);
    return v < 0.0 ? -out : out;
}

} // namespace

std::vector<double> Renderer::Mix(const Score& score) {
    const bool looped = score.loopBeats > 0.0;
    std::vector<double> raw;
    std::uint32_t index = 0;
    for (const Score::Note& note : score.notes) {
        // The index feeds the noise seed, so reordering notes changes how noise instruments sound.
        RenderNote(score, note, index++, raw);
    }
    std::vector<double> mix;
    if (looped) {
        const auto length = static_cast<std::size_t>(
            std::max<std::int64_t>(1, ToSamples(score.loopBeats * 60.0 / score.tempo, score.sampleRate)));
        mix.assign(length, 0.0);
        // Whatever rings past the loop end sounds again from the start.
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // With a loop of 4 samples, raw sample 5 is added to sample 1.
            mix[i % length] += raw[i];
        }
    } else {
        mix = std::move(raw);
        mix.resize(mix.size() + static_cast<std::size_t>(ToSamples(score.tail, score.sampleRate)), 0.0);
    }
    ApplyEffects(score, mix, looped);
    if (!looped) {
        // The tail cuts off effect ringing; fade it so the cut is not a click.
        const auto fade = std::min<std::size_t>(mix.size(), static_cast<std::size_t>(std::max<std::int64_t>(
                                                                1, ToSamples(0.02, score.sampleRate))));
        for (std::size_t i = 0; i < fade; ++i) {
            // i counts back from the end: the last sample is multiplied by 0 and earlier ones by
            // growing factors. Loops skip this, as a fade would break their seam.
            mix[mix.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
        }
    }
    return mix;
}

void Renderer::Normalise(std::vector<double>& mix, ClipCategory category, Clip& info) {
    const double target = dsp::DbToGain(category == ClipCategory::Music ? kMusicRmsDb : kEffectRmsDb);
    const double limit = dsp::DbToGain(kPeakLimitDb);
    const double knee = dsp::DbToGain(kPeakLimitDb - 3.0);
    // How far peaks may be driven past the limit before we give up loudness instead.
    const double maxDrive = limit * dsp::DbToGain(4.0);

    const double rms = Rms(mix);
    const double peak = Peak(mix);
    // Silence has no level to scale from, so the mix is left unchanged.
    if (!(rms > 0.0) || !(peak > 0.0)) {
        info.gainDb = 0.0;
        return;
    }
    double gain = target / rms;
    std::vector<double> out(mix.size(), 0.0);
    // Limiting lowers the RMS, so each round measures the limited result and raises the gain by
    // what is missing. Each round starts again from the unlimited mix, so limiting never piles up.
    for (int iteration = 0; iteration < 4; ++iteration) {
        info.underTarget = false;
        if (peak * gain > maxDrive) {
            // With RMS 0.02 and peak 0.5, a target of 0.1 asks for a gain of 5. The peak would
            // reach 2.5, so the gain is cut to about 2.83 and the clip stays quieter than the
            // target.
            gain = maxDrive / peak;
            info.underTarget = true;
        }
        for (std::size_t i = 0; i < mix.size(); ++i) {
            out[i] = SoftLimit(mix[i] * gain, knee, limit);
        }
        const double got = Rms(out);
        if (info.underTarget || got <= 0.0) {
            break;
        }
        gain *= target / got;
    }
    // The last round may have raised the gain after its check, so the cap is applied once more
    // before the final pass.
    if (peak * gain > maxDrive) {
        gain = maxDrive / peak;
        info.underTarget = true;
    }
    for (std::size_t i = 0; i < mix.size(); ++i) {
        out[i] = SoftLimit(mix[i] * gain, knee, limit);
    }
    // True as soon as the scaled peak passes the knee, where the curve starts to bend, even if it
    // is below the limit.
    info.limited = peak * gain > knee;
    info.gainDb = dsp::GainToDb(gain);
    mix.swap(out);
}

Clip Renderer::Render(const Score& score) {
    Clip clip;
    clip.name = score.name;
    clip.sampleRate = score.sampleRate;
    clip.looped = score.loopBeats > 0.0;
    std::vector<double> mix = Mix(score);
    // Also fills in the gain and the two level flags of the clip.
    Normalise(mix, score.category, clip);
    clip.samples.reserve(mix.size());
    for (double v : mix) {
        // Rounds to nearest on a symmetric scale, so -32768 is not produced; 0.5 becomes 16384.
        const double scaled = std::clamp(std::floor(v * 32767.0 + 0.5), -32767.0, 32767.0);
        clip.samples.push_back(static_cast<std::int16_t>(scaled));
    }
    return clip;
}

} // namespace synth
