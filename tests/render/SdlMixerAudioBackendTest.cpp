// The SDL2_mixer back end on SDL's dummy audio driver: voices start, report playing, end
// after their clip's length on the frame clock, stop, pause, and clips convert once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SdlAudioDevice.h"
#include "engine/render/SdlMixerAudioBackend.h"
#include "tests/support/TestWorld.h"

namespace engine::test {
namespace {

std::shared_ptr<const AudioClip> Tone(float seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * AudioClip::kDefaultFrequency));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.06f);
    }
    return std::make_shared<const AudioClip>("tone", std::move(samples));
}

class SdlMixerAudioBackendTest : public WorldTest {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!device.Open()) GTEST_SKIP() << "SDL's dummy audio driver did not open";
        auto owned = std::make_unique<SdlMixerAudioBackend>();
        backend = owned.get();
        AudioSystem::Instance().SetBackend(std::move(owned));
    }
    void TearDown() override {
        // The back end's chunks must go while the mixer is still open.
        AudioSystem::Instance().SetBackend(nullptr);
        device.Close();
    }

    SdlAudioDevice device;
    SdlMixerAudioBackend* backend = nullptr;
};

TEST_F(SdlMixerAudioBackendTest, VoicePlaysForItsClipsLengthThenEnds) {
    // Clips last far longer than the test takes in real time, so only the frame clock ends them.
    const auto clip = Tone(2.0f);
    const VoiceId voice = backend->Play(clip, VoiceSettings{}, 0.0f);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(backend->IsPlaying(voice));
    backend->Advance(1.5f);
    EXPECT_TRUE(backend->IsPlaying(voice));
    EXPECT_NEAR(backend->Time(voice), 1.5f, 1e-4f);
    backend->Advance(0.6f);
    EXPECT_FALSE(backend->IsPlaying(voice));
    EXPECT_EQ(backend->Time(voice), 0.0f);
    EXPECT_EQ(backend->VoiceCount(), 0);
}

TEST_F(SdlMixerAudioBackendTest, StopEndsALoopAndPauseFreezesItsClock) {
    VoiceSettings looping;
    looping.loop = true;
    const auto clip = Tone(0.1f);
    const VoiceId voice = backend->Play(clip, looping, 0.0f);
    ASSERT_NE(voice, 0u);
    backend->Advance(0.25f);  // past the end: a loop goes round
    EXPECT_TRUE(backend->IsPlaying(voice));
    EXPECT_NEAR(backend->Time(voice), 0.05f, 1e-3f);

    backend->SetPaused(voice, true);
    EXPECT_FALSE(backend->IsPlaying(voice));
    backend->Advance(0.03f);
    EXPECT_NEAR(backend->Time(voice), 0.05f, 1e-3f);
    backend->SetPaused(voice, false);
    EXPECT_TRUE(backend->IsPlaying(voice));

    backend->Stop(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));
    EXPECT_EQ(backend->VoiceCount(), 0);
}

TEST_F(SdlMixerAudioBackendTest, VoicesShareOneConvertedClipAndGetTheirOwnIds) {
    const auto clip = Tone(2.0f);
    const VoiceId a = backend->Play(clip, VoiceSettings{}, 0.0f);
    const VoiceId b = backend->Play(clip, VoiceSettings{}, 0.05f);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(backend->CachedChunkCount(), 1);
    EXPECT_NEAR(backend->Time(b), 0.05f, 1e-4f);
    // A new pitch needs the clip resampled; the voice goes on from where it was.
    VoiceSettings faster;
    faster.pitch = 2.0f;
    backend->Update(b, faster);
    EXPECT_EQ(backend->CachedChunkCount(), 2);
    EXPECT_TRUE(backend->IsPlaying(b));
    backend->Advance(0.1f);
    EXPECT_NEAR(backend->Time(b), 0.25f, 1e-4f);
    EXPECT_EQ(backend->Play(nullptr, VoiceSettings{}, 0.0f), 0u);
    backend->StopAll();
    EXPECT_FALSE(backend->IsPlaying(a));
    EXPECT_FALSE(backend->IsPlaying(b));
}

TEST_F(SdlMixerAudioBackendTest, AudioSourcePlaysThroughTheInstalledBackend) {
    GameObject* go = world.Create("Radio");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = Tone(2.0f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(backend->VoiceCount(), 1);
    world.Advance(2.1);
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend->VoiceCount(), 0);
}

}  // namespace
}  // namespace engine::test
