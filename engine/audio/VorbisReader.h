#pragma once
// VorbisReader — reads Ogg Vorbis files (mono or stereo) into 16-bit samples, all at once. The
// game's clips ship as Vorbis: a tenth of the bytes of PCM, decoded in a few milliseconds, with
// no encoder delay, so a looped clip still wraps onto itself without a seam.
#include <cstdint>
#include <span>

#include "engine/audio/WavReader.h"

namespace engine {

class VorbisReader {
public:
    using Result = WavReader::Result; // pcm16 filled, isFloat false

    // Files larger than this are refused before decoding (a clip is a few hundred kilobytes).
    static constexpr std::size_t kMaxBytes = 32u << 20;
    // Decoded clips longer than this are refused (ten minutes of stereo at 48 kHz).
    static constexpr std::size_t kMaxSamples = 10u * 60u * 48000u * 2u;

    static Result Decode(std::span<const std::uint8_t> bytes);
};

} // namespace engine
