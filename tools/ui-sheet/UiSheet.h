#pragma once
// UiSheet — builds the developer sheet: a canvas of buttons (one with a 3D cat on it), shapes,
// fills, a clipped list, a faded card and texts in Korean, English, Japanese and both Chinese
// scripts.
#include <string>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {
class Text;
}

namespace uisheet {

struct LabelledText {
    std::string name;
    std::string lang; // "ko", "en", "ja", "sc", "tc", or "" for mixed/other
    engine::Text* text = nullptr;
};

class UiSheet {
public:
    // Creates the sheet's objects in the current world (needs Screen set).
    void Build();
    // The texts to check in a screenshot, with the language each one is in.
    const std::vector<LabelledText>& texts() const { return m_texts; }
    // One JSON object: {"texts": [{"name", "lang", "rect": [x, y, w, h]}...]}, screen pixels,
    // origin bottom-left.
    std::string TextRectsJson() const;

private:
    std::vector<LabelledText> m_texts;
};

} // namespace uisheet
