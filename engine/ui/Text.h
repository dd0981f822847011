#pragma once
// Text — a label drawn with a font (by resource name) at fontSize canvas units.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    const std::string& text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    // Font resource name; empty means the renderer's default font.
    const std::string& font() const { return m_font; }
    void SetFont(std::string name) { m_font = std::move(name); }
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size < 0 ? 0 : size; }
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a) { m_alignment = a; }
    // Shrink (or grow) between min and max size to fit the rectangle.
    bool bestFit() const { return m_bestFit; }
    void SetBestFit(bool on) { m_bestFit = on; }
    int bestFitMinSize() const { return m_minSize; }
    int bestFitMaxSize() const { return m_maxSize; }
    void SetBestFitRange(int minSize, int maxSize);
    // Multiplier of the font's line height.
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float s) { m_lineSpacing = s; }

    void Describe(UIDrawItem& item) const override;

private:
    std::string m_text;
    std::string m_font;
    int m_fontSize = 14;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_bestFit = false;
    int m_minSize = 10;
    int m_maxSize = 40;
    float m_lineSpacing = 1.0f;
};

} // namespace engine
