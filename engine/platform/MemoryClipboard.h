#pragma once
// MemoryClipboard — a clipboard that lives in this process only: headless runs and tests.
#include <string>

#include "engine/platform/ClipboardBackend.h"

namespace engine {

class MemoryClipboard : public ClipboardBackend {
public:
    bool SetText(const std::string& text) override {
        m_text = text;
        return true;
    }
    std::string GetText() override { return m_text; }

private:
    std::string m_text;
};

} // namespace engine
