// Scales a canvas with the screen so layouts made for the reference resolution keep
// their proportions. Put it on the canvas object.
#pragma once

#include "engine/objects/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// The layout's design size: landscape 1920×1080.
    Vector2 referenceResolution{1920.0f, 1080.0f};
    /// 0 follows the screen width, 1 its height; between them the two scales are blended
    /// geometrically (log2), so 0.5 splits the difference for other aspect ratios.
    float matchWidthOrHeight = 0.0f;
    /// Used by ConstantPixelSize.
    float scaleFactor = 1.0f;

    /// Canvas units per screen pixel for a screen of this size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;

    /// Changes whenever a scaler is made, destroyed, enabled or disabled anywhere, so a canvas
    /// may keep the scaler it found until then.
    static unsigned generation() { return generation_; }

    CanvasScaler() { ++generation_; }
    CanvasScaler(const CanvasScaler& other);
    ~CanvasScaler() override { ++generation_; }

    std::string TypeName() const override { return "CanvasScaler"; }

protected:
    void OnEnable() override { ++generation_; }
    void OnDisable() override { ++generation_; }

private:
    static inline unsigned generation_ = 0;
};

}  // namespace engine
