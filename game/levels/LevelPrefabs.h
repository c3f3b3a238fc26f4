// The built-in prefab kinds of level files: geometry, doors, furniture, loot, the deposit
// machine, the three enemy kinds and mini-map markers, each as colliders, triggers, tag and
// layer. Behaviour components are added by their own subsystems through
// PrefabRegistry::AddBehaviour.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render_model/Material.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game::levels {

class LevelPrefabs {
public:
    /// Tags the level's objects carry (enemy hearing, item drops and sight rays read them).
    static constexpr const char* FloorTag = "Floor";
    static constexpr const char* EnemyTag = "Ai";
    /// Loot at rest is silent: "Object" is a tag enemies hear, so loot carries none of its own.
    /// The noise a touched item makes comes from the hand's noise volume.
    static constexpr const char* LootTag = "Untagged";
    static constexpr const char* PlayerTag = "Player";
    /// The part of the `cabinetDoor` model moved to the door's free edge.
    static constexpr const char* CabinetKnobPart = "Knob";

    /// Registers every built-in kind; the registry calls it once, on first use.
    static void RegisterAll();

    /// A child object at `localPosition` with a solid or trigger box collider of `size`.
    static engine::GameObject* Box(const std::string& name, engine::Transform& parent,
                                   const engine::Vector3& localPosition,
                                   const engine::Vector3& size, const engine::Color& color,
                                   bool trigger = false,
                                   engine::SurfacePattern pattern = engine::SurfacePattern::None);
    /// A box trigger volume placed at a world position (on the Triggers layer).
    static engine::GameObject* TriggerVolume(const std::string& name, engine::Transform& parent,
                                             const engine::Vector3& worldPosition,
                                             const engine::Vector3& size);
    /// A flat marker with no collider (crosses, footprints, map markers).
    static engine::GameObject* Marker(const std::string& name, engine::Transform& parent,
                                      const engine::Vector3& localPosition,
                                      const engine::Vector3& size, const engine::Color& color);
    /// The red cross shown over a door that is not the way in.
    static engine::GameObject* Cross(const std::string& name, engine::Transform& parent,
                                     const engine::Vector3& worldPosition);
    /// Puts `object` and everything under it on `layer`.
    static void SetLayerRecursively(engine::GameObject& object, int layer);
    /// Gives `object` a drawable box of `size` in `color` (centred on `center`).
    static void AddBoxModel(engine::GameObject& object, const engine::Vector3& center,
                            const engine::Vector3& size, const engine::Color& color,
                            engine::SurfacePattern pattern = engine::SurfacePattern::None);
    /// Gives `object` the content model `model` (content/models/) as a child named "Model",
    /// standing on `base` and fitted to `size` (each axis apart, or `uniform`ly so its shape
    /// holds). Without that model file it gets a box of `size` in `fallback`, so a level always
    /// shows. Returns the model's root.
    static engine::GameObject* AddModel(engine::GameObject& object, const std::string& model,
                                        const engine::Vector3& base, const engine::Vector3& size,
                                        const engine::Color& fallback, bool uniform = false);
};

}  // namespace game::levels
