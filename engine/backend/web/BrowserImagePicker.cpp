/*
 * Lets the player pick an image through the page's file input and checks the bytes before handing
 * them over. Open has the page create Module.webPick and start the chooser; Poll reads its state,
 * and once that is no longer waiting, copies the results out, drops the object and returns one
 * answer. m_open tells whether a pick is under way, and Abandon ends one without an answer.
 */
#include "engine/backend/web/BrowserImagePicker.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/resources/ImageFile.h"

namespace engine {
namespace {

// Pick states in Module.webPick.state.
enum State : int { kWaiting = 0, kPicked = 1, kCanceled = 2, kFailed = 3 };

// clang-format off
EM_JS(void, petpen_web_pick_open, (double maxBytes), {
    Module.webPick = { state: 0, bytes: null, name: "", detail: "" };
    Module.chooseFile(Module.webPick, "image/*", maxBytes,
                      (file, pick) => file.arrayBuffer().then((buffer) => { pick.bytes = new Uint8Array(buffer); }));
});
// With no pick object this reads as canceled (2), so an open pick still gets an answer.
EM_JS(int, petpen_web_pick_state, (), {
    return Module.webPick ? Module.webPick.state : 2;
});
// The picked bytes, malloc'ed, their count in *size.
EM_JS(unsigned char*, petpen_web_pick_bytes, (int* size), {
    const bytes = Module.webPick.bytes || new Uint8Array(0);
    HEAP32[size >> 2] = bytes.length;
    if (bytes.length === 0) return 0;
    const out = _malloc(bytes.length);
    HEAPU8.set(bytes, out);
    return out;
});
// A missing name or detail becomes an empty string, never null, so TakeText can always copy it.
// The buffer is malloc'ed, and TakeText frees it.
EM_JS(char*, petpen_web_pick_text, (int which), {
    const pick = Module.webPick || {};
    const text = (which === 0 ? pick.name : pick.detail) || "";
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(void, petpen_web_pick_forget, (), {
    Module.webPick = null;
});
// clang-format on

std::string TakeText(int which) {
    char* raw = petpen_web_pick_text(which);
    std::string text = raw;
    std::free(raw);
    return text;
}

} // namespace

BrowserImagePicker::~BrowserImagePicker() {
    Abandon();
}

void BrowserImagePicker::Open() {
    m_open = true;
    petpen_web_pick_open(static_cast<double>(ImageFile::kMaxFileBytes));
}

std::optional<ImagePick> BrowserImagePicker::Poll() {
    if (!m_open) {
        return std::nullopt;
    }
    const int state = petpen_web_pick_state();
    if (state == kWaiting) {
        return std::nullopt;
    }
    ImagePick pick;
    // Both texts must be copied before petpen_web_pick_forget drops the object that holds them.
    pick.name = TakeText(0);
    pick.detail = TakeText(1);
    if (state == kCanceled) {
        pick.outcome = ImagePick::Outcome::Canceled;
    } else if (state == kFailed) {
        pick.outcome = ImagePick::Outcome::NotAnImage;
    } else {
        int size = 0;
        unsigned char* raw = petpen_web_pick_bytes(&size);
        // An empty file comes back as a null pointer with size 0: the range is then empty, and
        // freeing null does nothing.
        std::vector<std::uint8_t> bytes(raw, raw + size);
        std::free(raw);
        if (ImageFile::Probe(bytes)) {
            pick.outcome = ImagePick::Outcome::Picked;
            pick.bytes = std::move(bytes);
        } else {
            pick.outcome = ImagePick::Outcome::NotAnImage;
            pick.detail = pick.name + " is not a PNG or JPEG image of at most 16 megapixels";
        }
    }
    // Releases the page's copy of the bytes. With m_open false, the next Poll returns nothing, so
    // an answer is given once.
    petpen_web_pick_forget();
    m_open = false;
    return pick;
}

void BrowserImagePicker::Abandon() {
    // Without an open pick this does nothing, so it can be called again, as the destructor does.
    if (m_open) {
        petpen_web_pick_forget();
        m_open = false;
    }
}

} // namespace engine
