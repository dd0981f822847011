#pragma once
// TouchController — turns the engine's primary pointer into press, drag and release hooks with a
// small record of the touch, and filters out presses that land on the interface. Abstract: the
// pen's touch handler (TumbleTouchSystem) derives from it.
//
// One finger only: multi-touch is switched off at creation, so the pinch and multi-tap hooks
// never fire.
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace game {

class TouchController : public engine::Component {
public:
    // The current touch; every hook gets a copy. Points are screen pixels, origin bottom-left.
    struct Data {
        engine::Vector3 beginningPoint; // pointer at the press
        engine::Vector3 currentPoint;   // pointer this frame
        engine::Vector3 deltaPoint;     // pointer of the previous frame (set after the drag hook)
        float deltaTime = 0.0f;         // seconds since the press
        bool isDrag = false;            // this press has become a drag (until the release)
    };

    // Dots per inch assumed when the screen reports none (Android's baseline density).
    static constexpr float kFallbackDpi = 160.0f;

    // Finger travel that turns a press into a drag, centimetres; may be set on the scene object.
    float dragThreshold_cm = 1.0f;
    // The same in pixels, computed at creation from the screen's dots per inch.
    float dragThreshold = 0.0f;
    Data data;
    // A press is in progress / it has become a drag.
    bool isDown = false;
    bool isDrag = false;
    // Master switch: false ignores every new press.
    bool TouchEnabled = true;
    // True accepts presses that start over interface elements.
    bool UseUITouch = false;

    // Pixels for `centimetres` of travel on a screen of `dpi` dots per inch (unknown, 0 or less:
    // kFallbackDpi).
    static float DragThresholdPixels(float centimetres, float dpi);

    void Awake() final;
    void Update() final;

    // May a press start now? Not when switched off; always with UseUITouch; when the pointer is
    // over no interface element; else what CustomUseableTouch says.
    bool CheckUsableTouch();

protected:
    virtual void OnTouchDown(Data data) = 0;
    virtual void OnDragging(Data data) = 0;
    virtual void OnTouchUp(Data data) = 0;
    // Empty hooks: at creation / at the end of every frame's touch steps.
    virtual void OnAwake() {}
    virtual void OnUpdate() {}
    // A press over the interface is accepted when this says so.
    virtual bool CustomUseableTouch() { return false; }
    // Two-finger hooks; never called while multi-touch is off.
    virtual void OnPinch(float /*deltaPixels*/) {}
    virtual void OnMultiTap(int /*taps*/) {}
};

} // namespace game
