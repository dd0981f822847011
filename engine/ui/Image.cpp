#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIDrawItem.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    // NaN would reach the renderer as a broken polygon; treat it as empty.
    m_fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::Describe(UIDrawItem& item) const {
    item.kind = UIDrawItem::Kind::Image;
    item.sprite = m_sprite;
    item.imageType = m_type;
    item.fillMethod = m_fillMethod;
    item.fillAmount = m_type == Type::Filled ? m_fillAmount : 1.0f;
    item.fillOrigin = m_fillOrigin;
    item.fillClockwise = m_fillClockwise;
    item.preserveAspect = m_preserveAspect;
}

} // namespace engine
