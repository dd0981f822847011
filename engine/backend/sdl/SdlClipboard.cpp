/*
 * Passes clipboard text between the game and SDL, turning SDL's C strings and error codes into
 * std::string and bool.
 */
#include "engine/backend/sdl/SdlClipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

bool SdlClipboard::SetText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(std::string("SdlClipboard: cannot set the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlClipboard::GetText() {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return {};
    }
    std::string out = text;
    // SDL allocated this string for the caller, so SDL's own free must release it.
    SDL_free(text);
    return out;
}

} // namespace engine
