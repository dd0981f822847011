/*
 * Runs one image pick at a time: Pick stores the callback and opens the backend, OnFrame polls it
 * in the AfterInput phase, and the answer goes to the callback. A non-empty done is what marks a
 * pick as open, for every method here. s_gone is tested before System() is touched, since the
 * static system may already be destroyed at exit.
 */
#include "engine/platform/ImagePicker.h"

#include "engine/core/FrameSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Set once the system is gone at exit: a backend closed later (a window kept to the end) finds
// nothing to reset.
constinit bool s_gone = false;

class ImagePickerSystem : public FrameSystem {
public:
    ImagePickerSystem() = default;
    ~ImagePickerSystem() override { s_gone = true; }
    ImagePickerSystem(const ImagePickerSystem&) = delete;
    ImagePickerSystem& operator=(const ImagePickerSystem&) = delete;

    void OnFrame(FramePhase phase) override;
    void OnWorldReset() override;

    std::unique_ptr<ImagePickerBackend> backend;
    ImagePicker::Done done;
    bool registered = false;
    bool toldUnavailable = false; // a missing chooser is logged once, not on every tap
};

ImagePickerSystem& System() {
    static ImagePickerSystem system;
    return system;
}

void ImagePickerSystem::OnFrame(FramePhase phase) {
    if (phase != FramePhase::AfterInput || !done) {
        return;
    }
    std::optional<ImagePick> answer;
    // Without a backend the pick still ends through the callback, in a frame and not inside Pick.
    if (backend == nullptr) {
        answer = ImagePick{ImagePick::Outcome::Unavailable, {}, {}, "no image chooser on this platform"};
    } else {
        answer = backend->Poll();
    }
    if (answer) {
        if (answer->outcome == ImagePick::Outcome::Unavailable && !toldUnavailable) {
            Log::Warning("ImagePicker: " + answer->detail);
            toldUnavailable = true;
        }
        // Cleared first: the callback may start the next pick.
        ImagePicker::Done finished = std::move(done);
        done = nullptr;
        finished(std::move(*answer));
    }
}

// The pending callback is dropped without being called, so it cannot reach into the world that was
// reset.
void ImagePickerSystem::OnWorldReset() {
    if (done && backend != nullptr) {
        backend->Abandon();
    }
    done = nullptr;
}

} // namespace

void ImagePicker::SetBackend(std::unique_ptr<ImagePickerBackend> backend) {
    if (s_gone) {
        return;
    }
    ImagePickerSystem& s = System();
    if (s.done && s.backend != nullptr) {
        s.backend->Abandon();
    }
    s.done = nullptr;
    s.backend = std::move(backend);
    // A new backend may log its own first failure.
    s.toldUnavailable = false;
}

bool ImagePicker::Pick(Done done) {
    if (s_gone) {
        return false;
    }
    ImagePickerSystem& s = System();
    if (s.done) {
        return false;
    }
    // Joins the world's systems at the first pick, and once only.
    if (!s.registered) {
        World::Get().AddSystem(&s);
        s.registered = true;
    }
    // An empty callback becomes one that does nothing; stored as it is, it would make the pick
    // look closed and OnFrame would never poll.
    s.done = done ? std::move(done) : [](ImagePick) {};
    if (s.backend != nullptr) {
        s.backend->Open();
    }
    return true;
}

bool ImagePicker::IsOpen() {
    return !s_gone && static_cast<bool>(System().done);
}

} // namespace engine
