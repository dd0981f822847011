#pragma once
// AudioClip — decoded sound data: sample rate, channels and interleaved PCM frames, kept either as
// 16-bit integers or as 32-bit floats (whatever the file held). Its shape never changes once made;
// sources share clips through AudioClipPtr and compare them by identity. A clip read from a
// resource may let its samples go while a sound device holds its own copy of them (the clip's
// length and shape stay); reading them again decodes the file anew. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/WavReader.h"

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

enum class SampleFormat { Int16, Float32 };

class AudioClip {
public:
    // Decodes the resource at a path without extension ("bgm"). A missing or broken file logs
    // an error naming it and gives nothing.
    static AudioClipPtr Load(const std::string& resourcePath);
    // A clip from 16-bit interleaved frames; nothing when the rate or channel count is unusable.
    static AudioClipPtr FromInt16(std::string name, int sampleRate, int channels,
                                  std::vector<std::int16_t> pcm);
    static AudioClipPtr FromFloat(std::string name, int sampleRate, int channels, std::vector<float> pcm);
    // Whether a file of this name is of a kind clips are read from (.ogg Ogg Vorbis, .wav).
    static bool IsClipFile(const std::string& file);
    // The samples of a clip file's bytes, decoded as its extension says.
    static WavReader::Result DecodeFile(const std::string& file, std::span<const std::uint8_t> bytes);

    const std::string& name() const { return m_name; }
    // Frames per second (44100, 22050).
    int frequency() const { return m_sampleRate; }
    // 1 (mono) or 2 (stereo, interleaved left/right).
    int channels() const { return m_channels; }
    // Number of frames (one sample per channel each).
    std::int64_t samples() const { return m_frames; }
    // Length in seconds.
    double length() const;
    SampleFormat format() const { return m_format; }

    // The data in its stored form; the other one is empty. Let-go samples are read again first;
    // a file that can no longer be read (or now reads differently) gives nothing, logged.
    const std::vector<std::int16_t>& pcm16() const;
    const std::vector<float>& pcmFloat() const;
    // The data as 16-bit integers whatever its stored form (floats are clamped to [-1, 1]).
    std::vector<std::int16_t> ToInt16() const;

    // Whether the samples are in memory now.
    bool HoldsSamples() const { return !m_released; }
    // For a device that has copied the samples into its own storage: lets them go when they can
    // be read again from the clip's resource. False, and nothing changes, for a clip made in memory.
    bool ReleaseSamples() const;

private:
    AudioClip() = default;
    void ReadAgain() const;

    std::string m_name;
    std::string m_resource; // where Load read it from; empty for a clip made in memory
    int m_sampleRate = 0;
    int m_channels = 0;
    std::int64_t m_frames = 0;
    SampleFormat m_format = SampleFormat::Int16;
    // A cache of the resource's samples for a loaded clip (see ReleaseSamples).
    mutable std::vector<std::int16_t> m_pcm16;
    mutable std::vector<float> m_pcmFloat;
    mutable bool m_released = false;
};

} // namespace engine
