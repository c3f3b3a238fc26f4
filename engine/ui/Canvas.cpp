// A root overlay canvas puts its rectangle's world space on the screen: one world unit is
// one pixel, origin bottom-left, so its elements' world corners are screen points.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Keeps one shared list of enabled canvases and fits each root canvas in it to the screen.
// Enabling a canvas registers it and lays it out at once; disabling or destroying it takes it off
// the list. Later passes go through UpdateCanvasesIfChanged, which compares the shared LayoutPass
// record with the screen version before walking the list. Each canvas also remembers the version
// and scale it was last laid out for, so a repeated pass costs little.
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// What the last ForceUpdateCanvases saw.
struct LayoutPass {
    // Starts true so that the first UpdateCanvasesIfChanged runs a pass whatever the screen
    // version is.
    bool canvasEnabledSince = true;
    unsigned screenVersion = 0;
};
LayoutPass& LastPass() {
    static LayoutPass pass;
    return pass;
}
}  // namespace

// Registration, the layout record and the cached scaler keep their defaults, so the copy enters
// the list through its own OnEnable and looks up its own scaler.
Canvas::Canvas(const Canvas& other)
    : Component(other), renderMode(other.renderMode), sortingOrder(other.sortingOrder) {}

Canvas::~Canvas() {
    Unregister();
}

const std::vector<Canvas*>& Canvas::allCanvases() {
    return Enabled();
}

void Canvas::OnEnable() {
    if (!registered_) {
        Enabled().push_back(this);
        registered_ = true;
    }
    EventSystem::EnsureRegistered();
    LastPass().canvasEnabledSince = true;
    laidOutScreen_ = 0;
    UpdateLayout();
}

void Canvas::OnDisable() {
    Unregister();
}

// Runs from both OnDisable and the destructor; the flag makes the second call harmless, and the
// list never keeps a pointer to a destroyed canvas.
void Canvas::Unregister() {
    if (!registered_) return;
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    registered_ = false;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

bool Canvas::isRootCanvas() const {
    const Transform* p = transform().parent();
    return p == nullptr || p->gameObject().GetComponentInParent<Canvas>(true) == nullptr;
}

const CanvasScaler* Canvas::Scaler() const {
    // A null result is cached too: while the generation matches, a canvas without a scaler returns
    // null without searching again.
    const CanvasScaler* kept = scaler_.Get();
    // GetComponent passes over a scaler whose destruction is pending.
    if (scalerGeneration_ == CanvasScaler::generation() && (!kept || !kept->IsDestroyRequested())) {
        return kept;
    }
    const CanvasScaler* found = GetComponent<CanvasScaler>();
    scaler_ = Handle<CanvasScaler>(found);
    scalerGeneration_ = CanvasScaler::generation();
    return found;
}

float Canvas::scaleFactor() const {
    const auto* scaler = Scaler();
    if (!scaler || !scaler->isActiveAndEnabled()) return 1.0f;
    const float s = scaler->ComputeScaleFactor(static_cast<float>(Screen::width()),
                                               static_cast<float>(Screen::height()));
    // UpdateLayout divides by this value, so zero, negative and NaN factors become 1.
    return s > 0.0f ? s : 1.0f;
}

void Canvas::UpdateLayout() {
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) {
        if (!warnedNoRect_) {
            Log::Error("Canvas needs a RectTransform: {}", gameObject().ScenePath());
            warnedNoRect_ = true;
        }
        return;
    }
    const float scale = scaleFactor();
    if (laidOutScreen_ == Screen::version() && laidOutScale_ == scale) return;
    laidOutScreen_ = Screen::version();
    laidOutScale_ = scale;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    rt->SetAnchors(Vector2::zero, Vector2::zero);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetLocalScale({scale, scale, scale});
    rt->SetLocalRotation(Quaternion::identity);
    // On a 1920x1080 screen with scale 2 the size is 960x540 units, which the local scale brings
    // back to 1920x1080 pixels, centred at (960, 540).
    rt->SetSizeDelta({w / scale, h / scale});
    rt->SetAnchoredPosition({w * 0.5f, h * 0.5f});
    rt->ForceUpdateRectTransforms();
}

void Canvas::ForceUpdateCanvases() {
    LastPass() = {false, Screen::version()};
    for (Canvas* c : Enabled()) c->UpdateLayout();
}

void Canvas::UpdateCanvasesIfChanged() {
    const LayoutPass& last = LastPass();
    if (last.canvasEnabledSince || last.screenVersion != Screen::version()) ForceUpdateCanvases();
}

}  // namespace engine
