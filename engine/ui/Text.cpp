/*
 * Copies a label's settings into a draw item, leaving place, colour and sorting to the caller.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/UIDrawItem.h"

namespace engine {

void Text::SetBestFitRange(int minSize, int maxSize) {
    // The arguments may come in either order, and negatives become 0: (40, -5) is stored as 0 to
    // 40.
    m_minSize = std::max(0, std::min(minSize, maxSize));
    m_maxSize = std::max(0, std::max(minSize, maxSize));
}

void Text::Describe(UIDrawItem& item) const {
    item.kind = UIDrawItem::Kind::Text;
    item.text = m_text;
    item.font = m_font;
    item.fontSize = m_fontSize;
    item.alignment = m_alignment;
    item.bestFit = m_bestFit;
    item.bestFitMinSize = m_minSize;
    item.bestFitMaxSize = m_maxSize;
    item.lineSpacing = m_lineSpacing;
}

} // namespace engine
