#pragma once
// KivoNativeErrorCode — why an image pick failed; sent as its number in text.
namespace game {

enum class KivoNativeErrorCode {
    kPicImageUserCanceled = 1, // the player cancelled the picker
    kPickImageLoadFailed = 2,  // the chosen image failed to load
    kPickImageNativeError = 3, // the platform reported an error
};

} // namespace game
