// The loading screen of a scene: shown when a scene change starts, it loads the next scene in
// the background behind its own bar and switches after a minimum display time.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Image.h"
#include "game/core/GameEnums.h"

namespace game {

class LoadingCanvas : public engine::Component {
public:
    /// The loading bar (a filled image).
    engine::Handle<engine::Image> loadingBarImage;

    /// Activates the loading screen's object and loads `name`, switching after at least
    /// `loadTime` seconds of scaled time (callers restore a stopped time scale first).
    void LoadNextScene(SceneName name, float loadTime);

    LoadingCanvas() = default;
    LoadingCanvas(const LoadingCanvas&) = default;
    std::string TypeName() const override { return "LoadingCanvas"; }
};

}  // namespace game
