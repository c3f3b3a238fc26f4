// The root of a UI tree: a screen-space overlay whose rectangle covers the screen, scaled
// by a CanvasScaler on the same object. The canvas object must be created with a
// RectTransform (GameObject::CreateWith<RectTransform>).
#pragma once

#include <vector>

#include "engine/objects/Component.h"

namespace engine {

class Camera;
class CanvasScaler;
class RectTransform;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    /// Canvases draw in ascending order; the pointer reaches higher ones first.
    int sortingOrder = 0;

    /// Canvas units to screen pixels (from the CanvasScaler, else 1).
    float scaleFactor() const;
    /// True for a canvas with no canvas above it; nested canvases just group elements.
    bool isRootCanvas() const;
    RectTransform* rectTransform() const;
    /// The camera pointer tests use: none for an overlay, whose world space is the screen.
    Camera* worldCamera() const { return nullptr; }

    /// Sizes a root canvas to the screen when the screen or the scale changed.
    void UpdateLayout();
    /// UpdateLayout on every enabled canvas.
    static void ForceUpdateCanvases();
    /// ForceUpdateCanvases when the screen changed or a canvas was enabled since the last
    /// pass (a scaler is often set up just after its canvas); otherwise nothing to do.
    static void UpdateCanvasesIfChanged();
    /// Enabled canvases in the order they were enabled.
    static const std::vector<Canvas*>& allCanvases();

    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;
    std::string TypeName() const override { return "Canvas"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();
    /// The scaler GetComponent would find: the one found last, until a scaler anywhere changes.
    const CanvasScaler* Scaler() const;
    mutable Handle<CanvasScaler> scaler_;
    mutable unsigned scalerGeneration_ = ~0u;
    unsigned laidOutScreen_ = 0;
    float laidOutScale_ = 0.0f;
    bool registered_ = false;
    bool warnedNoRect_ = false;
};

}  // namespace engine
