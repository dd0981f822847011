/*
 * Decodes a whole Ogg Vorbis file from memory into interleaved 16-bit samples through stb_vorbis,
 * which is compiled into this translation unit by the include below. Decode checks the size, opens
 * the stream, checks its shape, then pulls chunks until the decoder gives no more. Once the open
 * succeeds, each way out has to close the decoder. Refusals come back as a Result with ok false
 * and a reason.
 */
#include "engine/audio/VorbisReader.h"

#include <climits>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wunknown-warning-option"
#endif
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop
// stb_vorbis leaves short macro names behind.
#undef L
#undef C
#undef R

namespace engine {
namespace {

VorbisReader::Result Fail(std::string why) {
    VorbisReader::Result r;
    r.error = std::move(why);
    return r;
}

} // namespace

VorbisReader::Result VorbisReader::Decode(std::span<const std::uint8_t> bytes) {
    // stb_vorbis takes the length as an int, hence the second bound.
    if (bytes.size() > kMaxBytes || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return Fail("the file is too large for a clip");
    }
    int error = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (v == nullptr) {
        return Fail("not an Ogg Vorbis stream, or a damaged one (stb_vorbis error " + std::to_string(error) +
                    ")");
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    Result r;
    if (info.channels != 1 && info.channels != 2) {
        stb_vorbis_close(v);
        return Fail(std::to_string(info.channels) + " channels (mono or stereo only)");
    }
    if (info.sample_rate == 0 || info.sample_rate > 192000) {
        stb_vorbis_close(v);
        return Fail("a sample rate of " + std::to_string(info.sample_rate) + " Hz");
    }
    r.sampleRate = static_cast<int>(info.sample_rate);
    r.channels = info.channels;
    // The stream's last granule position is its exact length; a damaged or cut file may not
    // say, then the samples are gathered until the decoder stops.
    const unsigned int frames = stb_vorbis_stream_length_in_samples(v);
    if (frames > 0 &&
        static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels) <= kMaxSamples) {
        r.pcm16.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(info.channels));
    }
    // The capacity is passed in shorts, but the decoder returns frames per channel: a full stereo
    // chunk is 2048 frames, and got * channels gives the 4096 values to append.
    short chunk[4096];
    for (;;) {
        const int got = stb_vorbis_get_samples_short_interleaved(v, info.channels, chunk,
                                                                 static_cast<int>(std::size(chunk)));
        if (got <= 0) {
            break;
        }
        r.pcm16.insert(r.pcm16.end(), chunk, chunk + got * info.channels);
        // Checked while decoding, because the declared length may be missing or wrong. The data
        // passes the limit by one chunk at most before it is refused.
        if (r.pcm16.size() > kMaxSamples) {
            stb_vorbis_close(v);
            return Fail("longer than a clip may be");
        }
    }
    // Read before the close, which frees the decoder. The code is used only when nothing was
    // decoded; a stream that breaks off later keeps the samples gathered so far.
    const int last = stb_vorbis_get_error(v);
    stb_vorbis_close(v);
    if (r.pcm16.empty()) {
        return Fail("no samples (stb_vorbis error " + std::to_string(last) + ")");
    }
    r.ok = true;
    return r;
}

} // namespace engine
