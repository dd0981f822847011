#pragma once
// FontConfig — the one place that says which font files the interface uses, and how a Text's
// font resource name picks among them.
//
// Font names (case does not matter):
//   ""                         the default: the rounded Latin font, CJK from the default region
//   "...CJK<region>..."        Noto Sans CJK of that region, by the two letters `regions` knows
//                              (kr, jp, sc, tc, hk: "Font/NotoSansCJKkr-Black", "...CJKjp...")
//   anything else              the rounded Latin font (e.g. "Font/BALOO-REGULAR")
//   "Bold" / "Black" / "Heavy" in the name ask for the bold weight where there is one.
// A packaged file "assets/<name>.ttf|.otf|.ttc" (e.g. a subset in assets/Font/) wins over the
// system files. Glyphs a font lacks come from the next font of its stack (Latin → CJK → any).
#include <map>
#include <string>
#include <vector>

namespace engine {

struct FontConfig {
    enum class Family { Latin, Cjk };

    // What a font name asks for.
    struct Request {
        Family family = Family::Latin;
        bool bold = false;
        std::string region; // "KR", "JP", "SC", "TC", "HK"; empty: the library's default region
    };

    // Rounded Latin faces (fonts-comfortaa). Its Bold stands in for the regular weight too: the
    // game's Latin font is a heavy, round display face and the Regular cut reads as too thin.
    std::vector<std::string> latinRegular{"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"};
    std::vector<std::string> latinBold{"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"};
    // Noto Sans CJK collections (fonts-noto-cjk; the Black weight is in fonts-noto-cjk-extra).
    std::vector<std::string> cjkRegular{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                        "/usr/share/fonts/opentype/noto/NotoSansCJK-Medium.ttc"};
    std::vector<std::string> cjkBold{"/usr/share/fonts/opentype/noto/NotoSansCJK-Black.ttc",
                                     "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"};
    // Last resort when none of the above exists, so text still shows.
    std::vector<std::string> anyFont{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    // Region used for CJK glyphs when the font name names none.
    std::string defaultRegion = "KR";
    // The two letters after "CJK" in a font name (lower case) → the region of the face to take:
    // the regions of the Noto Sans CJK collections, whose faces' family names end in them.
    std::map<std::string, std::string> regions{
        {"kr", "KR"}, {"jp", "JP"}, {"sc", "SC"}, {"tc", "TC"}, {"hk", "HK"}};

    Request Parse(const std::string& fontName) const;
    // The region of two letters of a font name (any case); "" for letters `regions` lacks.
    std::string RegionCode(const std::string& code) const;
};

} // namespace engine
