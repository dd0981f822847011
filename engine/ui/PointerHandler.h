#pragma once
// PointerHandler — mix-in for components that take pointer events. The event system sends each
// event to the first object, from the front-most graphic under the pointer up through its
// ancestors, with an enabled component that lists that event in handledEvents().
//   press:   OnPointerDown on the press target, OnInitializePotentialDrag on the drag target;
//   move:    once the pointer has moved pixelDragThreshold from the press, OnBeginDrag then
//            OnDrag on the drag target (a press target that is not the drag target is released
//            without a click);
//   release: OnPointerUp on the press target, OnPointerClick when the release is over the same
//            click target as the press, OnEndDrag on the drag target.
#include <cstdint>

#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerHandler {
public:
    enum Events : std::uint32_t {
        Down = 1u << 0,
        Up = 1u << 1,
        Click = 1u << 2,
        Drag = 1u << 3, // initialize-potential, begin, drag and end
    };

    virtual ~PointerHandler() = default;
    virtual std::uint32_t handledEvents() const = 0;

    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    virtual void OnInitializePotentialDrag(const PointerEventData& /*e*/) {}
    virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnEndDrag(const PointerEventData& /*e*/) {}
};

} // namespace engine
