// Mixer levels and routing, sources on the silent back end, and the shipped sound bank.
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/SoundBank.h"

#include <cmath>
#include <vector>

#include "engine/objects/Time.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Exercises audio without a sound device: mixer levels, sources playing on a silent back end, and
// clips synthesised from recipes. AudioTest gives the AudioSystem singleton a SilentAudioBackend
// and keeps a raw pointer to it, through which tests read the voice count and the gain that
// reached a voice. Mixer changes made during playback are read back after a world step. The
// SoundBank tests go from JSON to recipe to clip, first with the shipped bank and then with faulty
// entries that must not harm the good ones beside them.
constexpr double kDt = 0.125;

// Makes a clip from one default layer. The tests that use it care about its length, not its sound.
std::shared_ptr<const AudioClip> Tone(float seconds) {
    SoundRecipe r;
    r.name = "tone";
    r.duration = seconds;
    r.layers.push_back(SoundLayer{});
    return r.Synthesize();
}

class AudioTest : public test::WorldTest {
protected:
    void SetUp() override {
        auto backend = std::make_unique<SilentAudioBackend>();
        // Taken before the move, since the unique pointer is empty afterwards. The audio system
        // owns the back end, so this pointer is good only until TearDown.
        silent = backend.get();
        AudioSystem::Instance().SetBackend(std::move(backend));
    }
    // The system is a singleton that outlives the test, so the back end is taken out again.
    void TearDown() override { AudioSystem::Instance().SetBackend(nullptr); }

    // The group name also names the object, and an empty name leaves the source outside the mixer.
    AudioSource* MakeSource(const char* group, float seconds, bool looping = false) {
        auto* s = world.Create(group)->AddComponent<AudioSource>();
        s->clip = Tone(seconds);
        s->loop = looping;
        // at(0) throws when no group matches, so a misspelt group fails the test instead of
        // leaving the source unrouted.
        if (group[0] != '\0') s->outputAudioMixerGroup = mixer->FindMatchingGroups(group).at(0);
        return s;
    }

    std::shared_ptr<AudioMixer> mixer = AudioMixer::Main();
    SilentAudioBackend* silent = nullptr;
};

TEST(AudioMixerTest, SliderValuesMapToDecibelsAndGain) {
    struct Case {
        float slider, decibels, gain;
    };
    auto mixer = AudioMixer::CreateDefault();
    // The slider is linear in decibels: 0.5 gives -40 dB, and 10^(-40/20) is a gain of 0.01. At
    // the bottom, -80 dB would work out as 0.0001, but it counts as silence and the gain has to be
    // 0, which the tolerance of 1e-6 tells apart.
    for (Case c : {Case{1.0f, 0.0f, 1.0f}, Case{0.5f, -40.0f, 0.01f}, Case{0.0f, -80.0f, 0.0f}}) {
        SCOPED_TRACE(c.slider);
        ASSERT_TRUE(mixer->SetFloat("music", AudioMixer::SliderToDecibels(c.slider)));
        // Starts at a value that no case expects, so a GetFloat that reports success without
        // writing is caught.
        float db = 1;
        ASSERT_TRUE(mixer->GetFloat("music", db));
        EXPECT_FLOAT_EQ(db, c.decibels);
        EXPECT_NEAR(AudioMixer::GroupGain(mixer->FindGroup("Music").get()), c.gain, 1e-6f);
    }
    EXPECT_FALSE(mixer->SetFloat("Music", 0));  // parameters are named, not groups
    EXPECT_FALSE(mixer->SetFloat("sfx", NAN));
    // A level below the floor is accepted and held at kSilenceDb, whereas the NaN above is refused
    // outright.
    EXPECT_TRUE(mixer->SetFloat("sfx", -500));
    float db = 0;
    mixer->GetFloat("sfx", db);
    EXPECT_FLOAT_EQ(db, AudioMixer::kSilenceDb);
    // The search takes the short name, and the group found knows its full path below Master.
    EXPECT_EQ(mixer->FindMatchingGroups("Music").at(0)->path(), "Master/Music");
}

TEST_F(AudioTest, GroupsScaleTheirSourcesAndMasterScalesEveryGroup) {
    AudioSource* music = MakeSource("Music", 10, true);
    AudioSource* sfx = MakeSource("SFX", 10, true);
    AudioSource* direct = MakeSource("", 10, true);
    music->SetVolume(0.5f);
    music->Play();   // voice 1
    sfx->Play();     // voice 2
    direct->Play();  // voice 3
    mixer->SetFloat("music", -40);
    world.Step(1, kDt);
    // -40 dB is a gain of 0.01, and the source's own volume of 0.5 brings it to 0.005. The SFX
    // voice keeps its full gain because only the music parameter moved.
    EXPECT_NEAR(silent->Settings(1)->gain, 0.005f, 1e-6f);
    EXPECT_NEAR(silent->Settings(2)->gain, 1.0f, 1e-6f);
    // This parameter acts on both groups at once. It sits at the floor, so the gains are compared
    // with exactly 0.
    mixer->SetFloat("volume", -80);
    world.Step(1, kDt);
    EXPECT_EQ(silent->Settings(1)->gain, 0.0f);
    EXPECT_EQ(silent->Settings(2)->gain, 0.0f);
    EXPECT_NEAR(silent->Settings(3)->gain, 1.0f, 1e-6f);  // no group: the mixer does not apply
    EXPECT_TRUE(music->isPlaying());                      // silenced, still playing
}

TEST_F(AudioTest, OneShotClipsEndAfterTheirLengthLoopingOnesKeepGoing) {
    AudioSource* once = MakeSource("SFX", 0.5f);
    AudioSource* looping = MakeSource("Music", 0.5f, true);
    once->Play();
    looping->Play();
    Time::SetTimeScale(0);  // audio runs on real time
    // Three frames are 0.375 s, still inside the 0.5 s clip. The fourth lands on 0.5 s exactly,
    // and that already counts as the end.
    world.Step(3, kDt);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_FLOAT_EQ(once->time(), 0.375f);
    world.Step(1, kDt);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looping->isPlaying());
    // The fifth frame brings the total to 0.625 s, which wraps round the 0.5 s loop to 0.125 s.
    world.Step(1, kDt);
    EXPECT_FLOAT_EQ(looping->time(), 0.125f);
    once->Play();  // Play restarts from the start
    EXPECT_TRUE(once->isPlaying());
    EXPECT_FLOAT_EQ(once->time(), 0.0f);
    once->Stop();
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(AudioTest, PlayOneShotOverlapsAndPitchChangesTheRate) {
    AudioSource* s = MakeSource("SFX", 1.0f);
    s->SetPitch(2.0f);
    s->PlayOneShot(Tone(0.5f), 0.5f);
    s->PlayOneShot(Tone(1.0f));
    // Each one-shot has a voice of its own. The clip assigned to the source was not started, so it
    // adds none.
    EXPECT_EQ(silent->VoiceCount(), 2);
    EXPECT_TRUE(s->isPlaying());
    world.Step(2, kDt);  // 0.25 s at double rate: the short one is done
    EXPECT_EQ(silent->VoiceCount(), 1);
    EXPECT_TRUE(s->isPlaying());
    // Now 0.5 s at double rate has used up the 1 s clip too, and the source stops counting as
    // playing with its last voice.
    world.Step(2, kDt);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeAndDeactivation) {
    GameObject* go = world.Create("speaker");
    // Switched off before the source is added, so the source cannot start before it has a clip.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Tone(1.0f);
    s->Play();  // inactive: nothing
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);  // play on awake
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // Deactivation gives the voice back instead of only muting it.
    EXPECT_EQ(silent->VoiceCount(), 0);
}

// An alarm starts a sound on every enemy of a crowd in one frame: the back end has kept room
// for the voices of every source that came on.
TEST_F(AudioTest, ACrowdOfSourcesStartsItsVoicesWithoutTheHeap) {
    if (!test::AllocationCountingAvailable()) GTEST_SKIP() << "the sanitizer owns malloc";
    std::vector<AudioSource*> crowd;
    for (int i = 0; i < 150; ++i) crowd.push_back(MakeSource("", 2.0f));
    crowd.front()->Play();  // the first play's own paths
    crowd.front()->Stop();
    // Counting starts after the clips, the sources and the crowd vector have been allocated, so
    // only the 150 Play calls are measured.
    test::CountAllocations counted;
    for (AudioSource* s : crowd) s->Play();
    EXPECT_EQ(counted.Count(), 0u);
    EXPECT_EQ(silent->VoiceCount(), 150);
}

TEST(SoundBankTest, EveryShippedRecipeSynthesises) {
    // Supplies the log that the last check reads.
    test::TestWorld world;
    SoundBank bank;
    ContentErrors errors = bank.Load("sound/soundbank");
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    ASSERT_GE(bank.Names().size(), 5u);
    for (const std::string& name : bank.Names()) {
        SCOPED_TRACE(name);
        auto clip = bank.Clip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->frequency(), 44100);
        // The tolerance of 1 ms leaves room for rounding the duration to whole samples.
        EXPECT_NEAR(clip->length(), bank.Recipe(name)->duration, 1e-3f);
        // The lower bound catches a recipe that renders as near silence, the upper one a mix that
        // would clip.
        EXPECT_GT(clip->Peak(), 0.05f);
        EXPECT_LE(clip->Peak(), 1.0f);
        for (float s : clip->samples()) ASSERT_TRUE(std::isfinite(s));
        // Compares pointers, so a second clip with equal samples would fail.
        EXPECT_EQ(bank.Clip(name), clip);  // made once
    }
    auto bed = bank.Clip("music_bed");
    ASSERT_NE(bed, nullptr);
    const auto& s = bed->samples();
    EXPECT_LT(std::abs(s.back() - s.front()), 0.02f);  // the loop point joins without a click
    EXPECT_EQ(bank.Clip("nope"), nullptr);
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "no recipe \"nope\""));
}

TEST(SoundBankTest, BadRecipesAreReportedWithTheirPlace) {
    SoundBank bank;
    ContentErrors errors("bank.json");
    bank.Read(Json::parse(R"({"sounds": {
        "ok": {"duration": 0.1, "layers": [{"wave": "sine"}]},
        "badWave": {"duration": 0.1, "layers": [{"wave": "organ"}]},
        "noLayers": {"duration": 0.1, "layers": []},
        "badEnvelope": {"duration": 0.1, "layers": [{"wave": "saw", "envelope": {"sustain": 2}}]}
    }})"),
              errors);
    // Reading goes on past a faulty sound: the good entry is kept and each bad one is reported
    // under its own name.
    EXPECT_TRUE(bank.Has("ok"));
    EXPECT_FALSE(bank.Has("badWave"));
    EXPECT_TRUE(errors.Contains("/sounds/badWave/layers/0/wave"));
    EXPECT_TRUE(errors.Contains("/sounds/noLayers/layers"));
    EXPECT_TRUE(errors.Contains("/sounds/badEnvelope/layers/0/envelope"));
}

// Recipes whose numbers would overflow a sample index or render for minutes are refused at
// their field, and the good recipes beside them still synthesise.
TEST(SoundBankTest, OutOfRangeRecipeFieldsAreRefused) {
    // The layer is pasted into a sound named bad, and the pointer is relative to that sound.
    struct Case {
        const char* layer;
        const char* pointer;
    };
    // 3e38 still fits in a float, but multiplied by a sample rate of 44100 it does not. A start of
    // 200 overflows nothing and is refused as well, so the limits are tighter than the number
    // type.
    const Case cases[] = {
        {R"({"wave": "sine", "start": 3e38})", "/layers/0/start"},
        {R"({"wave": "sine", "start": 200})", "/layers/0/start"},
        {R"({"wave": "sine", "duration": 1e30})", "/layers/0/duration"},
        {R"({"wave": "sine", "volume": -1})", "/layers/0/volume"},
        {R"({"wave": "sine", "frequencyEnd": 1e9})", "/layers/0/frequencyEnd"},
        {R"({"wave": "sine", "lowpass": -5})", "/layers/0/lowpass"},
        {R"({"wave": "sine", "tremolo": {"rate": 1e20, "depth": 0.5}})", "/layers/0/tremolo/rate"},
        {R"({"wave": "sine", "tremolo": {"rate": 2, "depth": 7}})", "/layers/0/tremolo/depth"},
        {R"({"wave": "sine", "envelope": {"release": 3e38}})", "/layers/0/envelope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        SoundBank bank;
        ContentErrors errors("bank.json");
        bank.Read(Json::parse(std::string(R"({"sounds": {"ok": {"duration": 0.1, "layers": [{"wave": "sine"}]},)") +
                              R"("bad": {"duration": 0.5, "layers": [)" + c.layer + "]}}}"),
                  errors);
        EXPECT_FALSE(bank.Has("bad"));
        // Exactly one error: a single bad field must not set off further reports about the same
        // layer.
        EXPECT_EQ(errors.Count(), 1u) << errors.ToString();
        EXPECT_TRUE(errors.Contains(std::string("bank.json: /sounds/bad") + c.pointer))
            << errors.ToString();
        ASSERT_NE(bank.Clip("ok"), nullptr);
    }
}

TEST(SoundBankTest, LayerStartingAfterTheClipEndsIsSilent) {
    SoundRecipe recipe;
    recipe.duration = 0.1f;
    SoundLayer late;
    // Far beyond the 0.1 s clip. The layer must add no samples and write nothing past the end, and
    // the result is still a clip, not null.
    late.start = 100.0f;
    recipe.layers.push_back(late);
    const auto clip = recipe.Synthesize();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Peak(), 0.0f);
}

}  // namespace
}  // namespace engine
