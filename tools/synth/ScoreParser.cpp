/*
 * Turns score text into a Score in a single forward pass. The text is first cut into numbered
 * lines of words, and a parser then walks them with one shared cursor, handing each top-level line
 * to a handler that may itself consume lines up to its matching 'end'. Patterns and repeats are
 * flattened as they are read, into blocks of events timed from the block's own start, and a track
 * turns such a block into notes with absolute beats. Names are looked up at the moment they are
 * used, so instruments and patterns have to be defined above the lines that refer to them. Bad
 * input is reported by throwing ScoreError, and no partial score is returned.
 */
#include "tools/synth/ScoreParser.h"

#include "tools/synth/ScoreError.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace synth {
namespace {

// A non-blank source line. The words are owned copies, so they stay valid after the input text is
// gone.
struct Line {
    int number = 0;
    std::vector<std::string> words;
};

// A note relative to the start of its block.
struct Event {
    // Counted from the start of the enclosing block; Append shifts it when the block is placed
    // inside another one.
    double beat = 0.0;
    double length = 0.0;
    int midi = 0;
    double velocity = 1.0;
    // Source line of the note token, carried through patterns and repeats so that a late error can
    // still point at it.
    int line = 0;
};

// A flattened run of events. The length is stored separately because it can't be derived from the
// events: rests add to it without leaving an event, so a trailing rest still delays whatever
// follows.
struct Block {
    std::vector<Event> events;
    double length = 0.0;
};

// Blank lines are dropped from the result but still counted, so the numbers match what an editor
// shows. Splitting on '\n' while treating '\r' as a blank makes files with CRLF line ends read the
// same as those with LF.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    std::size_t pos = 0;
    // The <= lets the text after the last '\n' count as a line even when it is empty. The loop
    // stops because pos ends up at size + 1 after that line.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++number;
        std::string_view raw = text.substr(pos, end - pos);
        if (const auto hash = raw.find('#'); hash != std::string_view::npos) {
            raw = raw.substr(0, hash);
        }
        Line line{number, {}};
        std::size_t i = 0;
        while (i < raw.size()) {
            while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\r')) {
                ++i;
            }
            std::size_t j = i;
            while (j < raw.size() && raw[j] != ' ' && raw[j] != '\t' && raw[j] != '\r') {
                ++j;
            }
            // Trailing blanks leave i and j both at the end of the line, which must not add an
            // empty word.
            if (j > i) {
                line.words.emplace_back(raw.substr(i, j - i));
            }
            i = j;
        }
        if (!line.words.empty()) {
            lines.push_back(std::move(line));
        }
        pos = end + 1;
    }
    return lines;
}

// Accepts the text only if it is a number from start to end: "12x" stops from_chars at the x, so
// ptr differs from last and the value is refused. A number too large for a double is refused as
// well, through ec.
double ParseNumber(std::string_view text, int line, std::string_view what) {
    double value = 0.0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars doesn't accept a leading plus sign, so it is stepped over to allow values such as
    // "+12".
    if (!text.empty() && text.front() == '+') {
        ++first;
    }
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last) {
        throw ScoreError(line, std::string(what) + ": '" + std::string(text) + "' is not a number");
    }
    return value;
}

double ParseInRange(std::string_view text, int line, std::string_view what, double lo, double hi) {
    const double value = ParseNumber(text, line, what);
    // Written as a negated test so that NaN, which from_chars can produce from the text "nan",
    // fails it too. Both ends of the range are allowed.
    if (!(value >= lo && value <= hi)) {
        std::ostringstream msg;
        msg << what << " must be between " << lo << " and " << hi << ", got " << text;
        throw ScoreError(line, msg.str());
    }
    return value;
}

// "1", "0.5", "1/3"
double ParseBeats(std::string_view text, int line) {
    // A fraction is divided here, so "3/4" gives 0.75. The result, not its two parts, is then held
    // to the range, so "0/4" is refused for being 0.
    double value = 0.0;
    if (const auto slash = text.find('/'); slash != std::string_view::npos) {
        const double num = ParseNumber(text.substr(0, slash), line, "duration");
        const double den = ParseNumber(text.substr(slash + 1), line, "duration");
        if (den <= 0.0) {
            throw ScoreError(line, "duration '" + std::string(text) + "' divides by zero");
        }
        value = num / den;
    } else {
        value = ParseNumber(text, line, "duration");
    }
    // Lengths are strictly positive, so a note or rest always moves its block forward. The negated
    // comparison also refuses NaN.
    if (!(value > 0.0) || value > 1024.0) {
        throw ScoreError(line, "duration '" + std::string(text) + "' must be above 0 and at most 1024 beats");
    }
    return value;
}

// Returns at least one part, and keeps empty ones: "5::2" gives "5", "" and "2". The callers
// depend on this, because the empty part then fails as a number or a pitch instead of vanishing.
// The parts are views into text, which has to outlive them.
std::vector<std::string_view> SplitOn(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (true) {
        const auto next = text.find(sep, pos);
        parts.push_back(
            text.substr(pos, next == std::string_view::npos ? std::string_view::npos : next - pos));
        if (next == std::string_view::npos) {
            break;
        }
        pos = next + 1;
    }
    return parts;
}

// Splits at the first '=' and refuses an empty key or value. Both results are views into word, so
// they must not be kept longer than the line they came from.
std::pair<std::string_view, std::string_view> SplitKeyValue(std::string_view word, int line) {
    const auto eq = word.find('=');
    if (eq == std::string_view::npos || eq == 0 || eq + 1 == word.size()) {
        throw ScoreError(line, "expected key=value, got '" + std::string(word) + "'");
    }
    return {word.substr(0, eq), word.substr(eq + 1)};
}

// Parses "a:b[:c]" into up to `count` numbers; all given parts must be numbers.
std::vector<double> ParseTuple(std::string_view value, int line, std::string_view key, std::size_t minCount,
                               std::size_t maxCount) {
    // Checks the number of parts and that each is numeric, but not their ranges. The limits differ
    // per position, so the caller tests them.
    const auto parts = SplitOn(value, ':');
    if (parts.size() < minCount || parts.size() > maxCount) {
        throw ScoreError(line, std::string(key) + " expects " + std::to_string(minCount) + " to " +
                                   std::to_string(maxCount) + " values separated by ':'");
    }
    std::vector<double> out;
    for (const auto part : parts) {
        out.push_back(ParseNumber(part, line, key));
    }
    return out;
}

// Settings may come in any order, and a repeated key overwrites the earlier value. Keys left out
// keep the defaults that Instrument gives its fields. Uniqueness of the name is checked by
// TopLevel, which owns the index.
Instrument ParseInstrument(const Line& line) {
    if (line.words.size() < 2) {
        throw ScoreError(line.number, "instrument needs a name");
    }
    Instrument inst;
    inst.name = line.words[1];
    const int n = line.number;
    // Word 0 is the directive and word 1 the name, so settings start at word 2.
    for (std::size_t i = 2; i < line.words.size(); ++i) {
        const auto [key, value] = SplitKeyValue(line.words[i], n);
        if (key == "wave") {
            // Built once, on first use. The string_view keys are fine here because they refer to
            // string literals, which live as long as the program.
            static const std::map<std::string_view, Waveform> waves{{"sine", Waveform::Sine},
                                                                    {"triangle", Waveform::Triangle},
                                                                    {"square", Waveform::Square},
                                                                    {"saw", Waveform::Saw},
                                                                    {"noise", Waveform::Noise}};
            const auto it = waves.find(value);
            if (it == waves.end()) {
                throw ScoreError(n, "unknown wave '" + std::string(value) +
                                        "' (sine, triangle, square, saw or noise)");
            }
            inst.wave = it->second;
        } else if (key == "duty") {
            inst.duty = ParseInRange(value, n, key, 0.05, 0.95);
        } else if (key == "attack") {
            inst.attack = ParseInRange(value, n, key, 0.0, 10.0);
        } else if (key == "decay") {
            inst.decay = ParseInRange(value, n, key, 0.0, 10.0);
        } else if (key == "sustain") {
            inst.sustain = ParseInRange(value, n, key, 0.0, 1.0);
        } else if (key == "release") {
            inst.release = ParseInRange(value, n, key, 0.001, 10.0);
        } else if (key == "lowpass") {
            inst.lowpass = ParseInRange(value, n, key, 20.0, 20000.0);
        } else if (key == "highpass") {
            inst.highpass = ParseInRange(value, n, key, 20.0, 20000.0);
        } else if (key == "q") {
            inst.q = ParseInRange(value, n, key, 0.3, 20.0);
        } else if (key == "filterenv") {
            inst.filterEnv = ParseInRange(value, n, key, 0.0, 20000.0);
        } else if (key == "vibrato") {
            const auto v = ParseTuple(value, n, key, 2, 3);
            inst.vibratoRate = v[0];
            inst.vibratoDepth = v[1];
            // The third part is optional and counts as 0 when left out: vibrato=5:0.3 gives rate
            // 5, depth 0.3 and delay 0.
            inst.vibratoDelay = v.size() > 2 ? v[2] : 0.0;
            if (v[0] < 0.0 || v[0] > 40.0 || v[1] < 0.0 || v[1] > 12.0 || inst.vibratoDelay < 0.0) {
                throw ScoreError(n, "vibrato=rate:depth[:delay] needs rate 0..40 Hz, depth 0..12 semitones");
            }
        } else if (key == "sweep") {
            const auto v = ParseTuple(value, n, key, 2, 2);
            inst.sweepSemitones = v[0];
            inst.sweepTime = v[1];
            // The sweep time must be above 0, while the semitones may be negative: sweep=-12:0.2
            // is valid and sweep=-12:0 is not.
            if (v[0] < -48.0 || v[0] > 48.0 || v[1] <= 0.0 || v[1] > 10.0) {
                throw ScoreError(n, "sweep=semitones:seconds needs -48..48 semitones over 0..10 s");
            }
        } else if (key == "fm") {
            const auto v = ParseTuple(value, n, key, 2, 3);
            inst.fmRatio = v[0];
            inst.fmIndex = v[1];
            inst.fmDecay = v.size() > 2 ? v[2] : 0.0;
            // The ratio has to be above 0, but an index of exactly 0 is accepted.
            if (v[0] <= 0.0 || v[0] > 32.0 || v[1] < 0.0 || v[1] > 50.0 || inst.fmDecay < 0.0) {
                throw ScoreError(n, "fm=ratio:index[:decay] needs ratio 0..32, index 0..50");
            }
        } else if (key == "detune") {
            inst.detuneCents = ParseInRange(value, n, key, -100.0, 100.0);
        } else if (key == "volume") {
            inst.volume = ParseInRange(value, n, key, 0.0, 4.0);
        } else {
            throw ScoreError(n, "unknown instrument setting '" + std::string(key) + "'");
        }
    }
    return inst;
}

// Holds the state of one parse. Run moves the finished score out, so an instance is good for a
// single call.
class Parser {
public:
    Parser(std::vector<Line> lines, std::string name) : m_lines(std::move(lines)) {
        m_score.name = std::move(name);
    }

    // Drives the parse and then makes the checks that need the whole score.
    Score Run() {
        while (m_pos < m_lines.size()) {
            // The cursor moves on before the line is handled, so a ParseBlock started from
            // TopLevel begins with the line after its opener. Holding a reference is fine because
            // m_lines doesn't change once constructed.
            const Line& line = m_lines[m_pos++];
            TopLevel(line);
        }
        // Patterns alone produce no notes; a track has to use them. A file that only defines
        // instruments and patterns therefore ends up here.
        if (m_score.notes.empty()) {
            throw ScoreError(0, "score has no notes");
        }
        // Has to wait until all lines are read, since 'loop' may come after the tracks. The test
        // is on the start alone: with a loop of 16 beats, a note at 15.5 lasting 2 beats passes,
        // while one at 16 is refused.
        if (m_score.loopBeats > 0.0) {
            for (const auto& note : m_score.notes) {
                if (note.startBeat >= m_score.loopBeats) {
                    std::ostringstream msg;
                    msg << "note at beat " << note.startBeat << " starts after the loop end ("
                        << m_score.loopBeats << " beats)";
                    throw ScoreError(note.line, msg.str());
                }
            }
        }
        // A member isn't moved implicitly on return, so without std::move the whole score would be
        // copied.
        return std::move(m_score);
    }

private:
    // The count includes the directive itself: 2 means the directive plus one value, and 1 means
    // it stands alone, as for 'end'.
    void Expect(const Line& line, std::size_t count) const {
        if (line.words.size() != count) {
            throw ScoreError(line.number, "'" + line.words[0] + "' expects " + std::to_string(count - 1) +
                                              " value" + (count == 2 ? "" : "s"));
        }
    }

    // Handles one line outside any block. 'pattern' and 'track' read on through ParseBlock and so
    // also consume their body and its 'end'. An 'end' that arrives here therefore has no opener. A
    // plain setting given twice keeps the later value.
    void TopLevel(const Line& line) {
        const std::string& word = line.words[0];
        const int n = line.number;
        if (word == "category") {
            Expect(line, 2);
            if (line.words[1] == "music") {
                m_score.category = ClipCategory::Music;
            } else if (line.words[1] == "effect") {
                m_score.category = ClipCategory::Effect;
            } else {
                throw ScoreError(n, "category must be 'music' or 'effect'");
            }
        } else if (word == "rate") {
            Expect(line, 2);
            const double rate = ParseInRange(line.words[1], n, "rate", 8000.0, 96000.0);
            m_score.sampleRate = static_cast<int>(rate);
            // The cast drops any fraction, so comparing back detects one: 44100.5 becomes 44100,
            // which differs.
            if (static_cast<double>(m_score.sampleRate) != rate) {
                throw ScoreError(n, "rate must be a whole number of Hz");
            }
        } else if (word == "tempo") {
            Expect(line, 2);
            m_score.tempo = ParseInRange(line.words[1], n, "tempo", 10.0, 600.0);
        } else if (word == "loop") {
            Expect(line, 2);
            // ParseBeats refuses 0, so the "no loop" value can't be written out; it is had by
            // leaving the directive out.
            m_score.loopBeats = ParseBeats(line.words[1], n);
        } else if (word == "tail") {
            Expect(line, 2);
            m_score.tail = ParseInRange(line.words[1], n, "tail", 0.0, 10.0);
        } else if (word == "seed") {
            Expect(line, 2);
            // The upper limit is the largest 32-bit unsigned value, which a double holds exactly,
            // so the cast can't go out of range.
            m_score.seed =
                static_cast<std::uint32_t>(ParseInRange(line.words[1], n, "seed", 1.0, 4294967295.0));
        } else if (word == "reverb") {
            // Settings not named on the line keep their current values, so several reverb lines
            // add up. The echo branch works the same way.
            for (std::size_t i = 1; i < line.words.size(); ++i) {
                const auto [key, value] = SplitKeyValue(line.words[i], n);
                if (key == "mix") {
                    m_score.reverb.mix = ParseInRange(value, n, key, 0.0, 1.0);
                } else if (key == "room") {
                    m_score.reverb.room = ParseInRange(value, n, key, 0.0, 1.0);
                } else if (key == "damp") {
                    m_score.reverb.damp = ParseInRange(value, n, key, 0.0, 1.0);
                } else {
                    throw ScoreError(n, "unknown reverb setting '" + std::string(key) + "'");
                }
            }
        } else if (word == "echo") {
            for (std::size_t i = 1; i < line.words.size(); ++i) {
                const auto [key, value] = SplitKeyValue(line.words[i], n);
                if (key == "beats") {
                    m_score.echo.beats = ParseBeats(value, n);
                } else if (key == "feedback") {
                    m_score.echo.feedback = ParseInRange(value, n, key, 0.0, 0.9);
                } else if (key == "mix") {
                    m_score.echo.mix = ParseInRange(value, n, key, 0.0, 1.0);
                } else {
                    throw ScoreError(n, "unknown echo setting '" + std::string(key) + "'");
                }
            }
        } else if (word == "instrument") {
            Instrument inst = ParseInstrument(line);
            if (m_instrumentIndex.count(inst.name) != 0) {
                throw ScoreError(n, "instrument '" + inst.name + "' is defined twice");
            }
            // The index is the vector's size before the push, which is the slot the instrument is
            // about to take. Swapping these two statements would make it one too high, and the
            // push must come last because it moves inst away.
            m_instrumentIndex[inst.name] = static_cast<int>(m_score.instruments.size());
            m_score.instruments.push_back(std::move(inst));
        } else if (word == "pattern") {
            Expect(line, 2);
            if (m_patterns.count(line.words[1]) != 0) {
                throw ScoreError(n, "pattern '" + line.words[1] + "' is defined twice");
            }
            // The right side of an assignment is evaluated first, so the pattern isn't in the map
            // while its own body is read. A pattern that plays itself is thus reported as unknown
            // instead of recursing.
            m_patterns[line.words[1]] = ParseBlock(line);
        } else if (word == "track") {
            Track(line);
        } else if (word == "end") {
            throw ScoreError(n, "'end' without a matching pattern, track or repeat");
        } else {
            throw ScoreError(n, "unknown directive '" + word + "'");
        }
    }

    // Reads the track's settings and body, then converts its events into notes. Each track is
    // timed from its own 'at' beat, not from the end of the track before it, so tracks sound
    // together unless they are offset.
    void Track(const Line& line) {
        const int n = line.number;
        if (line.words.size() < 2) {
            throw ScoreError(n, "track needs an instrument name");
        }
        const auto it = m_instrumentIndex.find(line.words[1]);
        if (it == m_instrumentIndex.end()) {
            throw ScoreError(n, "unknown instrument '" + line.words[1] + "'");
        }
        double volume = 1.0;
        double gate = 1.0;
        double at = 0.0;
        int transpose = 0;
        for (std::size_t i = 2; i < line.words.size(); ++i) {
            const auto [key, value] = SplitKeyValue(line.words[i], n);
            if (key == "volume") {
                volume = ParseInRange(value, n, key, 0.0, 4.0);
            } else if (key == "gate") {
                gate = ParseInRange(value, n, key, 0.05, 1.0);
            } else if (key == "at") {
                at = ParseInRange(value, n, key, 0.0, 100000.0);
            } else if (key == "transpose") {
                transpose = static_cast<int>(ParseInRange(value, n, key, -48.0, 48.0));
            } else {
                throw ScoreError(n, "unknown track setting '" + std::string(key) + "'");
            }
        }
        // Must run even for a body without notes, as it moves the cursor past the track's 'end'.
        // The iterator stays valid meanwhile, because a block can't define instruments.
        const Block block = ParseBlock(line);
        for (const Event& ev : block.events) {
            Score::Note note;
            note.instrument = it->second;
            note.startBeat = at + ev.beat;
            // The gate shortens how long the key is held but not the spacing: with gate=0.5, two
            // one-beat notes at beats 0 and 1 still start there and each last half a beat.
            note.lengthBeats = ev.length * gate;
            note.midi = ev.midi + transpose;
            note.velocity = ev.velocity * volume;
            note.line = ev.line;
            // The range is tested here, after all transposing, and not in Append. Steps may
            // therefore cancel out: G9 (127) played with transpose=12 is 139 for a while, and a
            // track transpose of -12 brings it back to 127.
            if (note.midi < 0 || note.midi > 127) {
                throw ScoreError(ev.line, "transposed note is outside the MIDI range");
            }
            m_score.notes.push_back(note);
        }
    }

    // Reads lines up to the matching 'end'.
    Block ParseBlock(const Line& opener) {
        // Built up in reading order: each token, repeat or play is placed at the current
        // block.length and then extends it. Nested repeats recurse, and each level consumes its
        // own 'end'.
        Block block;
        while (m_pos < m_lines.size()) {
            const Line& line = m_lines[m_pos++];
            const std::string& word = line.words[0];
            if (word == "end") {
                Expect(line, 1);
                return block;
            }
            if (word == "repeat") {
                Expect(line, 2);
                const double times = ParseInRange(line.words[1], line.number, "repeat", 1.0, 1000.0);
                // The body is parsed once and then copied. A body of 4 beats repeated 3 times in
                // an empty block starts at beats 0, 4 and 8, because Append moves block.length on
                // after each copy.
                const Block inner = ParseBlock(line);
                for (int r = 0; r < static_cast<int>(times); ++r) {
                    Append(block, inner, 0);
                }
            } else if (word == "play") {
                Play(line, block);
            } else if (word == "pattern" || word == "track" || word == "instrument") {
                // None of these may be nested, so meeting one usually means the block above was
                // never closed. Stopping here gives an error close to the mistake instead of one
                // at the end of the text.
                throw ScoreError(line.number, "'" + word + "' inside a block; is an 'end' missing above?");
            } else {
                // Whatever isn't a block directive is taken as notes. A misplaced setting such as
                // 'tempo' lands here too and fails for lack of a duration.
                for (const auto& token : line.words) {
                    NoteToken(token, line.number, block);
                }
            }
        }
        // The text ran out, so the error names the line that opened the block, there being no
        // closing line to point at.
        throw ScoreError(opener.number, "'" + opener.words[0] + "' has no matching 'end'");
    }

    // Copies an already flattened pattern into the block one or more times, with the same
    // transpose for each copy. Its options may come in either order: "play riff x2 transpose=12".
    void Play(const Line& line, Block& block) {
        const int n = line.number;
        if (line.words.size() < 2) {
            throw ScoreError(n, "play needs a pattern name");
        }
        const auto it = m_patterns.find(line.words[1]);
        if (it == m_patterns.end()) {
            throw ScoreError(n, "unknown pattern '" + line.words[1] + "'");
        }
        int times = 1;
        int transpose = 0;
        for (std::size_t i = 2; i < line.words.size(); ++i) {
            const std::string& w = line.words[i];
            // A lone "x" has no count, so it falls through to SplitKeyValue and is refused there.
            if (w.size() > 1 && w[0] == 'x') {
                times = static_cast<int>(
                    ParseInRange(std::string_view(w).substr(1), n, "repeat count", 1.0, 1000.0));
            } else {
                const auto [key, value] = SplitKeyValue(w, n);
                if (key != "transpose") {
                    throw ScoreError(n, "unknown play setting '" + std::string(key) + "'");
                }
                transpose = static_cast<int>(ParseInRange(value, n, key, -48.0, 48.0));
            }
        }
        for (int r = 0; r < times; ++r) {
            Append(block, it->second, transpose);
        }
    }

    // Places inner at the end of block. The two must be different objects, since push_back may
    // reallocate the vector being looped over.
    static void Append(Block& block, const Block& inner, int transpose) {
        // Taken by value, because the stored pattern must stay unshifted for the next time it is
        // played.
        for (Event ev : inner.events) {
            ev.beat += block.length;
            ev.midi += transpose;
            block.events.push_back(ev);
        }
        // Has to follow the loop, which uses the old length as the offset for each event.
        block.length += inner.length;
    }

    // PITCH[+PITCH...]:BEATS[@VELOCITY], or r:BEATS for a rest; '|' is a bar line and ignored.
    static void NoteToken(const std::string& token, int n, Block& block) {
        // Counts as a bar line only as a word of its own; it has no effect on timing and bar
        // lengths aren't checked.
        if (token == "|") {
            return;
        }
        const auto colon = token.find(':');
        if (colon == std::string::npos) {
            throw ScoreError(n, "note '" + token + "' needs a duration, like C5:1");
        }
        std::string_view rest = std::string_view(token).substr(colon + 1);
        double velocity = 1.0;
        // The velocity is cut off before the duration is parsed, as ParseBeats would refuse the
        // '@'.
        if (const auto at = rest.find('@'); at != std::string_view::npos) {
            velocity = ParseInRange(rest.substr(at + 1), n, "velocity", 0.0, 4.0);
            rest = rest.substr(0, at);
        }
        const double beats = ParseBeats(rest, n);
        const std::string_view pitches = std::string_view(token).substr(0, colon);
        if (pitches != "r") {
            for (const auto pitch : SplitOn(pitches, '+')) {
                const int midi = ScoreParser::PitchToMidi(pitch);
                if (midi < 0) {
                    throw ScoreError(n,
                                     "'" + std::string(pitch) + "' is not a pitch (like C5, F#4, Bb3 or r)");
                }
                block.events.push_back(Event{block.length, beats, midi, velocity, n});
            }
        }
        // Also reached for a rest, which is nothing more than this step.
        block.length += beats;
    }

    std::vector<Line> m_lines;
    // Next line to read. Run and the nested ParseBlock calls share it, which is how a caller
    // resumes after a block's 'end'.
    std::size_t m_pos = 0;
    Score m_score;
    std::map<std::string, int> m_instrumentIndex;
    // Patterns with their repeats and plays already expanded, so playing one needs no further
    // lookup.
    std::map<std::string, Block> m_patterns;
};

} // namespace

// Reads a capital letter, an optional accidental and a one-digit octave that may be negative. The
// four-character limit fits the longest form, such as "Bb-1".
int ScoreParser::PitchToMidi(std::string_view pitch) {
    if (pitch.size() < 2 || pitch.size() > 4) {
        return -1;
    }
    // Semitones above C, indexed from A. Octave numbers change at C, which is why A and B hold the
    // highest values.
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    const char letter = pitch[0];
    if (letter < 'A' || letter > 'G') {
        return -1;
    }
    int semitone = kSteps[letter - 'A'];
    std::size_t i = 1;
    if (pitch[i] == '#') {
        ++semitone;
        ++i;
    } else if (pitch[i] == 'b') {
        --semitone;
        ++i;
    }
    // An accidental without an octave, as in "Bb", ends here, before pitch[i] would be read past
    // the end.
    if (i >= pitch.size()) {
        return -1;
    }
    int octave = 0;
    bool negative = false;
    if (pitch[i] == '-') {
        negative = true;
        ++i;
    }
    // The digit has to be the last character. The length test comes first so that "C-", where i is
    // already past the end, never reaches pitch[i].
    if (i + 1 != pitch.size() || pitch[i] < '0' || pitch[i] > '9') {
        return -1;
    }
    octave = pitch[i] - '0';
    if (negative) {
        octave = -octave;
    }
    // The +1 makes C-1 note 0. A4 is (4 + 1) * 12 + 9 = 69, and Bb3 is (3 + 1) * 12 + 10 = 58.
    const int midi = (octave + 1) * 12 + semitone;
    // Well-formed names can still miss the range: Cb-1 comes to -1 and G#9 to 128, and both are
    // refused.
    return (midi >= 0 && midi <= 127) ? midi : -1;
}

Score ScoreParser::Parse(std::string_view text, const std::string& name) {
    return Parser(SplitLines(text), name).Run();
}

Score ScoreParser::ParseFile(const std::string& path) {
    // Opened as binary so the bytes arrive unchanged; SplitLines deals with any '\r'.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ScoreError(0, "cannot read " + path);
    }
    std::ostringstream buffer;
    // An empty file gives an empty string here, which Parse then rejects for having no notes.
    buffer << in.rdbuf();
    std::string name = path;
    // The folders go first, so that a dot in a folder name can't be mistaken for the start of the
    // extension.
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos) {
        name = name.substr(slash + 1);
    }
    // Cuts at the last dot: "ui.click.score" becomes "ui.click".
    if (const auto dot = name.rfind('.'); dot != std::string::npos) {
        name = name.substr(0, dot);
    }
    return Parse(buffer.str(), name);
}

} // namespace synth
