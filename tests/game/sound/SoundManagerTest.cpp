/*
 * Pins down how the sound manager plays music, ambience and effects on three players, filters
 * repeated effects and keeps its settings in the preference store. The tests get the manager
 * through Instance(), which sets it up from the stored values, play silent clips and then inspect
 * the players' audio sources. Playback moves on with world frames, the repeat filter with the
 * fixed clock. Two tests reset the world inside a loop, so that each case starts with a new
 * manager.
 */
#include "game/sound/SoundManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/game/sound/SoundFixture.h"

namespace game {
namespace {

using engine::AudioClipPtr;
using engine::AudioSource;
using engine::Prefs;

class SoundManagerTest : public testutil::SoundFixture {
protected:
    // Asks Instance() on each call, so after a world reset it gives the new manager. A reference
    // taken before the reset must not be used any more.
    SoundManager& Manager() { return *SoundManager::Instance(); }

    // Effect sources of the pool that are playing `clip`.
    int PlayingOn(const SoundPlayer& player, const AudioClipPtr& clip) {
        int n = 0;
        for (std::size_t i = 0; i < player.SourceCount(); ++i) {
            const AudioSource* s = player.Source(i);
            n += s->clip() == clip && s->isPlaying() ? 1 : 0;
        }
        return n;
    }
    // The list is a snapshot: a source that the pool adds later is not in it, so a test that grows
    // the pool has to call this again.
    static std::vector<AudioSource*> Sources(const SoundPlayer& player) {
        std::vector<AudioSource*> out;
        for (std::size_t i = 0; i < player.SourceCount(); ++i) {
            out.push_back(player.Source(i));
        }
        return out;
    }
};

TEST_F(SoundManagerTest, FreshInstallDefaultsAreWrittenBackAndChannelsAreBuilt) {
    SoundManager& m = Manager();
    EXPECT_FLOAT_EQ(m.BGMVolume(), 1.0f);
    EXPECT_FLOAT_EQ(m.ENVVolume(), 1.0f);
    EXPECT_FLOAT_EQ(m.SFXVolume(), 1.0f);
    EXPECT_FALSE(m.BGMMute());
    EXPECT_FALSE(m.ENVMute());
    EXPECT_FALSE(m.SFXMute());
    EXPECT_TRUE(m.Vibrate());

    for (const char* key : {"bgmvolume", "envvolume", "sfxvolume"}) {
        // Reads the store directly, where a missing key gives an empty optional. This tells a
        // default that was written back from one that is only assumed.
        ASSERT_TRUE(Prefs::Store().GetFloat(key).has_value()) << key;
        EXPECT_FLOAT_EQ(*Prefs::Store().GetFloat(key), 1.0f) << key;
    }
    for (const char* key : {"bgmmute", "envmute", "sfxmute"}) {
        // Flags are stored as the words "True" and "False", not as numbers.
        EXPECT_EQ(Prefs::Store().GetString(key), std::optional<std::string>("False")) << key;
    }
    EXPECT_EQ(Prefs::Store().GetString("vibrate"), std::optional<std::string>("True"));

    const engine::Transform& root = m.transform();
    ASSERT_EQ(root.childCount(), 3);
    EXPECT_EQ(m.BGMPlayer().gameObject().name(), "BGMPlayer");
    EXPECT_EQ(m.ENVPlayer().gameObject().name(), "ENVPlayer");
    EXPECT_EQ(m.SFXPlayer().gameObject().name(), "SFXPlayer");
    EXPECT_EQ(m.BGMPlayer().SourceCount(), 1u);
    EXPECT_EQ(m.ENVPlayer().SourceCount(), 1u);
    // Music and ambience have one source each, while effects start with ten so that they can
    // overlap.
    EXPECT_EQ(m.SFXPlayer().SourceCount(), 10u);
    EXPECT_TRUE(m.BGMPlayer().IsBGM());
    EXPECT_FALSE(m.SFXPlayer().IsBGM());
    for (AudioSource* s : Sources(m.SFXPlayer())) {
        EXPECT_FALSE(s->playOnAwake());
    }
}

TEST_F(SoundManagerTest, StoredSettingsAreReadAndOnlyExactTrueCounts) {
    struct Case {
        const char* stored;
        bool expected;
    };
    // The comparison is exact, so "true" and "1" read as off. For vibrate this differs from a
    // missing key: with nothing stored it is on, with "1" stored it is off.
    const Case cases[] = {{"True", true},  {"False", false}, {"true", false},
                          {"TRUE", false}, {"1", false},     {"", false}};
    for (const Case& c : cases) {
        // The values have to be stored before Manager() is called, because the settings are read
        // when the manager is set up.
        Prefs::SetString("sfxmute", c.stored);
        Prefs::SetString("vibrate", c.stored);
        Prefs::SetFloat("bgmvolume", 0.3f);
        SoundManager& m = Manager();
        EXPECT_EQ(m.SFXMute(), c.expected) << c.stored;
        EXPECT_EQ(m.Vibrate(), c.expected) << c.stored;
        EXPECT_FLOAT_EQ(m.BGMVolume(), 0.3f);
        for (AudioSource* s : Sources(m.SFXPlayer())) {
            EXPECT_EQ(s->mute(), c.expected) << c.stored;
        }
        // The reset writes the value back in canonical form.
        EXPECT_EQ(Prefs::GetString("sfxmute"), c.expected ? "True" : "False") << c.stored;
        // Drops the manager so that the next case reads its settings afresh. The preference store
        // stays, and the next case overwrites these keys.
        engine::World::Reset();
    }
}

TEST_F(SoundManagerTest, MuteAndVolumeWritesReachEverySourceAndTheStore) {
    SoundManager& m = Manager();
    m.PlayBGM(Clip("bgm"), 1.0f, 0.7f, true, false, 0.0f);
    // The channel volume of 1.0 times the factor of 0.7 for this play.
    EXPECT_FLOAT_EQ(m.BGMPlayer().Source(0)->volume(), 0.7f);
    // Each call makes a new clip, so the repeat filter lets all twelve through although the clock
    // stands still. No frame is stepped, so none of them ends, and the pool of ten has to add two
    // sources.
    for (int i = 0; i < 12; ++i) {
        m.PlaySFX(Clip("fx"));
    }
    ASSERT_EQ(m.SFXPlayer().SourceCount(), 12u);

    m.SetSFXVolume(0.4f);
    m.SetBGMVolume(0.5f);
    m.SetENVVolume(0.6f);
    for (AudioSource* s : Sources(m.SFXPlayer())) {
        EXPECT_FLOAT_EQ(s->volume(), 0.4f);
    }
    // The per-play factor of 0.7 is not kept.
    EXPECT_FLOAT_EQ(m.BGMPlayer().Source(0)->volume(), 0.5f);
    EXPECT_FLOAT_EQ(m.ENVPlayer().Source(0)->volume(), 0.6f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("sfxvolume"), 0.4f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("bgmvolume"), 0.5f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("envvolume"), 0.6f);

    m.SetBGMMute(true);
    m.SetENVMute(true);
    m.SetSFXMute(true);
    for (const SoundPlayer* p : {&m.BGMPlayer(), &m.ENVPlayer(), &m.SFXPlayer()}) {
        for (AudioSource* s : Sources(*p)) {
            EXPECT_TRUE(s->mute()) << p->gameObject().name();
        }
    }
    EXPECT_EQ(Prefs::GetString("bgmmute"), "True");
    EXPECT_EQ(Prefs::GetString("envmute"), "True");
    EXPECT_EQ(Prefs::GetString("sfxmute"), "True");
    // A source the pool grows later is muted too.
    m.PlaySFX(Clip("late"));
    // The twelve sources are still busy, so the new effect gets a thirteenth at index 12.
    EXPECT_EQ(m.SFXPlayer().SourceCount(), 13u);
    EXPECT_TRUE(m.SFXPlayer().Source(12)->mute());

    m.SetSFXMute(false);
    for (AudioSource* s : Sources(m.SFXPlayer())) {
        EXPECT_FALSE(s->mute());
    }
    EXPECT_EQ(Prefs::GetString("sfxmute"), "False");

    m.SetVibrate(false);
    EXPECT_FALSE(m.Vibrate());
    EXPECT_EQ(Prefs::GetString("vibrate"), "False");
}

TEST_F(SoundManagerTest, SameEffectWithin100MillisecondsPlaysOnce) {
    struct Case {
        double gapMs;
        int plays;
    };
    // 99 and 100 ms mark the edge: a gap below 100 ms is filtered, one of exactly 100 ms plays
    // again.
    for (const Case c : {Case{50, 1}, Case{99, 1}, Case{100, 2}, Case{150, 2}}) {
        SoundManager& m = Manager();
        const AudioClipPtr touch = Clip("touch");
        m.PlaySFX(touch);
        AdvanceClock(c.gapMs);
        m.PlaySFX(touch);
        EXPECT_EQ(PlayingOn(m.SFXPlayer(), touch), c.plays) << c.gapMs << " ms";
        // A filtered effect leaves no entry, so the list is as long as the number of plays.
        EXPECT_EQ(m.RecentEffects().size(), static_cast<std::size_t>(c.plays)) << c.gapMs << " ms";
        engine::World::Reset();
    }
}

TEST_F(SoundManagerTest, RecentListKeepsTheLastThreeEffects) {
    SoundManager& m = Manager();
    const AudioClipPtr a = Clip("a"), b = Clip("b"), c = Clip("c"), d = Clip("d");
    // The clips play at 0, 10, 20 and 30 ms. The fourth pushes out `a`, which leaves b, c, d with
    // the oldest first.
    for (const AudioClipPtr& clip : {a, b, c, d}) {
        m.PlaySFX(clip);
        AdvanceClock(10);
    }
    ASSERT_EQ(m.RecentEffects().size(), 3u);
    EXPECT_EQ(m.RecentEffects()[0].clip, b);
    EXPECT_EQ(m.RecentEffects()[2].clip, d);
    // `a` has left the list, so it plays again at once; `d` (10 ms ago) is still filtered.
    m.PlaySFX(a);
    m.PlaySFX(d);
    EXPECT_EQ(PlayingOn(m.SFXPlayer(), a), 2);
    EXPECT_EQ(PlayingOn(m.SFXPlayer(), d), 1);
    // Playing `a` pushed out `b`, and the filtered `d` added nothing and kept its place, so the
    // list is now c, d, a.
    ASSERT_EQ(m.RecentEffects().size(), 3u);
    EXPECT_EQ(m.RecentEffects()[0].clip, c);
    EXPECT_EQ(m.RecentEffects().back().clip, a);
}

TEST_F(SoundManagerTest, AClockSetBackDoesNotSilenceAnEffect) {
    SoundManager& m = Manager();
    const AudioClipPtr touch = Clip("touch");
    m.PlaySFX(touch);
    // The gap becomes -3600000 ms. That is below 100, but it must not count as a recent play, or
    // the effect would stay silent until the clock had made up the hour.
    AdvanceClock(-60.0 * 60.0 * 1000.0); // daylight-saving change or a user resetting the clock
    m.PlaySFX(touch);
    EXPECT_EQ(PlayingOn(m.SFXPlayer(), touch), 2);
}

TEST_F(SoundManagerTest, MissingEffectPlaysNothing) {
    SoundManager& m = Manager();
    m.PlaySFX(AudioClipBox::GetAudioClip(AudioClipType::touch)); // table not loaded
    // The missing clip isn't recorded either, so it takes none of the three places from a real
    // effect.
    EXPECT_TRUE(m.RecentEffects().empty());
    for (AudioSource* s : Sources(m.SFXPlayer())) {
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST_F(SoundManagerTest, PlayingMusicIsNotRestartedWithoutReset) {
    SoundManager& m = Manager();
    const AudioClipPtr bgm = Clip("bgm");
    // The fifth argument asks for a restart of a track that is already playing, and the last is a
    // delay in seconds.
    m.PlayBGM(bgm, 1.0f, 0.7f, true, false, 0.0f);
    Steps(10);
    AudioSource* source = m.BGMPlayer().Registered("BGM");
    ASSERT_NE(source, nullptr);
    // Ten frames of 0.05 s. The tolerance covers the rounding of the added float steps.
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);

    m.PlayBGM(bgm, 1.0f, 0.7f, true, false, 0.0f);
    // The second call leaves the position where it was, so a caller may ask for the same music
    // again without a jump.
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    EXPECT_TRUE(source->isPlaying());

    m.PlayBGM(bgm, 1.0f, 0.7f, true, true, 0.0f);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_TRUE(source->isPlaying());
    // The restart reuses the registered source, so the pointer held by this test stays the right
    // one.
    EXPECT_EQ(m.BGMPlayer().Registered("BGM"), source);

    // Stopped music with the same clip starts again without a reset.
    EXPECT_TRUE(m.StopBGM());
    m.PlayBGM(bgm, 1.0f, 0.7f, true, false, 0.0f);
    EXPECT_TRUE(source->isPlaying());

    // A missing track is passed on unguarded: the music stops and nothing breaks.
    m.PlayBGM(AudioClipBox::GetAudioClip(AudioClipType::bgm), 1.0f, 0.7f, true, false, 0.0f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(m.BGMPlayer().Registered("BGM"), source);
}

TEST_F(SoundManagerTest, AnotherTrackWithADelaySwitchesAtOnceAndStartsLater) {
    SoundManager& m = Manager();
    const AudioClipPtr bgm = Clip("bgm");
    const AudioClipPtr fever = Clip("fever");
    m.PlayBGM(bgm, 1.0f, 0.7f, true, false, 0.0f);
    Steps(4);
    // A volume of -1 means no factor for this play: the source ends up at the full channel volume
    // of 1.0, not at the 0.7 of the track before.
    m.PlayBGM(fever, 1.0f, -1.0f, true, false, 0.25f);
    AudioSource* source = m.BGMPlayer().Source(0);
    EXPECT_EQ(m.BGMPlayer().SourceCount(), 1u);
    EXPECT_EQ(source->clip(), fever); // the main track is gone at once
    EXPECT_EQ(m.BGMPlayer().Registered("BGM"), source);
    Steps(4); // 0.2 s: still waiting
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    Steps(3); // 0.35 s: 0.1 s into the new track
    EXPECT_NEAR(source->time(), 0.1f, 1e-3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST_F(SoundManagerTest, OverlappingEffectsGrowThePoolUntilAReset) {
    SoundManager& m = Manager();
    const AudioClipPtr spawn = Clip("spawn", 1.0);
    for (int i = 0; i < 12; ++i) {
        m.PlaySFX(spawn);
        // 150 ms is beyond the repeat filter, so the same clip plays each time. Only the clock
        // moves, not the world, so no effect ends and each one needs a source of its own.
        AdvanceClock(150);
    }
    EXPECT_EQ(m.SFXPlayer().SourceCount(), 12u);
    EXPECT_EQ(PlayingOn(m.SFXPlayer(), spawn), 12);

    // 30 frames are 1.5 s, longer than the clip of 1 s.
    Steps(30); // every effect has ended; the pool keeps its size
    EXPECT_EQ(PlayingOn(m.SFXPlayer(), spawn), 0);
    EXPECT_EQ(m.SFXPlayer().SourceCount(), 12u);
    AudioSource* first = m.SFXPlayer().Source(0);
    // The last AdvanceClock in the loop has already put 150 ms between this play and the one
    // before, so the filter lets it through.
    m.PlaySFX(spawn);
    EXPECT_TRUE(first->isPlaying()); // the first idle source is reused
    EXPECT_EQ(m.SFXPlayer().SourceCount(), 12u);

    m.Reset();
    EXPECT_EQ(m.SFXPlayer().SourceCount(), 10u);
    EXPECT_FALSE(first->isPlaying());
    // The player's count is back at ten at once, but the components on the object are counted only
    // after a step, when the removed ones are gone from there too.
    Steps(1);
    EXPECT_EQ(m.SFXPlayer().gameObject().GetComponents<AudioSource>().size(), 10u);
}

TEST_F(SoundManagerTest, KeyedEffectOperations) {
    SoundManager& m = Manager();
    // Nothing has been played under these keys yet, so each operation just reports false.
    EXPECT_FALSE(m.StopBGM());
    EXPECT_FALSE(m.PauseENV());
    EXPECT_FALSE(m.StopSFX("engine"));
    EXPECT_FALSE(m.PauseSFX("engine"));
    EXPECT_FALSE(m.UnPauseSFX("engine"));
    EXPECT_FALSE(m.SetPropertySFX("engine", 1.0f, -1.0f, true));

    const AudioClipPtr hum = Clip("hum");
    const AudioClipPtr ping = Clip("ping");
    m.PlaySFX(hum, std::string("engine"), 1.0f, 0.5f, true);
    m.PlaySFX(ping);
    AudioSource* humSource = m.SFXPlayer().Registered("engine");
    ASSERT_NE(humSource, nullptr);
    EXPECT_FLOAT_EQ(humSource->volume(), 0.5f);
    EXPECT_TRUE(humSource->loop());

    EXPECT_TRUE(m.SetPropertySFX("engine", 1.5f, -1.0f, false));
    EXPECT_FLOAT_EQ(humSource->pitch(), 1.5f);
    // The -1 replaces the earlier factor of 0.5 with the plain channel volume, it doesn't mean
    // "leave unchanged".
    EXPECT_FLOAT_EQ(humSource->volume(), 1.0f);
    EXPECT_FALSE(humSource->loop());

    // Pausing all touches only named sources.
    EXPECT_TRUE(m.PauseSFX());
    EXPECT_TRUE(humSource->isPaused());
    EXPECT_EQ(PlayingOn(m.SFXPlayer(), ping), 1);
    EXPECT_TRUE(m.UnPauseSFX());
    EXPECT_TRUE(humSource->isPlaying());

    EXPECT_TRUE(m.PauseSFX("engine"));
    EXPECT_FALSE(humSource->isPlaying());
    EXPECT_TRUE(m.UnPauseSFX("engine"));
    EXPECT_TRUE(m.StopSFX("engine"));
    EXPECT_FALSE(humSource->isPlaying());

    // The stopped source is the first idle one: taking it drops its key.
    m.PlaySFX(Clip("other"));
    // If the key stayed, StopSFX("engine") would stop an unrelated effect that now uses the
    // source.
    EXPECT_EQ(m.SFXPlayer().Registered("engine"), nullptr);
    EXPECT_FALSE(m.StopSFX("engine"));

    // Sets the pitch on the whole pool, including sources that are idle at the moment.
    m.SetSFXSoundSpeed(0.8f);
    for (AudioSource* s : Sources(m.SFXPlayer())) {
        EXPECT_FLOAT_EQ(s->pitch(), 0.8f);
    }
    m.StopAllSFX();
    for (AudioSource* s : Sources(m.SFXPlayer())) {
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST_F(SoundManagerTest, ReusingAKeyStopsItsOldSource) {
    SoundManager& m = Manager();
    // The loop matters here: this sound would not end by itself, so once the key points to another
    // source, nothing could stop it by name.
    m.PlaySFX(Clip("a"), std::string("voice"), 1.0f, -1.0f, true);
    AudioSource* first = m.SFXPlayer().Registered("voice");
    AdvanceClock(150);
    m.PlaySFX(Clip("b"), std::string("voice"));
    AudioSource* second = m.SFXPlayer().Registered("voice");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
}

TEST_F(SoundManagerTest, AmbientChannelIsIndependentOfTheMusic) {
    SoundManager& m = Manager();
    m.PlayBGM(Clip("bgm"), 1.0f, -1.0f, true, false, 0.0f);
    m.PlayENV(Clip("rain"), 1.0f, 0.5f, true, false, 0.0f);
    AudioSource* env = m.ENVPlayer().Registered("ENV");
    ASSERT_NE(env, nullptr);
    // Each channel has its own player and key, so stopping the music must leave the ambience
    // running.
    EXPECT_TRUE(m.StopBGM());
    EXPECT_TRUE(env->isPlaying());
    EXPECT_TRUE(m.SetPropertyENV(1.0f, -1.0f, false));
    EXPECT_FALSE(env->loop());
    EXPECT_TRUE(m.PauseENV());
    EXPECT_TRUE(env->isPaused());
    EXPECT_TRUE(m.UnPauseENV());
    EXPECT_TRUE(m.StopENV());
    EXPECT_FALSE(env->isPlaying());
}

} // namespace
} // namespace game
