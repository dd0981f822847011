#pragma once
// DesktopImageChooser — the desktop's file chooser for ImagePicker, filtered to PNG and JPEG.
// It asks, in order: the freedesktop portal (org.freedesktop.portal.FileChooser on the running
// session bus) where one answers, else zenity, else kdialog, whichever is on PATH; the tools are started
// by argument vector, never through a shell. Everything runs on a worker thread (the chooser, the
// file read and the decode check); Poll hands the answer to the main thread.
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>

#include "engine/platform/ImagePickerBackend.h"

struct _GCancellable;

namespace engine {

class DesktopImageChooser : public ImagePickerBackend {
public:
    DesktopImageChooser() = default;
    ~DesktopImageChooser() override;
    DesktopImageChooser(const DesktopImageChooser&) = delete;
    DesktopImageChooser& operator=(const DesktopImageChooser&) = delete;

    void Open() override;
    std::optional<ImagePick> Poll() override;
    void Abandon() override;

    // Reads a chosen file into a Picked answer, or NotAnImage when it cannot be read or decoded.
    static ImagePick ReadChosenFile(const std::string& path);

private:
    void Work();
    std::optional<ImagePick> AskPortal();
    ImagePick AskTool(const std::string& program, const std::string& tool);
    bool IsAbandoned();
    void Finish(ImagePick answer);

    std::thread m_worker;
    std::mutex m_mutex; // guards what follows
    std::optional<ImagePick> m_answer;
    pid_t m_child = 0;
    bool m_abandoned = false;
    _GCancellable* m_cancel = nullptr; // stops a D-Bus call of an abandoned pick
};

} // namespace engine
