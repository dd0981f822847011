#pragma once
// WebProbe — what the page's test hook reports about the running game, as one JSON object: the
// pen's mode and level, the install id, the saved preferences, the interface buttons a finger
// could tap now and the pets that could be dragged (each at a point where a press picks it), in
// CSS pixels from the canvas's top left.
// It reads the game; it never changes it. It also notes when the menu first became tappable.
#include <memory>
#include <string>

namespace app {

class WebProbe {
public:
    explicit WebProbe(float pixelRatio) : m_pixelRatio(pixelRatio) {}
    // After each frame: notes the first frame with a tappable menu.
    void AfterFrame(double pageMilliseconds);
    void SetPixelRatio(float ratio) { m_pixelRatio = ratio; }
    std::string Json() const;
    // Test actions: "copy:TEXT" puts TEXT on the clipboard, "pick" opens the image chooser,
    // "open:URL" opens an address as the game would, "save" stores a counter under a key of its
    // own, "event:NAME" logs an analytics event NAME; what they gave shows in Json() as "copied",
    // "picked", "opened" and the saved values.
    void Act(const std::string& what);

private:
    bool m_copied = false;
    bool m_opened = false;
    int m_saves = 0;
    std::string m_picked; // the last pick's outcome and size, "" before one ended
    float m_pixelRatio = 1.0f;
    double m_firstFrameMs = -1.0;
    double m_menuReadyMs = -1.0;
    double m_lastPageMs = 0.0; // page time of the last frame, for the game clock against it
};

} // namespace app
