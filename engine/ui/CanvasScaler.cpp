// Geometric blend between width and height matching.
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

CanvasScaler::CanvasScaler(const CanvasScaler& other)
    : Component(other),
      uiScaleMode(other.uiScaleMode),
      referenceResolution(other.referenceResolution),
      matchWidthOrHeight(other.matchWidthOrHeight),
      scaleFactor(other.scaleFactor) {
    // A cloned scaler also counts as a new one; without this a canvas could keep using the scaler
    // it found before the clone was made.
    ++generation_;
}

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    // For a 3840×1080 screen, a 1920×1080 reference and a match of 0.5, the logs are 1 and 0, the
    // blend 0.5 and the result about 1.41.
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    const float blended = Mathf::Lerp(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight));
    return std::exp2(blended);
}

}  // namespace engine
