/*
 * Simulates playback without sound by moving each voice through the states Stopped, Waiting and
 * Playing. Play picks the starting state, Update uses up the delay and passes the remaining time
 * to Advance, and Advance loops or stops the voice at the clip's end. Pausing is a flag beside the
 * state, so the delay and position simply hold while it is set. Calls look voices up through Find,
 * and an unknown id changes nothing and reads as 0 or false.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId NullAudioDevice::CreateVoice() {
    // Ids count up from 1, and a destroyed voice's id is not handed to the next one.
    const VoiceId id = m_next++;
    m_voices.emplace(id, Voice{});
    return id;
}

void NullAudioDevice::DestroyVoice(VoiceId voice) {
    m_voices.erase(voice);
}

void NullAudioDevice::SetClip(VoiceId voice, AudioClipPtr clip) {
    if (Voice* v = Find(voice)) {
        // Stop leaves the map untouched, so v remains valid after it.
        Stop(voice);
        v->clip = std::move(clip);
    }
}

void NullAudioDevice::Play(VoiceId voice, double delaySeconds) {
    Voice* v = Find(voice);
    if (v == nullptr || !v->clip) {
        return;
    }
    // Playing a paused voice restarts it from the beginning, unpaused.
    v->paused = false;
    v->position = 0.0;
    v->delay = std::max(0.0, delaySeconds);
    v->state = v->delay > 0.0 ? State::Waiting : State::Playing;
    ++v->plays;
}

void NullAudioDevice::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->state = State::Stopped;
        v->paused = false;
        v->position = 0.0;
        v->delay = 0.0;
    }
}

void NullAudioDevice::Pause(VoiceId voice) {
    // A stopped voice cannot be paused, so a later Play or query never meets a leftover pause.
    if (Voice* v = Find(voice); v != nullptr && v->state != State::Stopped) {
        v->paused = true;
    }
}

void NullAudioDevice::Resume(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->paused = false;
    }
}

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) {
        v->volume = volume;
    }
}

void NullAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) {
        v->pitch = pitch;
    }
}

void NullAudioDevice::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) {
        v->loop = loop;
    }
}

double NullAudioDevice::Position(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr ? v->position : 0.0;
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && v->state != State::Stopped && !v->paused;
}

bool NullAudioDevice::IsPaused(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr && v->state != State::Stopped && v->paused;
}

float NullAudioDevice::Volume(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr ? v->volume : 0.0f;
}

int NullAudioDevice::PlayCount(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v != nullptr ? v->plays : 0;
}

void NullAudioDevice::Update(double unscaledDeltaSeconds) {
    // A negative frame time counts as 0, so positions never run backwards.
    const double dt = std::max(0.0, unscaledDeltaSeconds);
    for (auto& [id, v] : m_voices) {
        if (v.state == State::Stopped || v.paused) {
            continue;
        }
        double left = dt;
        if (v.state == State::Waiting) {
            // With a delay of 0.25 and frames of 0.1, the delay falls to 0.15, then 0.05; the
            // third frame uses up that 0.05 and plays the other 0.05. Starting this way keeps
            // delayed sounds on time whatever the frame length.
            if (left < v.delay) {
                v.delay -= left;
                continue;
            }
            left -= v.delay;
            v.delay = 0.0;
            v.state = State::Playing;
        }
        Advance(v, left);
    }
}

void NullAudioDevice::Advance(Voice& v, double seconds) {
    const double length = v.clip ? v.clip->length() : 0.0;
    // Pitch scales the time: 0.5 seconds at pitch 2 move 1 second into the clip. A negative pitch
    // counts as 0 and holds the position.
    v.position += seconds * static_cast<double>(std::max(0.0f, v.pitch));
    if (v.position < length) {
        return;
    }
    // The length test keeps fmod from dividing by 0; an empty or missing clip stops here even when
    // looping.
    if (v.loop && length > 0.0) {
        // Carries the overshoot into the next round, even across several loops: position 4.5 in a
        // 2-second clip becomes 0.5.
        v.position = std::fmod(v.position, length);
    } else {
        v.state = State::Stopped;
        v.position = 0.0;
    }
}

NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) {
    auto it = m_voices.find(voice);
    return it != m_voices.end() ? &it->second : nullptr;
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it != m_voices.end() ? &it->second : nullptr;
}

} // namespace engine
