/*
 * Parses XML with pugixml and converts the first <dict> under the root into a PlistDictionary.
 * Read checks the document's outer shape, then a Converter descends through it, with
 * ReadDictionary and ReadValue calling each other for nested values. Errors travel through the
 * Converter's failure field rather than return values: the first one is kept, the loops stop when
 * they see it, and Read discards whatever was built. One depth counter covers dictionaries, arrays
 * and markup inside text.
 */
#include "game/data/PlistReader.h"

#include "game/data/NumberParser.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace game {
namespace {

struct Failure {
    std::string error;
    std::string where;
};

// Deeper files are refused rather than risk the stack; real tables nest two or three levels.
constexpr int kMaxDepth = 256;

// Counts one nesting level for as long as it lives, so early returns restore the depth too.
// Copying is deleted because a copy would lower the counter a second time.
struct DepthGuard {
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    int& m_depth;
};

// Serves a single Read: failure is never cleared. It keeps only a view of the source, so that text
// must outlive it.
class Converter {
public:
    Converter(std::string_view source, const NumberFormat& doubleFormat)
        : m_source(source), m_doubleFormat(doubleFormat) {}

    // Once set, any value returned by the methods below is a mere filler and must not be used.
    std::optional<Failure> failure;

    PlistDictionary ReadDictionary(const pugi::xml_node& dict) {
        PlistDictionary result;
        // Counted before the check, so the top dictionary is level 1, level 256 still passes and
        // level 257 fails.
        const DepthGuard guard(m_depth);
        if (m_depth > kMaxDepth) {
            Fail("nesting too deep", dict, "<dict>");
            return result;
        }
        // Only elements take part in the pairing. Read keeps white-space text nodes, so the line
        // breaks between elements would otherwise be counted as keys or values.
        std::vector<pugi::xml_node> children;
        for (const pugi::xml_node& child : dict.children()) {
            if (child.type() == pugi::node_element) {
                children.push_back(child);
            }
        }
        // An even count guarantees that children[i + 1] exists in the loop below.
        if (children.size() % 2 != 0) {
            Fail("a dict needs key and value pairs", dict, "odd number of elements in <dict>");
            return result;
        }
        for (std::size_t i = 0; i < children.size() && !failure; i += 2) {
            // Any element may give the key; by convention it is <key>.
            std::string key = InnerText(children[i]);
            PlistValue value = ReadValue(children[i + 1]);
            // Either call above may have failed, so the pair is stored only when both went well. A
            // key repeated in the file ends up with its last value.
            if (!failure) {
                result.Set(std::move(key), std::move(value));
            }
        }
        return result;
    }

    // Later calls change nothing, so the message names the first problem met in document order.
    void Fail(std::string error, const pugi::xml_node& node, std::string what) {
        if (!failure) {
            failure = Failure{std::move(error), what + " at line " + std::to_string(LineOf(node))};
        }
    }

private:
    // Chooses the value type by the element's exact, case-sensitive name. Numeric elements with no
    // text at all give zero, but one holding only white space is a bad number, because the parsers
    // trim it to nothing and refuse it.
    PlistValue ReadValue(const pugi::xml_node& node) {
        const std::string_view name = node.name();
        if (name == "string") {
            return PlistValue(InnerText(node));
        }
        if (name == "integer" || name == "int") {
            const std::string text = InnerText(node);
            // InnerText also returns empty text after a depth failure; the zero made then is
            // dropped because failure is already set.
            if (text.empty()) {
                return PlistValue(std::int32_t{0});
            }
            if (auto number = NumberParser::ParseInteger(text)) {
                return PlistValue(*number);
            }
            BadNumber(node, text);
            return {};
        }
        if (name == "real" || name == "float") {
            const std::string text = InnerText(node);
            if (text.empty()) {
                return PlistValue(0.0f);
            }
            if (auto number = NumberParser::ParseFloatAnyStyle(text)) {
                return PlistValue(*number);
            }
            BadNumber(node, text);
            return {};
        }
        if (name == "double") {
            const std::string text = InnerText(node);
            if (text.empty()) {
                return PlistValue(0.0);
            }
            // The one conversion that depends on the caller's format. With a decimal comma, "1,5"
            // is 1.5 here, whereas a <real> reads the comma as a thousands separator and gives 15.
            if (auto number = NumberParser::ParseDouble(text, m_doubleFormat)) {
                return PlistValue(*number);
            }
            BadNumber(node, text);
            return {};
        }
        if (name == "true") {
            return PlistValue(true);
        }
        if (name == "false") {
            return PlistValue(false);
        }
        if (name == "dict") {
            return PlistValue(ReadDictionary(node));
        }
        if (name == "array") {
            std::vector<PlistValue> list;
            // An array adds its own level here; a nested dictionary adds its level in
            // ReadDictionary, so neither is counted twice.
            const DepthGuard guard(m_depth);
            if (m_depth > kMaxDepth) {
                Fail("nesting too deep", node, "<array>");
                return {};
            }
            for (const pugi::xml_node& child : node.children()) {
                if (child.type() != pugi::node_element) {
                    continue;
                }
                list.push_back(ReadValue(child));
                if (failure) {
                    break;
                }
            }
            return PlistValue(std::move(list));
        }
        Fail(std::string(PlistReader::kUnsupported), node, "<" + std::string(name) + ">");
        return {};
    }

    void BadNumber(const pugi::xml_node& node, const std::string& text) {
        Fail("bad number \"" + text + "\" in <" + node.name() + ">", node,
             "<" + std::string(node.name()) + ">");
    }

    // Every piece of text inside the element, nested elements included, entities decoded. Walked
    // without recursion: the nesting inside a <string> counts against the same depth limit.
    std::string InnerText(const pugi::xml_node& node) {
        std::string text;
        struct Frame {
            pugi::xml_node next;
            int depth;
        };
        // Each frame holds the next sibling to visit and the depth of the element that contains
        // it. For a <string> in the top dictionary m_depth is 1, so its own content is at 2 and an
        // element inside it at 3.
        std::vector<Frame> stack{{node.first_child(), m_depth + 1}};
        while (!stack.empty()) {
            Frame& top = stack.back();
            const pugi::xml_node child = top.next;
            if (!child) {
                stack.pop_back();
                continue;
            }
            // Step on before any push: push_back may move the stack's storage, after which top no
            // longer refers to a valid frame.
            top.next = child.next_sibling();
            // Pieces are joined in document order, so "a<b>b</b>c" gives "abc". Other node kinds
            // add nothing.
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                text += child.value();
            } else if (child.type() == pugi::node_element) {
                const int depth = top.depth + 1;
                if (depth > kMaxDepth) {
                    Fail("nesting too deep", child, "<" + std::string(child.name()) + ">");
                    return {};
                }
                stack.push_back({child.first_child(), depth});
            }
        }
        return text;
    }

    int LineOf(const pugi::xml_node& node) const {
        const std::ptrdiff_t offset = node.offset_debug();
        if (offset < 0 || static_cast<std::size_t>(offset) > m_source.size()) {
            return 0;
        }
        return 1 + static_cast<int>(std::count(m_source.begin(), m_source.begin() + offset, '\n'));
    }

    std::string_view m_source;
    NumberFormat m_doubleFormat;
    int m_depth = 0;
};

} // namespace

PlistReader::Result PlistReader::Read(std::span<const std::uint8_t> bytes, const NumberFormat& doubleFormat) {
    return Read(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), doubleFormat);
}

PlistReader::Result PlistReader::Read(std::string_view text, const NumberFormat& doubleFormat) {
    Result result;
    pugi::xml_document document;
    // White-space-only text is kept so that <string> </string> stays " ". The document type
    // declaration is parsed over and dropped; pugixml never loads external entities.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
    // load_buffer parses a copy, so text stays unchanged and can still be used for counting lines.
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), options);
    if (!parsed) {
        // Clamped at both ends so that the count below stays inside text.
        const std::ptrdiff_t offset =
            std::min<std::ptrdiff_t>(parsed.offset, static_cast<std::ptrdiff_t>(text.size()));
        const int line = 1 + static_cast<int>(std::count(
                                 text.begin(), text.begin() + std::max<std::ptrdiff_t>(offset, 0), '\n'));
        result.error = std::string("not well-formed XML: ") + parsed.description();
        result.where = "line " + std::to_string(line);
        return result;
    }
    const pugi::xml_node root = document.document_element();
    // A null node's name is an empty string in pugixml, so strcmp gets a valid pointer even
    // without a root.
    if (std::strcmp(root.name(), "plist") != 0) {
        result.error = "no <plist> root element";
        result.where = root ? "<" + std::string(root.name()) + ">" : "empty document";
        return result;
    }
    const pugi::xml_node dict = root.child("dict");
    if (!dict) {
        result.error = "no <dict> in <plist>";
        result.where = "<plist>";
        return result;
    }
    // The node handles point into document and the line numbers come from text; both stay alive
    // until the conversion is over.
    Converter converter(text, doubleFormat);
    PlistDictionary dictionary = converter.ReadDictionary(dict);
    // The dictionary may be half filled at this point. Leaving result.dictionary unset is what
    // makes the Result test false.
    if (converter.failure) {
        result.error = std::move(converter.failure->error);
        result.where = std::move(converter.failure->where);
        return result;
    }
    result.dictionary = std::move(dictionary);
    return result;
}

} // namespace game
