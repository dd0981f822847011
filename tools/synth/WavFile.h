#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace synth {

// Canonical 44-byte-header PCM WAV, 16-bit mono, little-endian on every host.
class WavFile {
public:
    struct Pcm {
        int sampleRate = 0;
        int channels = 0;
        int bitsPerSample = 0;
        std::vector<std::int16_t> samples;
    };

    static std::vector<std::uint8_t> Encode(int sampleRate, const std::vector<std::int16_t>& samples);
    // Reads back what Encode writes (and plain 16-bit PCM WAVs in general); nullopt if malformed.
    static std::optional<Pcm> Decode(const std::vector<std::uint8_t>& bytes);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
    static bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
};

} // namespace synth
