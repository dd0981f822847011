/*
 * Assembles a WAVE file in memory as a run of chunk bytes, which Bytes() wraps in the 12-byte RIFF
 * header. The chunk methods append in call order and return the builder, so a test writes a whole
 * file as one chained expression. Nothing is validated: wrong sizes, missing chunks and odd
 * formats go through as given. Every number is written low byte first by Put16 and Put32, whatever
 * the host's byte order.
 */
#pragma once
// WavBytes — builds RIFF/WAVE files chunk by chunk, so tests can make good and damaged ones.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testutil {

class WavBytes {
public:
    // The size field counts the body without its pad byte: a 3-byte body is stored as size 3
    // followed by four bytes.
    WavBytes& Chunk(const char* tag, const std::vector<std::uint8_t>& body, bool pad = true) {
        Tag(m_chunks, tag);
        Put32(m_chunks, static_cast<std::uint32_t>(body.size()));
        m_chunks.insert(m_chunks.end(), body.begin(), body.end());
        if (pad && body.size() % 2 == 1) {
            m_chunks.push_back(0);
        }
        return *this;
    }
    // A plain 16-byte format chunk.
    WavBytes& Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
        return Chunk("fmt ", FormatBody(tag, channels, rate, bits));
    }
    // A chunk header that claims `size` bytes, followed by what the file really holds.
    WavBytes& RawChunk(const char* tag, std::uint32_t size, const std::vector<std::uint8_t>& body) {
        // The size is written unchecked and no pad byte is added, so the claim and the body may
        // disagree.
        Tag(m_chunks, tag);
        Put32(m_chunks, size);
        m_chunks.insert(m_chunks.end(), body.begin(), body.end());
        return *this;
    }
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out;
        out.reserve(12 + m_chunks.size());
        Tag(out, "RIFF");
        // RIFF's size leaves out the first 8 bytes: with no chunks it is 4 in a 12-byte file.
        Put32(out, static_cast<std::uint32_t>(4 + m_chunks.size()));
        Tag(out, "WAVE");
        out.insert(out.end(), m_chunks.begin(), m_chunks.end());
        return out;
    }

    static std::vector<std::uint8_t> FormatBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                                                std::uint16_t bits) {
        std::vector<std::uint8_t> b;
        // Bytes per frame: 2 channels at 16 bits give 2 * 16 / 8 = 4.
        const auto align = static_cast<std::uint16_t>(channels * bits / 8);
        Put16(b, tag);
        Put16(b, channels);
        Put32(b, rate);
        Put32(b, rate * align);
        Put16(b, align);
        Put16(b, bits);
        return b;
    }
    static std::vector<std::uint8_t> Int16(const std::vector<std::int16_t>& samples) {
        std::vector<std::uint8_t> b;
        for (std::int16_t s : samples) {
            Put16(b, static_cast<std::uint16_t>(s));
        }
        return b;
    }
    static std::vector<std::uint8_t> Float32(const std::vector<float>& samples) {
        std::vector<std::uint8_t> b;
        for (float s : samples) {
            std::uint32_t bits = 0;
            // Copies the bit pattern, so NaN and infinities reach the file unchanged.
            std::memcpy(&bits, &s, 4);
            Put32(b, bits);
        }
        return b;
    }
    static void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    static void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
        Put16(b, static_cast<std::uint16_t>(v & 0xFFFF));
        Put16(b, static_cast<std::uint16_t>(v >> 16));
    }
    static void Tag(std::vector<std::uint8_t>& b, const char* tag) {
        // Reads exactly four characters, so a short name needs its trailing space, as in "fmt ".
        for (int i = 0; i < 4; ++i) {
            b.push_back(static_cast<std::uint8_t>(tag[i]));
        }
    }

private:
    std::vector<std::uint8_t> m_chunks;
};

} // namespace testutil
