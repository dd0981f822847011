#pragma once
// RectMask2D — clips the graphics below it to its own rectangle: outside parts are not drawn and
// cannot be hit by the pointer. Nested masks intersect.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {};

} // namespace engine
