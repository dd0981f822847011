// WAV clips: decoded and turned into a clip as the sound manager does.
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavReader.h"
#include "fuzz/FuzzQuiet.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Decodes the input, stops if the reader refuses it, and otherwise builds a clip and asks for its
// length.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    engine::WavReader::Result wav = engine::WavReader::Decode(std::span<const std::uint8_t>(data, size));
    if (!wav.ok) {
        return 0;
    }
    // The flag tells which sample buffer to use; that buffer is moved from, so wav's samples must
    // not be read afterwards.
    const engine::AudioClipPtr clip =
        wav.isFloat
            ? engine::AudioClip::FromFloat("fuzz", wav.sampleRate, wav.channels, std::move(wav.pcmFloat))
            : engine::AudioClip::FromInt16("fuzz", wav.sampleRate, wav.channels, std::move(wav.pcm16));
    if (clip) {
        (void)clip->length();
    }
    return 0;
}
