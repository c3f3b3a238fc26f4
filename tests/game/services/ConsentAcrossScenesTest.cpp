// Consent asked at the splash can be withdrawn from any later scene: the dialog lives as long
// as the services that ask it, and every withdraw gets its answer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/content/Resources.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/GameplayScene.h"
#include "game/services/ConsentDialog.h"
#include "game/services/LocalConsentProvider.h"
#include "game/services/PlatformServices.h"
#include "game/screens/ScreenSetup.h"
#include "game/screens/SplashScene.h"
#include "tests/game/services/ServicesTestFixture.h"

namespace game::test {
namespace {

using engine::SceneManager;

constexpr double kDt = 1.0 / 64.0;

class ConsentAcrossScenesTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        engine::Resources::SetContentRoot({});
        ASSERT_TRUE(engine::Assets::LoadContent().Empty());
        screens::RegisterScreens();
        levels::GameplayScene::Register();
        // As on the desktop: nobody answers for the user, the dialog asks.
        screens::SplashScene::SetConsentFlow([](engine::GameObject& gdprHandler) {
            CreatePlatformServices({&gdprHandler, nullptr, std::nullopt});
        });
    }
    void TearDown() override {
        screens::SplashScene::SetConsentFlow(nullptr);
        engine::Screen::ResetSize();
        ServicesTest::TearDown();
    }

    bool StepUntilScene(const std::string& name, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (SceneManager::GetActiveScene().name() == name) return true;
            world.Step(1, kDt);
        }
        return SceneManager::GetActiveScene().name() == name;
    }
    // A press on the button, as a finger or the mouse would.
    void Press(engine::Button& button) {
        engine::Vector3 c[4];
        static_cast<engine::RectTransform&>(button.transform()).GetWorldCorners(c);
        const engine::Vector2 centre{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        engine::Input::QueuePointerDown(0, centre);
        world.Step(1, kDt);
        engine::Input::QueuePointerUp(0, centre);
        world.Step(1, kDt);
    }
    // Withdraws through the consent component, answers the dialog, and returns the statuses
    // the callback got.
    std::vector<int> WithdrawAndDecline() {
        std::vector<int> answers;
        AdConsent* consent = AdConsent::Instance();
        EXPECT_NE(consent, nullptr);
        if (consent == nullptr) return answers;
        consent->WihtdrawConsent([&answers](int status) { answers.push_back(status); });
        ConsentDialog* dialog = ConsentDialog::Active();
        EXPECT_NE(dialog, nullptr);
        if (dialog == nullptr) return answers;
        EXPECT_TRUE(dialog->isShowing());
        Press(*dialog->declineButton.Get());
        world.Step(2, kDt);
        return answers;
    }
};

TEST_F(ConsentAcrossScenesTest, WithdrawingFromTheMenuAndFromGameplayIsAnswered) {
    SceneManager::LoadScene(screens::SplashScene::Name);
    world.Step(3, kDt);
    ConsentDialog* dialog = ConsentDialog::Active();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isShowing());  // a fresh install is asked first
    Press(*dialog->acceptButton.Get());
    ASSERT_TRUE(StepUntilScene("MainMenu", 10.0));
    world.Step(2, kDt);

    EXPECT_EQ(WithdrawAndDecline(), std::vector<int>{ConsentStatus::Obtained});
    EXPECT_FALSE(LocalConsentProvider::PersonalisedAds());

    SceneManager::LoadScene(levels::GameplayScene::Name);
    world.Step(3, kDt);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), "Gameplay");
    EXPECT_EQ(WithdrawAndDecline(), std::vector<int>{ConsentStatus::Obtained});
    EXPECT_FALSE(world.log.Contains(engine::LogLevel::Error, "No consent form available"));
}

}  // namespace
}  // namespace game::test
