#include "engine/backend/openal/OpenAlAudioDevice.h"

#include "engine/core/Log.h"
#include "engine/core/Str.h"

// OpenAL Soft: the core API and the loopback extension. The browser's OpenAL (emscripten) has
// the core API only, so there the loopback kind is never available.
#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define PETPEN_AL_LOOPBACK 1
#endif

// ALSA is looked up at run time on the desktop; the browser has no ALSA and no dlopen.
#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define PETPEN_QUIET_ALSA 1
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace engine {
namespace {

// OpenAL refuses a pitch of 0 or less; this is slow enough to sound stopped.
constexpr float kMinPitch = 0.01f;

#if PETPEN_QUIET_ALSA
// ALSA's error reports (its own lines on stderr) while OpenAL Soft looks for a card.
void SilentAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                     const char* /*fmt*/, ...) {}
#endif

// A machine without a sound card is ordinary (servers, CI): OpenAL Soft and the ALSA library
// would each say so on stderr in their own words, about ten lines; the game says it once.
// OpenAL Soft loads ALSA itself, so the handler is set on the library it will get. A log level
// the user chose is left alone.
void QuietenSoundLibraries() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#if PETPEN_QUIET_ALSA
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&SilentAlsaError);
    }
    // The handle stays open: the handler must outlive OpenAL's use of the library.
#endif
}

struct Voice {
    ALuint source = 0;
    AudioClipPtr clip;
    bool waiting = false; // counting down a delayed start
    bool paused = false;
    double delay = 0.0;
};

struct Buffer {
    AudioClipPtr clip; // keeps the key alive while the buffer exists
    ALuint buffer = 0;
};

} // namespace

struct OpenAlAudioDevice::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
#ifdef PETPEN_AL_LOOPBACK
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
#endif
    std::unordered_map<VoiceId, Voice> voices;
    std::unordered_map<const AudioClip*, Buffer> buffers;
    VoiceId next = 1;

    ~Impl() {
        if (context != nullptr) {
            alcMakeContextCurrent(context);
            for (auto& [id, v] : voices) {
                alDeleteSources(1, &v.source);
            }
            for (auto& [clip, b] : buffers) {
                alDeleteBuffers(1, &b.buffer);
            }
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
    }

    Voice* Find(VoiceId id) {
        auto it = voices.find(id);
        return it != voices.end() ? &it->second : nullptr;
    }
    const Voice* Find(VoiceId id) const {
        auto it = voices.find(id);
        return it != voices.end() ? &it->second : nullptr;
    }

    ALint State(const Voice& v) const {
        ALint state = AL_INITIAL;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        return state;
    }

    ALuint BufferFor(const AudioClipPtr& clip) {
        if (!clip || clip->samples() <= 0) {
            return 0;
        }
        if (auto it = buffers.find(clip.get()); it != buffers.end()) {
            return it->second.buffer;
        }
        // Float clips go in as 16-bit so no float extension is needed; 16-bit ones go in as they
        // are, without a third copy of their samples on the way.
        std::vector<std::int16_t> converted;
        const std::vector<std::int16_t>* pcm = &clip->pcm16();
        if (pcm->empty()) {
            converted = clip->ToInt16();
            pcm = &converted;
        }
        if (pcm->size() !=
            static_cast<std::size_t>(clip->samples()) * static_cast<std::size_t>(clip->channels())) {
            return 0; // its samples could not be read again (logged); the voice stays silent
        }
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm->data(),
                     static_cast<ALsizei>(pcm->size() * sizeof(std::int16_t)), clip->frequency());
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            Log::Error(
                Str("OpenAL: cannot make a buffer for clip \"", clip->name(), "\" (error ", error, ")"));
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        buffers.emplace(clip.get(), Buffer{clip, buffer});
        // OpenAL holds its own copy now; the clip reads its file again if another device wants it.
        clip->ReleaseSamples();
        return buffer;
    }

    // A buffer whose clip nobody else holds (no voice, no clip table) can go.
    void ReleaseUnusedBuffers() {
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.use_count() == 1) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
    }

    static void Rewind(Voice& v) {
        alSourceStop(v.source);
        alSourceRewind(v.source);
        v.waiting = false;
        v.paused = false;
        v.delay = 0.0;
    }
};

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Create() {
    QuietenSoundLibraries();
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (impl->device == nullptr) {
        Log::Info("OpenAL: no sound device; the game plays silently");
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (impl->context == nullptr || alcMakeContextCurrent(impl->context) == ALC_FALSE) {
        Log::Error(Str("OpenAL: cannot create a context (error ", alcGetError(impl->device), ")"));
        return nullptr;
    }
    const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    Log::Info(Str("OpenAL: playing on \"", name != nullptr ? name : "?", "\""));
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(impl)));
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::CreateLoopback(int sampleRate) {
#ifndef PETPEN_AL_LOOPBACK
    (void)sampleRate;
    Log::Error("OpenAL: ALC_SOFT_loopback is not available");
    return nullptr;
#else
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        Log::Error("OpenAL: ALC_SOFT_loopback is not available");
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto impl = std::make_unique<Impl>();
    impl->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopback == nullptr || impl->renderSamples == nullptr) {
        Log::Error("OpenAL: loopback functions are missing");
        return nullptr;
    }
    impl->device = openLoopback(nullptr);
    if (impl->device == nullptr) {
        Log::Error("OpenAL: cannot open a loopback device");
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 0};
    impl->context = alcCreateContext(impl->device, attributes);
    if (impl->context == nullptr || alcMakeContextCurrent(impl->context) == ALC_FALSE) {
        Log::Error(Str("OpenAL: cannot create a loopback context (error ", alcGetError(impl->device), ")"));
        return nullptr;
    }
    impl->loopback = true;
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(impl)));
#endif
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

OpenAlAudioDevice::~OpenAlAudioDevice() = default;

VoiceId OpenAlAudioDevice::CreateVoice() {
    Voice v;
    alGetError();
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("OpenAL: out of sources; this voice stays silent");
        v.source = 0;
    } else {
        // Interface sound: no position, no distance fall-off.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    const VoiceId id = m_impl->next++;
    m_impl->voices.emplace(id, v);
    return id;
}

void OpenAlAudioDevice::DestroyVoice(VoiceId voice) {
    auto it = m_impl->voices.find(voice);
    if (it == m_impl->voices.end()) {
        return;
    }
    if (it->second.source != 0) {
        alSourceStop(it->second.source);
        alSourcei(it->second.source, AL_BUFFER, 0);
        alDeleteSources(1, &it->second.source);
    }
    m_impl->voices.erase(it);
}

void OpenAlAudioDevice::SetClip(VoiceId voice, AudioClipPtr clip) {
    Voice* v = m_impl->Find(voice);
    if (v == nullptr) {
        return;
    }
    if (v->source != 0) {
        Impl::Rewind(*v);
        alSourcei(v->source, AL_BUFFER, static_cast<ALint>(m_impl->BufferFor(clip)));
    }
    v->clip = std::move(clip);
}

void OpenAlAudioDevice::Play(VoiceId voice, double delaySeconds) {
    Voice* v = m_impl->Find(voice);
    if (v == nullptr || v->source == 0 || !v->clip) {
        return;
    }
    Impl::Rewind(*v);
    if (delaySeconds > 0.0) {
        v->waiting = true;
        v->delay = delaySeconds;
    } else {
        alSourcePlay(v->source);
    }
}

void OpenAlAudioDevice::Stop(VoiceId voice) {
    if (Voice* v = m_impl->Find(voice); v != nullptr && v->source != 0) {
        Impl::Rewind(*v);
    }
}

void OpenAlAudioDevice::Pause(VoiceId voice) {
    Voice* v = m_impl->Find(voice);
    if (v == nullptr || v->source == 0) {
        return;
    }
    if (v->waiting) {
        v->paused = true;
    } else if (m_impl->State(*v) == AL_PLAYING) {
        alSourcePause(v->source);
        v->paused = true;
    }
}

void OpenAlAudioDevice::Resume(VoiceId voice) {
    Voice* v = m_impl->Find(voice);
    if (v == nullptr || v->source == 0 || !v->paused) {
        return;
    }
    v->paused = false;
    if (!v->waiting && m_impl->State(*v) == AL_PAUSED) {
        alSourcePlay(v->source);
    }
}

void OpenAlAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = m_impl->Find(voice); v != nullptr && v->source != 0) {
        alSourcef(v->source, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    }
}

void OpenAlAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = m_impl->Find(voice); v != nullptr && v->source != 0) {
        alSourcef(v->source, AL_PITCH, std::isfinite(pitch) ? std::max(kMinPitch, pitch) : 1.0f);
    }
}

void OpenAlAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = m_impl->Find(voice); v != nullptr && v->source != 0) {
        alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

double OpenAlAudioDevice::Position(VoiceId voice) const {
    const Voice* v = m_impl->Find(voice);
    if (v == nullptr || v->source == 0 || v->waiting) {
        return 0.0;
    }
    ALfloat seconds = 0.0f;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return static_cast<double>(seconds);
}

bool OpenAlAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = m_impl->Find(voice);
    if (v == nullptr || v->source == 0 || v->paused) {
        return false;
    }
    return v->waiting || m_impl->State(*v) == AL_PLAYING;
}

bool OpenAlAudioDevice::IsPaused(VoiceId voice) const {
    const Voice* v = m_impl->Find(voice);
    return v != nullptr && v->source != 0 && v->paused;
}

void OpenAlAudioDevice::Update(double unscaledDeltaSeconds) {
    const double dt = std::max(0.0, unscaledDeltaSeconds);
    for (auto& [id, v] : m_impl->voices) {
        if (!v.waiting || v.paused) {
            continue;
        }
        v.delay -= dt;
        if (v.delay <= 0.0) {
            v.waiting = false;
            v.delay = 0.0;
            alSourcePlay(v.source);
        }
    }
    m_impl->ReleaseUnusedBuffers();
}

std::vector<std::int16_t> OpenAlAudioDevice::RenderStereo(int frames) {
    if (!m_impl->loopback || frames <= 0) {
        return {};
    }
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
#ifdef PETPEN_AL_LOOPBACK
    m_impl->renderSamples(m_impl->device, out.data(), frames);
#endif
    return out;
}

std::size_t OpenAlAudioDevice::BufferCount() const {
    return m_impl->buffers.size();
}

} // namespace engine
