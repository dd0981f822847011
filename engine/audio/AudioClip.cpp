/*
 * Turns a sound resource into a clip and can drop its samples and decode them again later. Load
 * resolves the path, decodes by extension and hands the data to FromInt16 or FromFloat, which
 * check the shape and build the object. Only a clip that Load tagged with m_resource can release
 * its samples; the sample accessors and ToInt16 call ReadAgain first, so released data comes back
 * on first use. The shape fields survive a release and are what ReadAgain checks the fresh decode
 * against.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/VorbisReader.h"
#include "engine/audio/WavReader.h"
#include "engine/core/Log.h"
#include "engine/core/Str.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {
namespace {

// Interleaved data must hold whole frames: 7 samples in stereo are refused, 8 make 4 frames. The
// channel test comes before the modulo, so 0 channels cannot divide by zero. An empty buffer
// passes and makes a clip of 0 frames.
bool Usable(int sampleRate, int channels, std::size_t count) {
    return sampleRate > 0 && (channels == 1 || channels == 2) &&
           count % static_cast<std::size_t>(channels) == 0;
}

std::string LowerExtension(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    // Going through unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which is undefined.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

} // namespace

bool AudioClip::IsClipFile(const std::string& file) {
    const std::string ext = LowerExtension(file);
    return ext == ".wav" || ext == ".ogg";
}

// Anything but .ogg goes to the WAV reader, so a caller that wants other extensions refused asks
// IsClipFile first, as Load does.
WavReader::Result AudioClip::DecodeFile(const std::string& file, std::span<const std::uint8_t> bytes) {
    return LowerExtension(file) == ".ogg" ? VorbisReader::Decode(bytes) : WavReader::Decode(bytes);
}

AudioClipPtr AudioClip::Load(const std::string& resourcePath) {
    const std::optional<std::string> file = Resources::Resolve(resourcePath);
    if (!file) {
        Log::Error(Str("audio clip \"", resourcePath, "\": no such resource"));
        return nullptr;
    }
    if (!IsClipFile(*file)) {
        Log::Error(Str("audio clip \"", resourcePath, "\": ", *file, " is neither Ogg Vorbis nor WAV"));
        return nullptr;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = Resources::LoadBytes(resourcePath);
    if (!bytes) {
        Log::Error(Str("audio clip \"", resourcePath, "\": cannot read ", *file));
        return nullptr;
    }
    WavReader::Result wav = DecodeFile(*file, *bytes);
    if (!wav.ok) {
        Log::Error(Str("audio clip \"", resourcePath, "\": ", *file, ": ", wav.error));
        return nullptr;
    }
    const std::string name = std::filesystem::path(resourcePath).filename().string();
    AudioClipPtr clip = wav.isFloat ? FromFloat(name, wav.sampleRate, wav.channels, std::move(wav.pcmFloat))
                                    : FromInt16(name, wav.sampleRate, wav.channels, std::move(wav.pcm16));
    if (clip) {
        // Made just above and not yet shared.
        const_cast<AudioClip&>(*clip).m_resource = resourcePath;
    }
    return clip;
}

const std::vector<std::int16_t>& AudioClip::pcm16() const {
    ReadAgain();
    return m_pcm16;
}

const std::vector<float>& AudioClip::pcmFloat() const {
    ReadAgain();
    return m_pcmFloat;
}

bool AudioClip::ReleaseSamples() const {
    if (m_resource.empty()) {
        return false;
    }
    m_released = true;
    // Swapping with a temporary gives the storage back, where clear() would keep the capacity.
    // References obtained earlier from pcm16() or pcmFloat() see an empty vector from here on.
    std::vector<std::int16_t>().swap(m_pcm16);
    std::vector<float>().swap(m_pcmFloat);
    return true;
}

void AudioClip::ReadAgain() const {
    if (!m_released) {
        return;
    }
    // Cleared before reading, so a failure is logged once and later calls return the empty vectors
    // without trying the file again, until the next release.
    m_released = false;
    const std::optional<std::string> file = Resources::Resolve(m_resource);
    const std::optional<std::vector<std::uint8_t>> bytes = Resources::LoadBytes(m_resource);
    WavReader::Result wav = file && bytes ? DecodeFile(*file, *bytes) : WavReader::Result{};
    const std::size_t count = wav.isFloat ? wav.pcmFloat.size() : wav.pcm16.size();
    // Users of the clip already rely on its shape, so the new decode must match it exactly: 1000
    // stereo frames need 2000 samples.
    const bool same = wav.ok && wav.sampleRate == m_sampleRate && wav.channels == m_channels &&
                      wav.isFloat == (m_format == SampleFormat::Float32) &&
                      count == static_cast<std::size_t>(m_frames) * static_cast<std::size_t>(m_channels);
    if (!same) {
        Log::Error(Str("audio clip \"", m_resource, "\": ",
                       wav.ok ? "the file changed" : "cannot read it again", "; it plays as silence"));
        return;
    }
    m_pcm16 = std::move(wav.pcm16);
    m_pcmFloat = std::move(wav.pcmFloat);
}

AudioClipPtr AudioClip::FromInt16(std::string name, int sampleRate, int channels,
                                  std::vector<std::int16_t> pcm) {
    if (!Usable(sampleRate, channels, pcm.size())) {
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_sampleRate = sampleRate;
    clip->m_channels = channels;
    // Counted before the move below empties pcm: 88200 stereo values are 44100 frames.
    clip->m_frames = static_cast<std::int64_t>(pcm.size()) / channels;
    clip->m_format = SampleFormat::Int16;
    clip->m_pcm16 = std::move(pcm);
    return clip;
}

AudioClipPtr AudioClip::FromFloat(std::string name, int sampleRate, int channels, std::vector<float> pcm) {
    if (!Usable(sampleRate, channels, pcm.size())) {
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_sampleRate = sampleRate;
    clip->m_channels = channels;
    clip->m_frames = static_cast<std::int64_t>(pcm.size()) / channels;
    clip->m_format = SampleFormat::Float32;
    clip->m_pcmFloat = std::move(pcm);
    return clip;
}

double AudioClip::length() const {
    return m_sampleRate > 0 ? static_cast<double>(m_frames) / static_cast<double>(m_sampleRate) : 0.0;
}

std::vector<std::int16_t> AudioClip::ToInt16() const {
    ReadAgain();
    if (m_format == SampleFormat::Int16) {
        return m_pcm16;
    }
    std::vector<std::int16_t> out(m_pcmFloat.size());
    for (std::size_t i = 0; i < m_pcmFloat.size(); ++i) {
        const float v = std::clamp(m_pcmFloat[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps the range symmetric: 1.0 gives 32767, -1.0 gives -32767, and 0.5
        // gives 16384 (16383.5 rounded away from zero).
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
    return out;
}

} // namespace engine
