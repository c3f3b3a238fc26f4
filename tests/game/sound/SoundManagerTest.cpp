// The sound manager's static requests, channel levels in decibels, the music-volume rule and
// the settings' list of sounds.
#include "game/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/objects/Transform.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/sound/SoundSettings.h"
#include "tests/game/utilities/TempContent.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::LogLevel;
using game::Sound;
using game::SoundManager;
using game::SoundSettings;
using game::SoundType;

// Drives the manager through its static request slots and reads the outcome from the audio
// sources, the mixer's parameters and the log. The fixture fills a settings list with sounds built
// here, and CreateManager attaches that list to a manager whose start-up gives each sound a
// source. Tests address sounds by their place in the list, so its order matters throughout. The
// settings are also tested alone, both as a plain list and as the place where levels become
// decibels.
std::shared_ptr<Sound> MakeSound(const std::string& name, SoundType type = SoundType::SFX) {
    auto sound = std::make_shared<Sound>();
    sound->name = name;
    sound->type = type;
    sound->audioClip = std::make_shared<engine::AudioClip>(name, std::vector<float>(44100, 0.25f));
    return sound;
}

// The starting value of 1 dB is not an expected level in any test here, so a parameter that was
// never written cannot pass for a correct one.
float Parameter(const char* name) {
    float db = 1.0f;
    EXPECT_TRUE(engine::AudioMixer::Main()->GetFloat(name, db)) << name;
    return db;
}

// With no manager alive nothing listens to the slots, so a request must neither fail nor log, even
// for a key that would otherwise be looked up.
TEST(SoundRequestsWithoutManagerTest, EveryRequestIsDroppedSilently) {
    engine::test::TestWorld world;
    SoundManager::InvokePlaySound("Whoosh");
    SoundManager::InvokePlaySound("Whoosh", engine::Vector3(1.0f, 2.0f, 3.0f));
    SoundManager::InvokeStopSound("Charge");
    SoundManager::InvokeStopAllSounds();
    SoundManager::InvokeSetPitch("Charge", 2.0f);
    SoundManager::PlayButtonClickSfx();
    SoundManager::SetVolume.Invoke(0.5f, true);
    SoundManager::SetNoInternetGameSound.Invoke(0.5f);
    world.Step(3);
    EXPECT_TRUE(world.log.Lines().empty());
}

class SoundManagerTest : public engine::test::WorldTest {
protected:
    // Places in the list: 0 Gameplay, 1 MainMenu, 2 ButtonClick, 3 Whoosh, 4 and 5 the two Twins.
    // The indices and group names in the tests depend on this order, so add new sounds at the end
    // and adjust the expected counts.
    void SetUp() override {
        settings = std::make_shared<SoundSettings>();
        settings->Add(MakeSound("Gameplay", SoundType::Music));
        settings->Add(MakeSound("MainMenu", SoundType::Music));
        settings->Add(MakeSound("ButtonClick", SoundType::UI));
        settings->Add(MakeSound("Whoosh"));
        settings->Add(MakeSound("Twin"));
        settings->Add(MakeSound("Twin"));
        settings->Sounds[0]->loop = true;
    }

    SoundManager* CreateManager() {
        managerObject = world.Create("SoundManager");
        // Settings must be in place before activation, since start-up walks the list to create the
        // sources.
        managerObject->SetActive(false);
        auto* manager = managerObject->AddComponent<SoundManager>();
        manager->Settings = settings;
        managerObject->SetActive(true);
        return manager;
    }

    // Call only after CreateManager: the source is filled in by the manager's start-up and is
    // dereferenced here without a check.
    engine::AudioSource& Source(std::size_t index) {
        return *settings->Sounds[index]->source.Get();
    }

    // Its constructor opens a throw-away preferences store, and its destructor closes the store
    // and deletes the folder.
    game::test::TempContent content;
    std::shared_ptr<SoundSettings> settings;
    engine::GameObject* managerObject = nullptr;
};

TEST_F(SoundManagerTest, StartUpMakesOneRoutedSourcePerSoundInListOrder) {
    // Whoosh is the one sound set to play on awake, so the loop below expects only index 3 to be
    // playing.
    settings->Sounds[3]->playOnAwake = true;
    CreateManager();
    const auto& children = managerObject->transform().children();
    ASSERT_EQ(children.size(), settings->Count());
    ASSERT_EQ(settings->instantiatedAudioSources.size(), settings->Count());
    // One group per list entry, following the sound's type; the last three were made with
    // MakeSound's default, SFX.
    const char* groups[] = {"Music", "Music", "UI", "SFX", "SFX", "SFX"};
    for (std::size_t i = 0; i < settings->Count(); ++i) {
        const auto& sound = *settings->Sounds[i];
        EXPECT_EQ(children[i]->gameObject().name, sound.name);
        ASSERT_TRUE(sound.source);
        // The source must sit on the child named after the sound, not on the manager's own object.
        EXPECT_EQ(&sound.source.Get()->gameObject(), &children[i]->gameObject());
        ASSERT_NE(Source(i).outputAudioMixerGroup, nullptr);
        EXPECT_EQ(Source(i).outputAudioMixerGroup->name(), groups[i]);
        EXPECT_EQ(Source(i).isPlaying(), i == 3) << sound.name;
    }
    EXPECT_TRUE(Source(0).loop);
}

TEST_F(SoundManagerTest, RequestsPlayAndStopTheFirstSoundOfAKeyAndPitchReachesAll) {
    CreateManager();
    // Two sounds share this key. Play and stop act on the first match, index 4, and leave index 5
    // alone.
    SoundManager::InvokePlaySound("Twin");
    EXPECT_TRUE(Source(4).isPlaying());
    EXPECT_FALSE(Source(5).isPlaying());
    SoundManager::InvokeStopSound("Twin");
    EXPECT_FALSE(Source(4).isPlaying());

    // Pitch differs from play and stop: it goes to each sound with the key, and the requested 5 is
    // limited to 3 both in the sound and in its source.
    SoundManager::InvokeSetPitch("Twin", 5.0f);
    for (std::size_t i : {4u, 5u}) {
        EXPECT_FLOAT_EQ(settings->Sounds[i]->m_pitch, 3.0f);
        EXPECT_FLOAT_EQ(Source(i).pitch(), 3.0f);
    }

    SoundManager::InvokePlaySound("Whoosh", engine::Vector3(4.0f, 0.0f, -2.0f));
    EXPECT_TRUE(Source(3).isPlaying());
    // A request with a position moves the sound's source to that point as well as playing it.
    EXPECT_EQ(Source(3).transform().position(), engine::Vector3(4.0f, 0.0f, -2.0f));

    SoundManager::PlayButtonClickSfx();
    EXPECT_TRUE(Source(2).isPlaying());
    SoundManager::InvokeStopAllSounds();
    for (std::size_t i = 0; i < settings->Count(); ++i) EXPECT_FALSE(Source(i).isPlaying());
    EXPECT_TRUE(world.log.Lines().empty());
}

TEST_F(SoundManagerTest, AnUnknownKeyWarnsAndPlaysNothing) {
    CreateManager();
    SoundManager::InvokePlaySound("whoosh");  // keys are case-sensitive
    SoundManager::InvokeStopSound("Nope");
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "Sound: whoosh not found!"));
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "Sound: Nope not found!"));
    for (std::size_t i = 0; i < settings->Count(); ++i) EXPECT_FALSE(Source(i).isPlaying());
}

// Levels map linearly onto 80 dB, as 80 * slider - 80: a slider at 0.25 gives -60, 0.5 gives -40,
// and the ends give -80 and 0.
TEST_F(SoundManagerTest, SliderLevelsBecomeDecibelsAfterThePhysicsStep) {
    CreateManager();
    struct Case {
        float slider;
        bool isMusic;
        float db;
    };
    const Case cases[] = {
        {0.5f, false, -40.0f}, {0.0f, false, -80.0f}, {1.0f, false, 0.0f},
        {0.5f, true, -40.0f},  {0.25f, true, -60.0f},
    };
    for (const Case& c : cases) {
        // Passing the opposite flag resets the channel not under test, so its expected 0 dB does
        // not depend on the cases before.
        SoundManager::SetVolume.Invoke(1.0f, !c.isMusic);  // the other channel at full level
        // Requested levels are read from the mixer only after the world has stepped, and the first
        // request gets its own steps so that it is settled before the second.
        world.Step(2, 0.02);
        SoundManager::SetVolume.Invoke(c.slider, c.isMusic);
        world.Step(2, 0.02);
        if (c.isMusic) {
            EXPECT_FLOAT_EQ(Parameter("music"), c.db) << c.slider;
            EXPECT_FLOAT_EQ(Parameter("sfx"), 0.0f) << c.slider;
        } else {
            EXPECT_FLOAT_EQ(Parameter("sfx"), c.db) << c.slider;
            // A request that is not for music sets the sfx and ui channels together.
            EXPECT_FLOAT_EQ(Parameter("ui"), c.db) << c.slider;
            EXPECT_FLOAT_EQ(Parameter("music"), 0.0f) << c.slider;
        }
        // Neither kind of request may touch the master level.
        EXPECT_FLOAT_EQ(Parameter("volume"), 0.0f);
    }
}

TEST_F(SoundManagerTest, SetVolumeLeavesNegativeLevelsAloneAndMuteSilencesTheMaster) {
    // The arguments are master, sfx, ui and music in that order, and a negative one means leave
    // that channel as it is. The change reaches the mixer at once, with no manager and no step:
    // 0.5 gives -40 dB and 0.75 gives -20 dB.
    settings->SetVolume(0.5f, -1.0f, 0.75f, -1.0f);
    EXPECT_FLOAT_EQ(Parameter("volume"), -40.0f);
    EXPECT_FLOAT_EQ(Parameter("sfx"), 0.0f);
    EXPECT_FLOAT_EQ(Parameter("ui"), -20.0f);
    EXPECT_FLOAT_EQ(Parameter("music"), 0.0f);

    // Unmuting takes the level from masterVolume, so the mixer ends at 80 * 0.75 - 80 = -20 dB and
    // not at the -40 dB set above.
    settings->masterVolume = 0.75f;
    settings->SetIsMute(true);
    EXPECT_TRUE(settings->isMute());
    EXPECT_FLOAT_EQ(Parameter("volume"), -80.0f);
    settings->SetIsMute(false);
    EXPECT_FLOAT_EQ(Parameter("volume"), -20.0f);
}

TEST_F(SoundManagerTest, MusicKeysTakeTheirShareOfTheStoredMusicVolumeWhilePlaying) {
    CreateManager();
    struct Case {
        const char* key;
        float stored;
        float volume;
    };
    // Gameplay takes 0.2 of the stored volume and MainMenu 0.5, with the result limited to 1: a
    // stored 0.5 gives 0.1 and 0.25, while MainMenu with 4.0 would reach 2.0 and is cut to 1.0.
    const Case cases[] = {
        {"Gameplay", 1.0f, 0.2f}, {"Gameplay", 0.5f, 0.1f}, {"MainMenu", 0.5f, 0.25f},
        {"MainMenu", 4.0f, 1.0f}, {"Gameplay", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SoundManager::InvokePlaySound(c.key);
        game::PreferenceHandler::SetMusicVolume(c.stored);
        // This request must pick up the volume stored since the first one, although the sound is
        // already playing.
        SoundManager::InvokePlaySound(c.key);  // again, while it already plays
        const std::size_t index = std::string(c.key) == "Gameplay" ? 0 : 1;
        EXPECT_FLOAT_EQ(settings->Sounds[index]->m_volume, c.volume) << c.key << c.stored;
        EXPECT_FLOAT_EQ(Source(index).volume(), c.volume) << c.key << c.stored;
    }
    // Other keys keep their own volume.
    game::PreferenceHandler::SetMusicVolume(0.5f);
    SoundManager::InvokePlaySound("Whoosh");
    EXPECT_FLOAT_EQ(Source(3).volume(), 1.0f);
}

TEST_F(SoundManagerTest, ADisabledManagerLeavesTheSlotsEmpty) {
    auto* manager = CreateManager();
    EXPECT_EQ(SoundManager::PlaySound.Count(), 1u);
    // Disabling takes the manager's handlers out of the static slots, so requests go nowhere;
    // enabling puts them back. A handler left behind would outlive its manager, since the slots
    // are static.
    manager->SetEnabled(false);
    EXPECT_EQ(SoundManager::PlaySound.Count(), 0u);
    EXPECT_EQ(SoundManager::SetVolume.Count(), 0u);
    SoundManager::InvokePlaySound("Whoosh");
    EXPECT_FALSE(Source(3).isPlaying());
    manager->SetEnabled(true);
    SoundManager::InvokePlaySound("Whoosh");
    EXPECT_TRUE(Source(3).isPlaying());
    engine::Object::Destroy(managerObject);
    // By the end of this step the destroyed manager must have left the slot.
    world.Step();
    EXPECT_EQ(SoundManager::PlaySound.Count(), 0u);
}

TEST_F(SoundManagerTest, RegisterAndUnregisterSoundsAtRunTime) {
    auto* manager = CreateManager();
    auto late = MakeSound("Late");
    late->playOnAwake = true;
    late->spatialBlend = 1.0f;
    // This overload takes a finished Sound, adds it to the settings and creates its source on the
    // spot, honouring playOnAwake straight away.
    manager->Register(late);
    ASSERT_EQ(settings->Find("Late"), late);
    ASSERT_TRUE(late->source);
    EXPECT_TRUE(late->source.Get()->isPlaying());
    EXPECT_FLOAT_EQ(late->source.Get()->spatialBlend(), 0.0f);  // not applied on Register

    auto* own = world.Create("Radio")->AddComponent<engine::AudioSource>();
    own->clip = late->audioClip;
    own->loop = true;
    own->playOnAwake = false;
    // This overload wraps a source that already exists: a new Sound copies its clip, loop and
    // playOnAwake, and the source itself is routed to the group of the given type.
    manager->Register("Radio", *own, SoundType::Music);
    const auto radio = settings->Find("Radio");
    ASSERT_NE(radio, nullptr);
    EXPECT_TRUE(radio->loop);
    EXPECT_FALSE(radio->playOnAwake);
    EXPECT_EQ(radio->audioClip, own->clip);
    EXPECT_EQ(own->outputAudioMixerGroup->name(), "Music");
    SoundManager::InvokePlaySound("Radio");
    EXPECT_TRUE(own->isPlaying());

    manager->Unregister("Twin");
    // Six sounds from SetUp plus Late and Radio make eight, less the one Twin just removed.
    EXPECT_EQ(settings->Count(), 7u);
    EXPECT_NE(settings->Find("Twin"), nullptr);  // only the first one went
    manager->Unregister("Twin");
    EXPECT_EQ(settings->Find("Twin"), nullptr);
}

// The list holds shared pointers and compares them by identity, so two sounds with the same name
// remain different entries.
TEST(SoundSettingsListTest, BehavesAsAnOrderedListOfSoundObjects) {
    SoundSettings list;
    auto a = MakeSound("a"), b = MakeSound("b"), c = MakeSound("c");
    auto lookalike = MakeSound("a");
    list.Add(a);
    list.Add(c);
    list.Insert(1, b);
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_TRUE(list.IsReadOnly());
    EXPECT_EQ(list[1], b);
    EXPECT_EQ(list.IndexOf(c), 2);
    EXPECT_FALSE(list.Contains(lookalike));  // the same object, not an equal name
    EXPECT_FALSE(list.Remove(lookalike));

    std::vector<SoundSettings::SoundPtr> copy(4);
    // Copying starts at slot 1, so the three sounds fill slots 1 to 3 and slot 0 stays null.
    // Starting at 2 would need five slots, hence the exception below.
    list.CopyTo(copy, 1);
    EXPECT_EQ(copy, (std::vector<SoundSettings::SoundPtr>{nullptr, a, b, c}));
    EXPECT_THROW(list.CopyTo(copy, 2), std::out_of_range);

    // Removing b leaves a and c, and removing index 0 then leaves c alone.
    EXPECT_TRUE(list.Remove(b));
    list.RemoveAt(0);
    EXPECT_EQ(std::vector<SoundSettings::SoundPtr>(list.begin(), list.end()),
              (std::vector<SoundSettings::SoundPtr>{c}));
    // With one entry left, index 5 lies past the end and is refused.
    EXPECT_THROW(list.Insert(5, a), std::out_of_range);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
}

}  // namespace
