// Turns the scene's cameras and render components into CameraViews and a RenderList.
// The one place that knows the render models; the GL side only sees plain items.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderList.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class LineRenderer;
class MeshRenderer;
class Outline;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;

class SceneCollector {
public:
    /// Outline widths are pixels at this distance when an outline does not scale with distance.
    static constexpr float kOutlineReferenceDistance = 2.0f;

    /// The pass of `camera` on a drawable of the screen's size (Screen::SetSize).
    static CameraView ViewOf(const Camera& camera);
    /// Every enabled camera's pass, in ascending depth; the first clears the colour.
    static void CollectViews(std::vector<CameraView>& out);
    /// Fills `out` (cleared first) from the loaded scenes' enabled render components on
    /// objects active in the hierarchy: items carry world transforms and their object's
    /// layer; cameras' culling masks are applied when drawing.
    void Collect(RenderList& out);

private:
    struct Label {
        std::string source;
        std::string plain;
        std::uint64_t lastSeen = 0;
    };
    struct SpriteEntry {
        int sortingOrder = 0;
        int index = 0;
    };

    /// What a component gives the frame, by its class.
    enum class Drawn : std::uint8_t { Nothing, Mesh, Line, Sprite, Text, Particles, Outline };
    /// The kind of `c`'s class, worked out once per class: a few casts per component of every
    /// object in every frame were most of the collection's cost.
    Drawn KindOf(const Component& c);

    void Visit(GameObject& go, RenderList& out);
    void AddMesh(const MeshRenderer& renderer, RenderList& out);
    void AddSprite(const SpriteRenderer& renderer);
    void AddText(const TextMesh& label, RenderList& out);
    void AddLine(const LineRenderer& line, RenderList& out);
    void AddParticles(const ParticleSystem& system);
    void ApplyOutlines(RenderList& out);
    void SortSprites(RenderList& out);
    void PruneLabels();

    // Per-frame scratch, kept so steady frames allocate nothing.
    std::vector<const GameObject*> meshOwners_;
    std::vector<const Outline*> outlines_;
    std::vector<SpriteEntry> sprites_;
    std::vector<BillboardItem> spriteScratch_;
    std::vector<BillboardItem> particleScratch_;
    // Labels with their markup stripped, re-parsed only when the text changes. Keyed by the
    // TextMesh's object id, so a destroyed label's entry is never mistaken for a new one.
    std::unordered_map<std::uint64_t, Label> labels_;
    std::uint64_t frame_ = 0;
    RenderList* current_ = nullptr;
    std::unordered_map<const std::type_info*, Drawn> kinds_;
};

}  // namespace engine
