#pragma once
// LineBreakClass — the line-breaking classes of Unicode's LineBreak.txt, as LineBreakTable
// stores them (the Hangul syllable classes H2 and H3 as one class H).
#include <cstdint>

namespace engine {

enum class LineBreakClass : std::uint8_t {
    XX,
    AI,
    AL,
    B2,
    BA,
    BB,
    BK,
    CB,
    CJ,
    CL,
    CM,
    CP,
    CR,
    EB,
    EM,
    EX,
    GL,
    H,
    HL,
    HY,
    ID,
    IN,
    IS,
    JL,
    JT,
    JV,
    LF,
    NL,
    NS,
    NU,
    OP,
    PO,
    PR,
    QU,
    RI,
    SA,
    SG,
    SP,
    SY,
    WJ,
    ZW,
    ZWJ
};

} // namespace engine
