// Image state; drawing it is the renderer's job.
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float value) {
    fillAmount_ = Mathf::IsFinite(value) ? Mathf::Clamp01(value) : 0.0f;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    // With stretched anchors the size delta is relative, so set the size per axis.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                  static_cast<float>(sprite->width));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                  static_cast<float>(sprite->height));
}

}  // namespace engine
