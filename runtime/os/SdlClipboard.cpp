#include <SDL.h>

#include "runtime/os/Clipboard.h"

namespace rt {

bool SdlClipboard::setText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

std::string SdlClipboard::text() const {
    char* t = SDL_GetClipboardText(); // "" when empty or on failure
    if (!t) return {};
    std::string out = t;
    SDL_free(t);
    return out;
}

} // namespace rt
