// The Splash scene's one call for the platform services: the object carrying the analytics,
// crash-reporting, paid-impression, attribution and consent components, and the consent dialog.
#pragma once

#include <optional>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

struct PlatformServicesSettings {
    /// Activated when the start-up consent flow ends (the splash's start-up handler).
    engine::GameObject* gdprHandler = nullptr;
    /// The canvas the consent dialog goes on; a canvas of its own when none.
    engine::Transform* canvas = nullptr;
    /// Headless runs: every consent form answers this at once and no dialog is built.
    std::optional<bool> headlessConsentAnswer;
};

/// Creates the "PlatformServices" object (it survives scene loads) and returns it. In
/// headless mode it installs a local consent provider that answers from the setting.
engine::GameObject* CreatePlatformServices(const PlatformServicesSettings& settings);

}  // namespace game
