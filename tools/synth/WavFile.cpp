/*
 * Converts between 16-bit samples and the bytes of a WAV file, and moves such bytes to and from
 * disk. Encoding writes one fixed layout, mono PCM with a 44-byte header, so equal input gives
 * equal bytes and files can be compared whole. Decoding is more lenient: it walks the chunks,
 * skips those it doesn't know and returns nothing when the data doesn't fit. Numbers are put
 * together byte by byte, low byte first, so the result doesn't depend on the machine's byte order.
 */
#include "tools/synth/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace synth {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
}

// Low half first: 44100 (0xAC44) is written as 44 AC 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

// Does no bounds check; the caller makes sure that at + 1 is inside the vector.
std::uint32_t Get16(const std::vector<std::uint8_t>& in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at]) | (static_cast<std::uint32_t>(in[at + 1]) << 8);
}

std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at) {
    return Get16(in, at) | (Get16(in, at + 2) << 16);
}

bool TagIs(const std::vector<std::uint8_t>& in, std::size_t at, const char* tag) {
    return std::memcmp(in.data() + at, tag, 4) == 0;
}

} // namespace

std::vector<std::uint8_t> WavFile::Encode(int sampleRate, const std::vector<std::int16_t>& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts everything after this field, that is the 44 header bytes less the first 8, plus the
    // data. Three samples make 6 data bytes, so 42 is stored and the file is 50 bytes long.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, rate);
    Put32(out, rate * 2); // bytes per second
    Put16(out, 2);        // block align
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::int16_t s : samples) {
        // The cast to unsigned keeps the bit pattern: -2 becomes 0xFFFE and is written as FE FF.
        Put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

std::optional<WavFile::Pcm> WavFile::Decode(const std::vector<std::uint8_t>& bytes) {
    // The size test comes first because TagIs reads without checking bounds.
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    Pcm pcm;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint32_t size = Get32(bytes, pos + 4);
        const std::size_t body = pos + 8;
        // Compared by subtraction, which can't wrap because the loop condition keeps body within
        // the vector.
        if (size > bytes.size() - body) {
            return std::nullopt;
        }
        if (TagIs(bytes, pos, "fmt ")) {
            // The fields read below reach up to byte 15 of the chunk, hence the minimum of 16.
            if (size < 16 || Get16(bytes, body) != 1) {
                return std::nullopt;
            }
            pcm.channels = static_cast<int>(Get16(bytes, body + 2));
            pcm.sampleRate = static_cast<int>(Get32(bytes, body + 4));
            pcm.bitsPerSample = static_cast<int>(Get16(bytes, body + 14));
            haveFormat = true;
        } else if (TagIs(bytes, pos, "data")) {
            // The format has to come before the data, since the samples can't be interpreted
            // without it.
            if (!haveFormat || pcm.bitsPerSample != 16) {
                return std::nullopt;
            }
            // An odd byte at the end is ignored: a size of 5 gives two samples. With several
            // channels the samples stay interleaved as stored.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                pcm.samples.push_back(
                    static_cast<std::int16_t>(static_cast<std::uint16_t>(Get16(bytes, body + i))));
            }
            return pcm;
        }
        // Chunks are padded to an even length and the padding isn't part of size, so a 5-byte
        // chunk takes up 6.
        pos = body + size + (size & 1u);
    }
    return std::nullopt;
}

// Nothing is returned if the file can't be opened, whereas an empty file gives an empty vector.
std::optional<std::vector<std::uint8_t>> WavFile::ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WavFile::WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Opening with trunc discards the old content at once, before the new bytes are written.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace synth
