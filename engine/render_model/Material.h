// Surface settings a renderer draws with. Each renderer owns its own copy, so changing one
// object's colour never recolours another.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Color.h"

namespace engine {

/// A procedural pattern the renderer lays over the colour, computed from the world position so
/// neighbouring surfaces line up: planks, floor tiles, striped wallpaper, woven carpet, brushed
/// metal.
enum class SurfacePattern : std::uint8_t { None, Wood, Tiles, Wallpaper, Carpet, Metal };

struct Material {
    std::string name = "Default";
    /// Main (albedo) colour; alpha below 1 draws transparent.
    Color color = Color::white;
    /// Light the surface gives off by itself (black: none).
    Color emissionColor = Color::black;
    /// Drawn without lighting (UI-like markers, effects).
    bool unlit = false;
    SurfacePattern pattern = SurfacePattern::None;
};

}  // namespace engine
