// Surface settings a renderer draws with. Each renderer owns its own copy, so changing one
// object's colour never recolours another.
#pragma once

#include <string>

#include "engine/math/Color.h"

namespace engine {

struct Material {
    std::string name = "Default";
    /// Main (albedo) colour; alpha below 1 draws transparent.
    Color color = Color::white;
    /// Light the surface gives off by itself (black: none).
    Color emissionColor = Color::black;
    /// Drawn without lighting (UI-like markers, effects).
    bool unlit = false;
};

}  // namespace engine
