#pragma once
// WavReader — reads RIFF/WAVE files: PCM 16-bit and IEEE float 32-bit (plain or extensible
// format tag), mono or stereo. Anything else, or a damaged file, is refused with a reason.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class WavReader {
public:
    struct Result {
        bool ok = false;
        std::string error; // why the file was refused (empty when ok)
        int sampleRate = 0;
        int channels = 0;
        bool isFloat = false;
        std::vector<std::int16_t> pcm16; // interleaved, when !isFloat
        std::vector<float> pcmFloat;     // interleaved, when isFloat
    };

    static Result Decode(std::span<const std::uint8_t> bytes);
};

} // namespace engine
