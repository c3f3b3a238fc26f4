// A sprite (or a plain colour block when there is none) stretched over its rectangle,
// optionally filled only in part: the meters and bars of the HUD.
#pragma once

#include <memory>

#include "engine/content/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    /// fillOrigin values per method: Horizontal Left/Right, Vertical Bottom/Top,
    /// Radial360 Bottom/Right/Top/Left (where the filled arc starts).
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Radial360Bottom = 0, Radial360Right = 1, Radial360Top = 2, Radial360Left = 3 };

    std::shared_ptr<const Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    /// Radial fills: clockwise from the origin (else counter-clockwise).
    bool fillClockwise = true;
    bool preserveAspect = false;

    /// 0..1; only drawn by Filled images. Values outside are clamped.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value);

    /// Sizes the rectangle to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();

    std::string TypeName() const override { return "Image"; }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
