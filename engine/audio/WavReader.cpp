/*
 * Walks the chunks of a RIFF/WAVE byte buffer and copies the first data chunk out as 16-bit or
 * float samples. The format chunk must come first, because its fields decide how the data is
 * checked and read. Sizes are compared with the bytes left before a chunk's body is read, and a
 * failed check returns through Fail with a reason and ok still false. Chunks of other kinds are
 * skipped.
 */
#include "engine/audio/WavReader.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxSampleRate = 384000;

// Little-endian, whatever the host's byte order: bytes 0x44 0xAC give 0xAC44, which is 44100. The
// caller must have checked that both bytes exist.
std::uint16_t Get16(std::span<const std::uint8_t> in, std::size_t at) {
    return static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8));
}

std::uint32_t Get32(std::span<const std::uint8_t> in, std::size_t at) {
    return static_cast<std::uint32_t>(Get16(in, at)) | (static_cast<std::uint32_t>(Get16(in, at + 2)) << 16);
}

// Compares exactly four bytes, so the space in "fmt " counts; the caller ensures that four bytes
// are there.
bool TagIs(std::span<const std::uint8_t> in, std::size_t at, const char* tag) {
    return std::memcmp(in.data() + at, tag, 4) == 0;
}

WavReader::Result Fail(std::string why) {
    WavReader::Result r;
    r.error = std::move(why);
    return r;
}

} // namespace

WavReader::Result WavReader::Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
        return Fail("not a RIFF/WAVE file");
    }
    bool haveFormat = false;
    std::uint16_t tag = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int bits = 0;
    std::uint16_t blockAlign = 0;

    // The first chunk follows the 12 bytes of "RIFF", the size and "WAVE". The RIFF size itself is
    // not consulted; the buffer's length sets the limit.
    std::size_t pos = 12;
    // A chunk header takes 8 bytes, tag and size; fewer left-over bytes end the walk.
    while (pos + 8 <= bytes.size()) {
        const std::uint32_t size = Get32(bytes, pos + 4);
        const std::size_t body = pos + 8;
        const std::size_t available = bytes.size() - body;
        if (TagIs(bytes, pos, "fmt ")) {
            // The fields read below fill the first 16 bytes of the body.
            if (size < 16 || size > available) {
                return Fail("format chunk is too short");
            }
            tag = Get16(bytes, body);
            channels = Get16(bytes, body + 2);
            rate = Get32(bytes, body + 4);
            blockAlign = Get16(bytes, body + 12);
            bits = Get16(bytes, body + 14);
            if (tag == kFormatExtensible) {
                // The real format is the first two bytes of the sub-format GUID.
                if (size < 40) {
                    return Fail("extensible format chunk is too short");
                }
                tag = Get16(bytes, body + 24);
            }
            haveFormat = true;
        } else if (TagIs(bytes, pos, "data")) {
            if (!haveFormat) {
                return Fail("data chunk before the format chunk");
            }
            // The tag and the bit depth must agree: float with 64 bits or PCM with 24 bits is
            // refused.
            const bool isFloat = tag == kFormatFloat && bits == 32;
            const bool isPcm16 = tag == kFormatPcm && bits == 16;
            if (!isFloat && !isPcm16) {
                return Fail("unsupported sample format (tag " + std::to_string(tag) + ", " +
                            std::to_string(bits) + " bits); only 16-bit PCM and 32-bit float are read");
            }
            if (channels != 1 && channels != 2) {
                return Fail("unsupported channel count " + std::to_string(channels));
            }
            if (rate == 0 || rate > kMaxSampleRate) {
                return Fail("unusable sample rate " + std::to_string(rate));
            }
            const int bytesPerSample = bits / 8;
            // Channels and bits were checked above, so a matching block size is 2, 4 or 8, and the
            // division below never meets 0.
            if (blockAlign != channels * bytesPerSample) {
                return Fail("block size does not match the format");
            }
            if (size > available) {
                return Fail("data chunk runs past the end of the file");
            }
            // A trailing partial frame is dropped.
            const std::size_t frames = size / blockAlign;
            // For 16-bit stereo the block size is 4: a 10-byte chunk gives 2 frames, so 4 samples,
            // and its last 2 bytes are left out.
            const std::size_t count = frames * static_cast<std::size_t>(channels);
            Result r;
            r.ok = true;
            // The rate limit above keeps this cast within the range of int.
            r.sampleRate = static_cast<int>(rate);
            r.channels = channels;
            r.isFloat = isFloat;
            if (isFloat) {
                r.pcmFloat.resize(count);
                for (std::size_t i = 0; i < count; ++i) {
                    // Reinterprets the assembled bits as a float; a numeric cast would convert the
                    // integer's value instead.
                    const float v = std::bit_cast<float>(Get32(bytes, body + i * 4));
                    // A NaN or infinity would poison the mixer; treat it as silence.
                    r.pcmFloat[i] = std::isfinite(v) ? v : 0.0f;
                }
            } else {
                r.pcm16.resize(count);
                for (std::size_t i = 0; i < count; ++i) {
                    // The cast restores the sign: 0xFFFF becomes -1.
                    r.pcm16[i] = static_cast<std::int16_t>(Get16(bytes, body + i * 2));
                }
            }
            return r;
        }
        if (size > available) {
            return Fail("chunk runs past the end of the file");
        }
        // A 5-byte chunk moves on by 6. If the pad byte is absent at the end of the file, pos
        // lands past the end and the loop stops.
        pos = body + size + (size & 1u); // chunks are padded to even sizes
    }
    return Fail(haveFormat ? "no data chunk" : "no format chunk");
}

} // namespace engine
