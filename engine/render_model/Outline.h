// Draws an outline around the object's renderers (the highlight of aimed-at items). The
// component's enabled switch turns it on and off.
#pragma once

#include <algorithm>

#include "engine/math/Color.h"
#include "engine/objects/Component.h"

namespace engine {

class Outline : public Component {
public:
    enum class Mode { OutlineAll, OutlineVisible, OutlineHidden };

    Mode mode = Mode::OutlineAll;
    /// Keep the outline's on-screen thickness the same at any distance.
    bool scaleWithDistance = true;

    /// Thickness in pixels at the reference distance; never negative.
    float width() const { return width_; }
    void SetWidth(float width) { width_ = std::max(width, 0.0f); }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    std::string TypeName() const override { return "Outline"; }

private:
    float width_ = 2.0f;
    Color color_ = Color::white;
};

}  // namespace engine
