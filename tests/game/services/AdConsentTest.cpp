// The consent flow over the local provider: a known answer comes at once without a dialog,
// an unknown one asks the dialog and stores the choice, errors still end the start-up, and
// the settings panel's withdraw goes through the privacy options.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/services/ConsentDialog.h"
#include "game/services/LocalConsentProvider.h"
#include "game/services/PlatformServices.h"
#include "tests/game/services/ServicesTestFixture.h"

namespace game {
namespace {

// Runs the consent component against stored preferences and an optional dialog. The handler
// becoming active stands for the start-up going on, and delivered collects the statuses raised on
// the way.
class AdConsentTest : public test::ServicesTest {
protected:
    /// The splash's handler (inactive until the flow ends) and the consent component.
    AdConsent* StartFlow() {
        handler = world.Create("GDPRHandler");
        handler->SetActive(false);
        // Subscribed before the component exists, so an answer given in its first frames is
        // caught. The event is static, so a test that calls StartFlow again clears it first.
        AdConsent::consentCallback.Subscribe(engine::Delegate<void(int)>(
            this, "delivered", [this](int status) { delivered.push_back(status); }));
        auto* consent = world.Create("AdConsent")->AddComponent<AdConsent>();
        // Set before the first step, so the component has the handler to switch on when the flow
        // ends.
        consent->gdprHandler = handler;
        world.Step(2);
        return consent;
    }

    // Must run before StartFlow, which is when the stored status decides whether to ask. The flag
    // is stored as 1 or 0.
    static void StoreObtained(bool personalised) {
        engine::PlayerPrefs::SetInt(LocalConsentProvider::StatusKey, ConsentStatus::Obtained);
        engine::PlayerPrefs::SetInt(LocalConsentProvider::PersonalisedAdsKey, personalised);
    }

    engine::GameObject* handler = nullptr;
    std::vector<int> delivered;
};

TEST_F(AdConsentTest, KnownConsentAnswersAtOnceWithoutADialog) {
    StoreObtained(true);
    // The dialog exists on purpose: that it stays hidden then shows the question was skipped, not
    // that there was nothing to ask with.
    ConsentDialog* dialog = ConsentDialog::Create();
    StartFlow();

    EXPECT_EQ(delivered, (std::vector<int>{ConsentStatus::Obtained}));
    EXPECT_TRUE(handler->activeSelf());
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "QV >> GetConsent"));
    EXPECT_TRUE(
        world.log.Contains(engine::LogLevel::Info, "QV >> OnConsentInfoUpdated, status: Obtained"));
    EXPECT_FALSE(world.log.Contains(engine::LogLevel::Info, "QV >> LoadConsentForm"));
}

TEST_F(AdConsentTest, UnknownConsentAsksTheDialogAndStoresTheChoice) {
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accept" : "decline");
        // Without this the answer stored by the first pass would let the second one skip the
        // dialog.
        engine::PlayerPrefs::DeleteAll();
        delivered.clear();
        AdConsent::consentCallback.Clear();
        ConsentDialog* dialog = ConsentDialog::Create();
        AdConsent* consent = StartFlow();

        // The splash waits while the question is open.
        EXPECT_TRUE(dialog->isShowing());
        EXPECT_EQ(dialog->message->text(), ConsentDialog::ConsentQuestion);
        // Three more frames with the question open must change nothing, as there is no time limit
        // within them.
        world.Step(3);
        EXPECT_TRUE(delivered.empty());
        EXPECT_FALSE(handler->activeSelf());

        (accept ? dialog->acceptButton : dialog->declineButton)->onClick.Invoke();
        // The click closes the dialog at once, but the status waits for the next step, so the
        // handler is not switched on from inside the click.
        EXPECT_FALSE(dialog->isShowing());
        EXPECT_TRUE(delivered.empty()) << "answers are delivered from the frame step";
        world.Step();

        EXPECT_EQ(delivered, (std::vector<int>{ConsentStatus::Obtained}));
        EXPECT_TRUE(handler->activeSelf());
        EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "QV >> OnFormDismissed"));
        // Stored on disk: the next launch knows.
        ReopenPrefs();
        EXPECT_EQ(engine::PlayerPrefs::GetInt(LocalConsentProvider::StatusKey, 0),
                  ConsentStatus::Obtained);
        // Declining also stores the status Obtained, since the question was answered. What the
        // player chose is held apart, in this flag.
        EXPECT_EQ(LocalConsentProvider::PersonalisedAds(), accept);

        // A second AdConsent removes itself while one lives, so this pass's component must be gone
        // before the next pass adds its own.
        engine::Object::Destroy(&consent->gameObject());
        engine::Object::Destroy(&dialog->gameObject());
        world.Step();
        AdConsent::SetService(nullptr);
    }
}

TEST_F(AdConsentTest, FailuresStillEndTheStartUpWithStatusZero) {
    struct Case {
        const char* name;
        bool offline;
        bool dialog;
        const char* errorFragment;
    };
    // Offline, the update fails although a dialog is there to ask with. In the other case the
    // update is not the obstacle, but without a dialog there is no form. A null fragment means
    // that no error line is checked.
    const Case cases[] = {
        {"offline", true, true, "QV >> OnConsentInfoUpdated, error: No internet connection"},
        {"no form available", false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delivered.clear();
        AdConsent::consentCallback.Clear();
        // An error line left by the case before could otherwise satisfy this one's check.
        world.log.Clear();
        engine::Application::SetOffline(c.offline);
        ConsentDialog* dialog = c.dialog ? ConsentDialog::Create() : nullptr;
        AdConsent* consent = StartFlow();

        // Exactly one answer of 0, and the handler goes active all the same, so a failure does not
        // hold up the splash.
        EXPECT_EQ(delivered, (std::vector<int>{0}));
        EXPECT_TRUE(handler->activeSelf());
        if (c.errorFragment) {
            EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, c.errorFragment));
        }
        if (dialog) {
            EXPECT_FALSE(dialog->isShowing());
        }

        engine::Object::Destroy(&consent->gameObject());
        if (dialog) engine::Object::Destroy(&dialog->gameObject());
        world.Step();
        engine::Application::SetOffline(false);
        AdConsent::SetService(nullptr);
    }
}

TEST_F(AdConsentTest, HeadlessModeAnswersFromTheSetting) {
    PlatformServicesSettings settings;
    handler = world.Create("GDPRHandler");
    handler->SetActive(false);
    settings.gdprHandler = handler;
    // Answers the question as a refusal, with no dialog made. It is stored like a clicked refusal:
    // status Obtained, personalised adverts off.
    settings.headlessConsentAnswer = false;
    CreatePlatformServices(settings);
    world.Step(2);

    EXPECT_EQ(ConsentDialog::Active(), nullptr);
    EXPECT_TRUE(handler->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LocalConsentProvider::StatusKey, 0),
              ConsentStatus::Obtained);
    EXPECT_FALSE(LocalConsentProvider::PersonalisedAds());
}

TEST_F(AdConsentTest, WithdrawWithoutConsentAnswersAtOnce) {
    AdConsent* consent = StartFlow();  // no dialog: status Required, form unavailable, 0

    std::vector<int> answers;
    consent->WihtdrawConsent([&answers](int status) { answers.push_back(status); });
    // The answer arrives inside the call, with no step between. The value -1 differs from the 0
    // that a failed start-up delivers.
    EXPECT_EQ(answers, (std::vector<int>{-1}));
    EXPECT_TRUE(
        world.log.Contains(engine::LogLevel::Info, "QV >> WihtdrawConsent, status : Required"));
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info,
                                   "QV >> consent not provided, no need to revoke."));
    consent->WihtdrawConsent(nullptr);  // no callback is fine
}

TEST_F(AdConsentTest, WithdrawAsksThePrivacyOptionsAndResetsTheChoice) {
    StoreObtained(true);
    ConsentDialog* dialog = ConsentDialog::Create();
    AdConsent* consent = StartFlow();
    ASSERT_FALSE(dialog->isShowing());

    std::vector<int> answers;
    // With consent stored, the call opens the dialog with another question, and the answer comes
    // later through the callback.
    consent->WihtdrawConsent([&answers](int status) { answers.push_back(status); });
    ASSERT_TRUE(dialog->isShowing());
    EXPECT_EQ(dialog->message->text(), ConsentDialog::PrivacyOptionsQuestion);
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Info, "QV >> IsConsentFormAvailable : Yes"));

    dialog->declineButton->onClick.Invoke();
    EXPECT_TRUE(answers.empty());
    world.Step();
    // Withdrawing leaves the status at Obtained and turns the personalised flag from true to
    // false.
    EXPECT_EQ(answers, (std::vector<int>{ConsentStatus::Obtained}));
    EXPECT_FALSE(LocalConsentProvider::PersonalisedAds());
    // The callback is emptied once it has been used, so the further frames below bring no second
    // answer.
    EXPECT_FALSE(AdConsent::consentUpdatedCallback);
    // The start-up event is not raised again by a withdraw.
    EXPECT_EQ(delivered.size(), 1u);
    world.Step(2);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AdConsentTest, ASecondComponentRemovesItself) {
    StoreObtained(true);
    AdConsent* first = StartFlow();
    auto* second = world.Create("AdConsent2")->AddComponent<AdConsent>();
    // The second component takes its whole object with it, so the test holds a handle rather than
    // the pointer.
    engine::Handle<engine::GameObject> secondObject(&second->gameObject());
    world.Step(2);

    EXPECT_FALSE(secondObject);
    EXPECT_EQ(AdConsent::Instance(), first);
    // One delivery and one GetConsent line show that the second component went before it began a
    // flow of its own.
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_EQ(world.log.Count(engine::LogLevel::Info, "QV >> GetConsent"), 1);
}

}  // namespace
}  // namespace game
