#pragma once
// LineBreakTable — the line-breaking class of a code point, looked up in ranges generated from
// Unicode's LineBreak.txt (tools/linebreak/make_table.py). Code points the file leaves out are XX.
#include <cstddef>

#include "engine/text/LineBreakClass.h"

namespace engine {

class LineBreakTable {
public:
    static LineBreakClass Of(char32_t c);

private:
    struct Range {
        char32_t first;
        char32_t last;
        LineBreakClass cls;
    };
    static const Range kRanges[];
    static const std::size_t kRangeCount;
};

} // namespace engine
