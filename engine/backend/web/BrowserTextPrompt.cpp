#include "engine/backend/web/BrowserTextPrompt.h"

#include <emscripten.h>

#include <cstdlib>

namespace engine {
namespace {

// clang-format off
// The answer, malloc'ed; null when the player cancelled.
EM_JS(char*, petpen_web_prompt, (const char* message), {
    let answer = null;
    try {
        answer = window.prompt(UTF8ToString(message), "");
    } catch (e) {
        console.error("TextPrompt >>> the browser would not ask: " + e);
    }
    if (answer === null) return 0;
    const size = lengthBytesUTF8(answer) + 1;
    const out = _malloc(size);
    stringToUTF8(answer, out, size);
    return out;
});
// clang-format on

} // namespace

std::optional<std::string> BrowserTextPrompt::Ask(const std::string& message) {
    char* raw = petpen_web_prompt(message.c_str());
    if (raw == nullptr) {
        return std::nullopt;
    }
    std::string answer = raw;
    std::free(raw);
    return answer;
}

} // namespace engine
