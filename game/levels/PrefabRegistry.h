// Kind name → prefab builder. Every placement in a level file names a kind; the builder
// registered for it makes the scene object (geometry, colliders, triggers, tag, layer).
// Subsystems that own a kind's behaviour add it with one AddBehaviour call, so a door gets
// its interactable and an enemy its brain without the level code knowing either.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/LevelFile.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game::levels {

/// Which list of a level file a kind may appear in.
enum class PrefabCategory { Geometry, Door, Furniture, Loot, DepositMachine, Enemy, MapMarker };

class PrefabRegistry {
public:
    /// Makes the object for `placement` under `parent` and returns it (never nullptr).
    using Builder = std::function<engine::GameObject*(const LevelPlacement& placement,
                                                      engine::Transform& parent)>;
    /// Adds behaviour components to an object its kind's builder has made.
    using Behaviour =
        std::function<void(engine::GameObject& object, const LevelPlacement& placement)>;

    /// Registers `kind`. A kind is registered once: a second registration is a programmer
    /// error and throws std::logic_error.
    static void Register(std::string kind, PrefabCategory category, Builder builder);
    /// Adds a behaviour to a registered kind (throws std::logic_error for an unknown kind).
    /// Behaviours run in the order they were added, after the builder.
    static void AddBehaviour(std::string_view kind, Behaviour behaviour);
    /// Drops every added behaviour (tests that add their own).
    static void ClearBehaviours();

    static bool Has(std::string_view kind);
    /// The kind's category, or false when the kind is unknown.
    static bool CategoryOf(std::string_view kind, PrefabCategory& out);
    /// The registered kinds of one category, in registration order (for messages).
    static std::vector<std::string> KindsOf(PrefabCategory category);

    /// Builds `placement` with its kind's builder and behaviours; nullptr (logged with the
    /// placement's pointer) when the kind is unknown.
    static engine::GameObject* Build(const LevelPlacement& placement, engine::Transform& parent);
    /// The builder alone; the level builder adds behaviours once the whole level exists, so
    /// they can find its waypoints, triggers and other objects.
    static engine::GameObject* BuildShape(const LevelPlacement& placement,
                                          engine::Transform& parent);
    /// Runs the behaviours of `placement`'s kind on `object`.
    static void ApplyBehaviours(engine::GameObject& object, const LevelPlacement& placement);

private:
    struct Entry {
        std::string kind;
        PrefabCategory category;
        Builder builder;
        std::vector<Behaviour> behaviours;
    };
    static std::vector<Entry>& Entries();
    static Entry* Find(std::string_view kind);
};

}  // namespace game::levels
