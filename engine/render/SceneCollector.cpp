// Reads cameras and render components once per frame into renderer items.
#include "engine/render/SceneCollector.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Transform.h"
#include "engine/render_model/LineRenderer.h"
#include "engine/render_model/MeshRenderer.h"
#include "engine/render_model/Outline.h"
#include "engine/render_model/ParticleSystem.h"
#include "engine/render_model/SpriteRenderer.h"
#include "engine/render_model/TextMesh.h"

namespace engine {

namespace {

// Each shape maps by name, with no default case, so a compiler that checks enum switches can point
// out a newly added PrimitiveType.
PrimitiveMesh MeshOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube:
            return PrimitiveMesh::Cube;
        case PrimitiveType::Sphere:
            return PrimitiveMesh::Sphere;
        case PrimitiveType::Capsule:
            return PrimitiveMesh::Capsule;
        case PrimitiveType::Cylinder:
            return PrimitiveMesh::Cylinder;
        case PrimitiveType::Plane:
            return PrimitiveMesh::Plane;
        case PrimitiveType::Quad:
            return PrimitiveMesh::Quad;
        case PrimitiveType::Cone:
            return PrimitiveMesh::Cone;
        case PrimitiveType::Custom:
            return PrimitiveMesh::Cube;  // its bounds; the shape itself travels in `custom`
    }
    // Reached only by a value outside the cases above, which then draws as a cube.
    return PrimitiveMesh::Cube;
}

// Packs the generation into the high 32 bits and the index into the low 32, so a reused index with
// a new generation gives a new key. Index 5 of generation 2 becomes 2 * 4294967296 + 5 =
// 8589934597.
std::uint64_t KeyOf(const Object& o) {
    return (static_cast<std::uint64_t>(o.id().generation) << 32) | o.id().index;
}

// The tags TextMesh understands are dropped; anything else in angle brackets is shown.
bool IsMarkupTag(std::string_view tag) {
    // Closing tags are judged like opening ones: "/color" and "color=red" both reduce to "color".
    // Without an '=', the substr below takes the whole tag. The match is exact, so "B" or "b " is
    // not a tag.
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    const std::size_t eq = tag.find('=');
    const std::string_view name = tag.substr(0, eq);
    return name == "b" || name == "i" || name == "color" || name == "size";
}

// Copies text to plain without its known tags: "<b>Hi</b> <3" gives "Hi <3", the last '<' staying
// because no '>' follows it.
void StripMarkup(const std::string& text, std::string& plain) {
    plain.clear();
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string::npos &&
                IsMarkupTag(std::string_view(text).substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        plain.push_back(text[i]);
        // After an unknown tag only its '<' is passed, not the whole bracket. In "1 < 2 <b>x</b>"
        // the first '<' pairs with the '>' of "<b>" and fails the test, yet the real "<b>" is
        // still found later.
        ++i;
    }
}

}  // namespace

// Leaves clearColor alone, since that depends on the camera's place among the others; CollectViews
// sets it after sorting.
CameraView SceneCollector::ViewOf(const Camera& camera) {
    CameraView v;
    v.view = camera.worldToCameraMatrix();
    v.projection = camera.projectionMatrix();
    const Transform& t = camera.transform();
    v.position = t.position();
    v.forward = t.forward();
    v.up = t.up();
    const Rect px = camera.pixelRect();
    v.x = Mathf::RoundToInt(px.x);
    v.y = Mathf::RoundToInt(px.y);
    // A sliver of 0.3 pixels rounds to 0, so both sides are raised to at least one pixel to keep
    // the viewport from being empty.
    v.width = std::max(1, Mathf::RoundToInt(px.width));
    v.height = std::max(1, Mathf::RoundToInt(px.height));
    v.cullingMask = camera.cullingMask;
    v.depth = camera.depth;
    return v;
}

void SceneCollector::CollectViews(std::vector<CameraView>& out) {
    out.clear();
    for (const Camera* camera : Camera::allCameras()) {
        if (camera->isActiveAndEnabled()) out.push_back(ViewOf(*camera));
    }
    // The stable sort keeps cameras of equal depth in allCameras() order, so which of them clears
    // the colour does not change from sort to sort.
    std::stable_sort(out.begin(), out.end(),
                     [](const CameraView& a, const CameraView& b) { return a.depth < b.depth; });
    // The lowest camera paints the background; later ones draw over it in their rects.
    for (std::size_t i = 0; i < out.size(); ++i) out[i].clearColor = i == 0;
}

// Works in two stages: the walk over all objects fills the lists and scratch buffers, then the
// steps that need the whole scene run. The list holds pointers into components and cached labels,
// so it must be drawn while those still live.
void SceneCollector::Collect(RenderList& out) {
    out.Clear();
    // Advanced before the walk, because AddText stamps labels with this number and PruneLabels
    // compares against it.
    ++frame_;
    meshOwners_.clear();
    outlines_.clear();
    sprites_.clear();
    spriteScratch_.clear();
    particleScratch_.clear();
    current_ = &out;
    // Capturing only `this` keeps the callback inside std::function's inline storage.
    SceneManager::ForEachLoadedObject([this](GameObject& go) { Visit(go, *current_); });
    current_ = nullptr;
    // Waits for the walk to end, since an outline may be visited after the meshes it covers.
    if (!outlines_.empty()) ApplyOutlines(out);
    SortSprites(out);
    // Particles go in after the sorted sprites. Billboards are drawn in list order without writing
    // depth, so particles blend over sprites whatever the sprites' sorting order.
    out.billboards.insert(out.billboards.end(), particleScratch_.begin(), particleScratch_.end());
    if (frame_ % 600 == 0) PruneLabels();
}

SceneCollector::Drawn SceneCollector::KindOf(const Component& c) {
    // typeid on the reference yields the object's most derived class, so each subclass gets its
    // own entry while the casts below still recognise its base.
    const std::type_info* type = &typeid(c);
    if (const auto known = kinds_.find(type); known != kinds_.end()) return known->second;
    Drawn kind = Drawn::Nothing;
    if (dynamic_cast<const MeshRenderer*>(&c)) {
        kind = Drawn::Mesh;
    } else if (dynamic_cast<const LineRenderer*>(&c)) {
        kind = Drawn::Line;
    } else if (dynamic_cast<const SpriteRenderer*>(&c)) {
        kind = Drawn::Sprite;
    } else if (dynamic_cast<const TextMesh*>(&c)) {
        kind = Drawn::Text;
    } else if (dynamic_cast<const ParticleSystem*>(&c)) {
        kind = Drawn::Particles;
    } else if (dynamic_cast<const Outline*>(&c)) {
        kind = Drawn::Outline;
    }
    // Nothing is stored too, so classes that draw nothing also skip the casts from then on.
    kinds_.emplace(type, kind);
    return kind;
}

void SceneCollector::Visit(GameObject& go, RenderList& out) {
    if (!go.activeInHierarchy()) return;
    for (const auto& component : go.components()) {
        const Component* c = component.get();
        if (!c->enabled()) continue;
        // The static casts below rely on KindOf having proved the class with a dynamic_cast; a new
        // kind needs its test there and its case here.
        switch (KindOf(*c)) {
            case Drawn::Mesh:
                AddMesh(static_cast<const MeshRenderer&>(*c), out);
                break;
            case Drawn::Line:
                AddLine(static_cast<const LineRenderer&>(*c), out);
                break;
            case Drawn::Sprite:
                AddSprite(static_cast<const SpriteRenderer&>(*c));
                break;
            case Drawn::Text:
                AddText(static_cast<const TextMesh&>(*c), out);
                break;
            case Drawn::Particles:
                AddParticles(static_cast<const ParticleSystem&>(*c));
                break;
            case Drawn::Outline:
                outlines_.push_back(static_cast<const Outline*>(c));
                break;
            case Drawn::Nothing:
                break;
        }
    }
}

void SceneCollector::AddMesh(const MeshRenderer& renderer, RenderList& out) {
    const Material& material = renderer.material;
    if (material.color.a <= 0.0f) return;  // fully transparent: nothing to draw
    MeshItem item;
    item.key = KeyOf(renderer);
    item.mesh = MeshOf(renderer.primitive);
    if (renderer.primitive == PrimitiveType::Custom) {
        if (!renderer.shape) return;
        // Points at the renderer's own shared pointer, so no reference count changes, but the
        // renderer must outlive the list's use.
        item.custom = &renderer.shape;
    }
    item.pattern = static_cast<std::uint8_t>(material.pattern);
    item.model = renderer.transform().localToWorldMatrix();
    item.color = material.color;
    item.layer = renderer.gameObject().layer();
    item.lit = !material.unlit;
    out.meshes.push_back(item);
    // Pushed together with the item, so meshOwners_[i] is the object of out.meshes[i].
    // ApplyOutlines depends on this, and the early returns above come before both pushes.
    meshOwners_.push_back(&renderer.gameObject());
}

void SceneCollector::AddSprite(const SpriteRenderer& renderer) {
    const Sprite* sprite = renderer.sprite.get();
    if (!sprite || sprite->width <= 0 || sprite->height <= 0) return;
    const Transform& t = renderer.transform();
    // A value of zero or less falls back to 100 and avoids a division by zero. At 100, a 64 by 32
    // sprite with scale 2 measures 1.28 by 0.64 units.
    const float ppu = sprite->pixelsPerUnit > 0.0f ? sprite->pixelsPerUnit : 100.0f;
    const Vector3 scale = t.lossyScale();
    BillboardItem b;
    b.size = {static_cast<float>(sprite->width) / ppu * scale.x,
              static_cast<float>(sprite->height) / ppu * scale.y};
    b.color = renderer.tint;
    b.sprite = sprite;
    b.spriteOwner = &renderer.sprite;
    b.layer = renderer.gameObject().layer();
    b.faceCamera = renderer.billboard;
    b.right = t.right();
    b.up = t.up();
    // The quad is drawn about its centre; a pivot elsewhere shifts it.
    const Vector2 centre{static_cast<float>(sprite->width) * 0.5f,
                         static_cast<float>(sprite->height) * 0.5f};
    // The pivot is in pixels from the sprite's corner. For that 64-pixel width, a pivot at x = 0
    // gives (32 - 0) / 100 * 2 = 0.64 units to the right.
    const Vector2 shift{(centre.x - sprite->pivot.x) / ppu * scale.x,
                        (centre.y - sprite->pivot.y) / ppu * scale.y};
    b.position = t.position();
    // The shift runs along the object's own axes, so it applies only when the quad uses them. A
    // camera-facing quad gets its axes per view at draw time and stays centred on the position.
    if (!b.faceCamera) b.position += b.right * shift.x + b.up * shift.y;
    // A negative size mirrors the quad's texture coordinates.
    if (renderer.flipX) b.size.x = -b.size.x;
    // Flipping after the shift mirrors the picture in place about the quad's centre, not about its
    // pivot.
    if (renderer.flipY) b.size.y = -b.size.y;
    // The index is the size before the push below, so these two lines must keep their order.
    sprites_.push_back({renderer.sortingOrder, static_cast<int>(spriteScratch_.size())});
    spriteScratch_.push_back(b);
}

void SceneCollector::AddText(const TextMesh& label, RenderList& out) {
    if (label.text().empty() || label.color().a <= 0.0f) return;
    const std::string* shown = &label.text();
    if (label.richText && label.text().find('<') != std::string::npos) {
        // References into an unordered_map survive later insertions, so the pointer to this
        // entry's plain text stays good while further labels are added.
        Label& cached = labels_[KeyOf(label)];
        if (cached.source != label.text() || cached.plain.empty()) {
            cached.source = label.text();
            StripMarkup(cached.source, cached.plain);
        }
        // Stamped on cache hits as well, or PruneLabels would drop labels whose text never
        // changes.
        cached.lastSeen = frame_;
        shown = &cached.plain;
    }
    const Transform& t = label.transform();
    TextItem item;
    item.position = t.position();
    item.text = shown;
    // The absolute value keeps a mirrored object's text size positive: font size 10 at scale -0.5
    // gives 5.
    item.size = label.fontSize * std::abs(t.lossyScale().y);
    item.color = label.color();
    item.layer = label.gameObject().layer();
    item.faceCamera = label.billboard;
    item.right = t.right();
    item.up = t.up();
    switch (label.alignment) {
        case TextAlignment::Left:
            item.alignH = TextAlignH::Left;
            break;
        case TextAlignment::Center:
            item.alignH = TextAlignH::Center;
            break;
        case TextAlignment::Right:
            item.alignH = TextAlignH::Right;
            break;
    }
    out.texts.push_back(item);
}

void SceneCollector::AddLine(const LineRenderer& line, RenderList& out) {
    const std::vector<Vector3>& points = line.positions();
    if (points.size() < 2) return;
    LineItem item;
    // All lines share one point array, and each item marks its slice by start and count.
    item.firstPoint = static_cast<int>(out.linePoints.size());
    const Transform& t = line.transform();
    for (const Vector3& p : points) {
        out.linePoints.push_back(line.useWorldSpace ? p : t.TransformPoint(p));
    }
    if (line.loop)
        out.linePoints.push_back(out.linePoints[static_cast<std::size_t>(item.firstPoint)]);
    // Counted after the closing point: a looped line of 3 points starting at 10 ends at 14, giving
    // 4 points and 3 segments.
    item.pointCount = static_cast<int>(out.linePoints.size()) - item.firstPoint;
    item.startWidth = line.startWidth;
    item.endWidth = line.endWidth;
    item.startColor = line.startColor * line.material.color;
    item.endColor = line.endColor * line.material.color;
    item.layer = line.gameObject().layer();
    out.lines.push_back(item);
}

void SceneCollector::AddParticles(const ParticleSystem& system) {
    if (system.particleCount() == 0) return;
    const Transform& t = system.transform();
    const bool local = system.main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const int layer = system.gameObject().layer();
    for (const Particle& p : system.particles()) {
        BillboardItem b;
        // Only the position goes through the transform; the size below is used as it is in either
        // space.
        b.position = local ? t.TransformPoint(p.position) : p.position;
        b.size = {p.size, p.size};
        b.color = p.color;
        b.sprite = system.main.sprite.get();
        b.spriteOwner = system.main.sprite ? &system.main.sprite : nullptr;
        b.layer = layer;
        particleScratch_.push_back(b);
    }
}

void SceneCollector::ApplyOutlines(RenderList& out) {
    // World units per pixel at distance d are d × this: one pixel of the main camera's view.
    const Camera* camera = Camera::main();
    const float fov = camera ? camera->fieldOfView : 60.0f;
    const float pixels =
        static_cast<float>(std::max(1, camera ? camera->pixelHeight() : Screen::height()));
    // With a 60 degree view 1080 pixels high, this is 2 * tan(30°) / 1080, about 0.00107. An
    // outline of width 3 is then about 0.0064 units at the reference distance of 2, or 0.032 at
    // distance 10 when it scales.
    const float perPixel = 2.0f * std::tan(fov * 0.5f * Mathf::Deg2Rad) / pixels;
    const Vector3 eye = camera ? camera->transform().position() : Vector3::zero;
    for (std::size_t i = 0; i < out.meshes.size(); ++i) {
        // An outline covers the renderers of its object and of everything below it; the
        // nearest one above a renderer wins.
        const Outline* found = nullptr;
        for (const Transform* t = &meshOwners_[i]->transform(); t && !found; t = t->parent()) {
            const GameObject* owner = &t->gameObject();
            // With several outlines on one object, the first one visited is used.
            for (const Outline* o : outlines_) {
                if (&o->gameObject() == owner) {
                    found = o;
                    break;
                }
            }
        }
        // The search has already stopped at the nearest outline, so one of zero width switches off
        // an outline higher up for its subtree.
        if (!found || found->width() <= 0.0f) continue;
        MeshItem& item = out.meshes[i];
        // The floor of 0.01 keeps the width above zero for a mesh at the eye, as the renderer
        // skips outlines of zero width.
        const float distance = found->scaleWithDistance
                                   ? std::max((item.model.GetPosition() - eye).magnitude(), 0.01f)
                                   : kOutlineReferenceDistance;
        item.outlineWidth = found->width() * perPixel * distance;
        item.outlineColor = found->color();
    }
}

void SceneCollector::SortSprites(RenderList& out) {
    // The index breaks ties, as std::sort alone would not keep visit order: sorting orders 1, 0, 1
    // come out as indices 1, 0, 2.
    std::sort(sprites_.begin(), sprites_.end(), [](const SpriteEntry& a, const SpriteEntry& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : a.index < b.index;
    });
    for (const SpriteEntry& e : sprites_) {
        out.billboards.push_back(spriteScratch_[static_cast<std::size_t>(e.index)]);
    }
}

void SceneCollector::PruneLabels() {
    // At frame 1200 a label last seen at 599 goes and one seen at 600 stays. Labels shown this
    // frame carry the current number, so the list's text pointers are never cut off here.
    std::erase_if(labels_,
                  [this](const auto& entry) { return entry.second.lastSeen + 600 < frame_; });
}

}  // namespace engine
