#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

// Ogg Vorbis (libvorbisenc, quality-based VBR) of 16-bit mono samples. The stream's serial
// number is fixed and its length exact (the last page's granule position), so a clip decodes to
// as many samples as were rendered.
class OggFile {
public:
    // quality: libvorbis's -0.1 .. 1.0 (0.3 is about 36 kbit/s for mono at 22.05 kHz).
    static std::vector<std::uint8_t> Encode(int sampleRate, const std::vector<std::int16_t>& samples,
                                            float quality);
    // Decodes with the game's own reader; false when the bytes are not a mono Vorbis stream.
    static bool Decode(const std::vector<std::uint8_t>& bytes, int& sampleRate,
                       std::vector<std::int16_t>& samples);
};

} // namespace synth
