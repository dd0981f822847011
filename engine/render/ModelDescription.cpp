/*
 * Reads the line-based text of a model into a description, or into a list of errors. Each line is
 * stripped of its comment, split at white space and dispatched on its first word; a part line goes
 * to a small parser that walks its remaining words as keys and values. Names accepted so far are
 * kept with their depth, so duplicates, unknown parents and overlong chains are refused as they
 * come. A bad line does not stop the reading, so one pass can report several mistakes, but a
 * single error withholds the whole model.
 */
#include "engine/render/ModelDescription.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "engine/render/MeshCache.h"

namespace engine {
namespace {

// A carriage return counts as white space here, so files with Windows line ends read the same. A
// name or path cannot contain a blank.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}

std::string Lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

bool ParseNumber(const std::string& text, float& out) {
    // from_chars for float is in g++ 12; it rejects "+1", "1e", "nan" parses, so check finiteness.
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') {
        ++first;
    }
    auto [ptr, ec] = std::from_chars(first, last, out);
    // All three tests are needed: "2x" reads as 2 but stops before the x, "1e99" does not fit a
    // float, and "inf" parses but is not finite.
    return ec == std::errc() && ptr == last && std::isfinite(out);
}

bool ParseHexColor(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) {
        return false;
    }
    if (text[0] != '#') {
        return false;
    }
    // Eight hex digits fill 32 bits exactly, so the length check above also rules out overflow.
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return false;
    }
    if (text.size() == 7) {
        out = Color::Hex(value);
    } else {
        // The last two digits are alpha: "#FF800080" gives colour 0xFF8000 and alpha 128 / 255,
        // about 0.5.
        out = Color::Hex(value >> 8u, static_cast<float>(value & 0xffu) / 255.0f);
    }
    return true;
}

std::optional<ShaderKind> ParseShader(const std::string& word) {
    static const std::map<std::string, ShaderKind> kinds = {{"toon", ShaderKind::Toon},
                                                            {"unlit", ShaderKind::Unlit},
                                                            {"grey", ShaderKind::Grey},
                                                            {"gray", ShaderKind::Grey}};
    auto it = kinds.find(Lower(word));
    if (it == kinds.end()) {
        return std::nullopt;
    }
    return it->second;
}

// Primitive names are matched without case; the canonical name is the cache's.
std::optional<std::string> ParsePrimitive(const std::string& word) {
    static const char* names[] = {"Sphere", "Box",  "Capsule", "Cylinder", "Cone",
                                  "Plane",  "Quad", "Torus",   "Empty"};
    for (const char* n : names) {
        if (Lower(word) == Lower(n)) {
            // Returns the listed spelling, not the typed one, because MeshCache looks names up
            // with case.
            return std::string(n);
        }
    }
    return std::nullopt;
}

// Parses the words of one part line. The readers share a cursor rule: `i` comes in on the key and
// leaves on the last word consumed, so the loop's own ++i lands on the next key. The words and the
// error list are held by reference and must outlive the parser.
class PartParser {
public:
    PartParser(const std::vector<std::string>& words, int line, std::vector<std::string>& errors)
        : m_words(words), m_line(line), m_errors(errors) {}

    // Returns false so that a caller can record the message and fail in one statement.
    bool Error(const std::string& what) {
        m_errors.push_back("line " + std::to_string(m_line) + ": " + what);
        return false;
    }

    // Reads n numbers after the key at m_words[i].
    bool Numbers(std::size_t& i, int n, float* out) {
        // Copied before `i` moves on, so that the messages name the key and not a number after it.
        const std::string key = m_words[i];
        for (int k = 0; k < n; ++k) {
            if (i + 1 >= m_words.size()) {
                return Error("'" + key + "' needs " + std::to_string(n) + " numbers");
            }
            const std::string& w = m_words[++i];
            if (!ParseNumber(w, out[k])) {
                return Error("'" + key + "' takes numbers, not '" + w + "'");
            }
        }
        return true;
    }

    bool Word(std::size_t& i, std::string& out) {
        if (i + 1 >= m_words.size()) {
            return Error("'" + m_words[i] + "' needs a value");
        }
        out = m_words[++i];
        return true;
    }

    bool Parse(ModelPart& part) {
        // The first word is "part" itself, so name and primitive are words 1 and 2 and the keys
        // start at 3.
        if (m_words.size() < 3) {
            return Error("a part needs a name and a primitive: part NAME PRIMITIVE ...");
        }
        part.name = m_words[1];
        auto primitive = ParsePrimitive(m_words[2]);
        if (!primitive) {
            return Error("unknown primitive '" + m_words[2] + "'");
        }
        part.primitive = *primitive;
        // Keys may come in any order, and a repeated key overwrites the earlier value.
        for (std::size_t i = 3; i < m_words.size(); ++i) {
            const std::string key = Lower(m_words[i]);
            float v[4] = {0, 0, 0, 1};
            std::string word;
            if (key == "pos" || key == "position") {
                if (!Numbers(i, 3, v)) {
                    return false;
                }
                part.position = {v[0], v[1], v[2]};
            } else if (key == "rot" || key == "rotation") {
                if (!Numbers(i, 3, v)) {
                    return false;
                }
                part.rotation = {v[0], v[1], v[2]};
            } else if (key == "scale") {
                // One number scales evenly; three scale each axis.
                std::size_t count = 0;
                float probe = 0.0f;
                // Looks ahead without moving `i`, to learn which form was written. "scale 2 pos 0
                // 1 0" stops at "pos" with a count of 1 and gives (2, 2, 2); "scale 1 2 pos 0 1 0"
                // counts 2 and is refused.
                while (count < 3 && i + 1 + count < m_words.size() &&
                       ParseNumber(m_words[i + 1 + count], probe)) {
                    ++count;
                }
                if (count == 1) {
                    // The result can be ignored, as the same words have just parsed in the
                    // look-ahead; the call fills `v` and moves `i` past them.
                    Numbers(i, 1, v);
                    part.scale = {v[0], v[0], v[0]};
                } else if (count == 3) {
                    Numbers(i, 3, v);
                    part.scale = {v[0], v[1], v[2]};
                } else {
                    return Error("'scale' takes one number or three");
                }
                for (float axis : {part.scale.x, part.scale.y, part.scale.z}) {
                    // Negative axes pass, since they mirror the part; the limit applies to the
                    // size without its sign.
                    if (axis == 0.0f || std::fabs(axis) > ModelDescription::kMaxScale) {
                        char shown[32];
                        std::snprintf(shown, sizeof shown, "%g", static_cast<double>(axis));
                        return Error(
                            "scale " + std::string(shown) + " is past sense (each axis non-zero, at most " +
                            std::to_string(static_cast<int>(ModelDescription::kMaxScale)) + " either way)");
                    }
                }
            } else if (key == "color" || key == "colour") {
                if (!Word(i, word)) {
                    return false;
                }
                if (!ParseHexColor(word, part.color)) {
                    return Error("'color' takes #RRGGBB or #RRGGBBAA, not '" + word + "'");
                }
            } else if (key == "material") {
                if (!Word(i, word)) {
                    return false;
                }
                auto kind = ParseShader(word);
                if (!kind) {
                    return Error("unknown material '" + word + "' (toon, unlit or grey)");
                }
                part.shader = *kind;
            } else if (key == "parent") {
                // Only the name is taken here. Whether such a part exists is checked by
                // ModelDescription::Parse, which knows the earlier lines.
                if (!Word(i, part.parent)) {
                    return false;
                }
            } else if (key == "texture") {
                if (!Word(i, part.texture)) {
                    return false;
                }
            } else if (key == "noshadow") {
                part.castsShadow = false;
            } else {
                return Error("unknown key '" + m_words[i] + "'");
            }
        }
        return true;
    }

private:
    const std::vector<std::string>& m_words;
    int m_line;
    std::vector<std::string>& m_errors;
};

// A line whose first word starts with '#' is a comment; later, a '#' word on its own (followed
// by a blank or the end) starts one. "#F2C48D" after a key is a colour, not a comment.
void StripComment(std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '#') {
        line.clear();
        return;
    }
    // In "part Body Sphere color #FFAA00 # fur" the first '#' is followed by F and skipped; the
    // second stands alone, so the line is cut there. A later "#fur" without the blank would stay
    // as a word.
    for (std::size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1)) {
        const bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1]));
        const bool alone = at + 1 == line.size() || std::isspace(static_cast<unsigned char>(line[at + 1]));
        if (wordStart && alone) {
            line.resize(at);
            return;
        }
    }
}

} // namespace

// Parsed models have unique names, so the first match is the only one. The pointer is into `parts`
// and lasts only while that vector is left unchanged.
const ModelPart* ModelDescription::Find(const std::string& partName) const {
    for (const ModelPart& p : parts) {
        if (p.name == partName) {
            return &p;
        }
    }
    return nullptr;
}

ModelParseResult ModelDescription::Parse(const std::string& text, const std::string& fallbackName) {
    ModelParseResult result;
    ModelDescription model;
    model.name = fallbackName;
    std::map<std::string, int> names; // part → how deep it hangs (1: under the model's root)
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto error = [&](const std::string& what) {
        result.errors.push_back("line " + std::to_string(lineNo) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++lineNo;
        StripComment(line);
        const std::vector<std::string> words = Words(line);
        if (words.empty()) {
            continue;
        }
        const std::string keyword = Lower(words[0]);
        if (keyword == "model") {
            if (words.size() != 2) {
                error("'model' takes one name");
                continue;
            }
            model.name = words[1];
        } else if (keyword == "shadow") {
            float h = 0.0f;
            if (words.size() < 2 || !ParseNumber(words[1], h)) {
                error("'shadow' takes the ground height, a number");
                continue;
            }
            // Having a height at all is what makes ModelBuilder add shadow materials; without a
            // third word the default colour stays.
            model.shadowHeight = h;
            if (words.size() >= 3 && !ParseHexColor(words[2], model.shadowColor)) {
                error("the shadow colour is #RRGGBB or #RRGGBBAA, not '" + words[2] + "'");
            }
        } else if (keyword == "part") {
            ModelPart part;
            // The parser appends to the same list with the same line prefix, so its errors need no
            // second report here.
            PartParser parser(words, lineNo, result.errors);
            if (!parser.Parse(part)) {
                // A part that fails is not entered in `names`, so later parts that hang from it
                // are reported too.
                continue;
            }
            if (names.count(part.name) != 0) {
                error("part '" + part.name + "' is named twice");
                continue;
            }
            // Asking for a parent already listed rules out cycles, a part under itself included,
            // and lets ModelBuilder find each parent already built.
            if (!part.parent.empty() && names.count(part.parent) == 0) {
                error("part '" + part.name + "' has parent '" + part.parent +
                      "', which is not a part above it");
                continue;
            }
            // A part under the root is at 1, its child at 2, and so on. The lookup cannot insert a
            // new name, as the parent was checked just above.
            const int nesting = part.parent.empty() ? 1 : names[part.parent] + 1;
            if (nesting > kMaxNesting) {
                error("part '" + part.name + "' is nested deeper than " + std::to_string(kMaxNesting) +
                      " parts");
                continue;
            }
            // Tested before adding, so exactly kMaxParts parts are accepted. Reading stops at the
            // next one, which gives one message instead of one for each part left.
            if (model.parts.size() >= kMaxParts) {
                error("more than " + std::to_string(kMaxParts) + " parts");
                break;
            }
            names.emplace(part.name, nesting);
            model.parts.push_back(std::move(part));
        } else {
            error("unknown line '" + words[0] + "' (model, shadow or part)");
        }
    }
    // Said only when nothing else went wrong; otherwise the earlier errors already explain the
    // lack of parts.
    if (model.parts.empty() && result.errors.empty()) {
        result.errors.push_back("no parts");
    }
    // The model is handed over only without errors, so a caller can tell failure by the empty
    // `model` and find the reasons in `errors`.
    if (result.errors.empty()) {
        result.model = std::move(model);
    }
    return result;
}

} // namespace engine
