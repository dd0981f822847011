/*
 * Turns 16-bit mono samples into an Ogg Vorbis stream in memory and back. Encode writes the three
 * header packets first, then feeds the samples to libvorbis in chunks; finished blocks become
 * packets, packets become pages, and the pages are appended to the result. Decode leaves the work
 * to the engine's reader and accepts only one channel.
 */
#include "tools/synth/OggFile.h"

#include <vorbis/vorbisenc.h>

#include <stdexcept>

#include "engine/audio/VorbisReader.h"

namespace synth {
namespace {

// A fixed serial, where Ogg streams commonly use a random one, keeps repeated encodes of the same
// clip from differing in it.
constexpr int kSerial = 0x50657450; // "PetP"

// The page points into the stream's own buffers, which later calls reuse, so its bytes are copied
// at once.
void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<std::uint8_t> OggFile::Encode(int sampleRate, const std::vector<std::int16_t>& samples,
                                          float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("libvorbis cannot encode " + std::to_string(sampleRate) + " Hz mono");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "petpen-synth");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    std::vector<std::uint8_t> out;
    ogg_packet header;
    ogg_packet commentPacket;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) {
        Append(out, page); // the audio starts on a page of its own
    }

    constexpr std::size_t kChunk = 4096;
    std::size_t at = 0;
    bool ended = false;
    while (!ended) {
        // For 10000 samples the passes take 4096, 4096, 1808 and then 0; the empty pass is needed
        // even when the length is an exact multiple of the chunk.
        const std::size_t n = std::min(kChunk, samples.size() - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                // Dividing by 32768 maps the lowest sample, -32768, to exactly -1.0.
                buffer[0][i] = static_cast<float>(samples[at + i]) / 32768.0f;
            }
            at += n;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n)); // 0 marks the end
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                // Pageout hands over a page only once enough data has gathered, so packets may
                // wait in the stream until a later pass.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    ended = ended || ogg_page_eos(&page) != 0;
                }
            }
        }
        if (n == 0) {
            while (ogg_stream_flush(&stream, &page) != 0) {
                Append(out, page);
            }
            // The empty pass ends the loop whether or not a page with the end mark was seen.
            ended = true;
        }
    }
    // Cleared in reverse order of setup, since the block refers to the DSP state and that state
    // refers to the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool OggFile::Decode(const std::vector<std::uint8_t>& bytes, int& sampleRate,
                     std::vector<std::int16_t>& samples) {
    engine::VorbisReader::Result r = engine::VorbisReader::Decode(bytes);
    // On failure neither output is touched, which lets CheckAll take an empty sample vector as a
    // sign that nothing was decoded.
    if (!r.ok || r.channels != 1) {
        return false;
    }
    sampleRate = r.sampleRate;
    samples = std::move(r.pcm16);
    return true;
}

} // namespace synth
