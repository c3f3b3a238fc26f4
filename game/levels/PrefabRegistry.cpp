// Kind registry for level placements; the built-in kinds are registered on first use.
#include "game/levels/PrefabRegistry.h"

#include <stdexcept>

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "game/levels/LevelPrefabs.h"

namespace game::levels {

// Keeps one program-wide list of prefab kinds that fills itself: the first lookup or registration
// to reach Entries() puts the built-ins in before it goes on. A placement then passes through two
// stages, BuildShape for the object and ApplyBehaviours for its components, either back to back
// through Build or apart when the caller needs other objects to exist in between.
std::vector<PrefabRegistry::Entry>& PrefabRegistry::Entries() {
    static std::vector<Entry> entries;
    static bool registering = false;
    if (!registering) {
        // The flag is set before the built-ins register so their Register calls see the list.
        registering = true;
        LevelPrefabs::RegisterAll();
    }
    return entries;
}

// The pointer leads into the vector's storage, so it must not be kept across a Register call,
// which may reallocate.
PrefabRegistry::Entry* PrefabRegistry::Find(std::string_view kind) {
    for (auto& e : Entries()) {
        if (e.kind == kind) return &e;
    }
    return nullptr;
}

void PrefabRegistry::Register(std::string kind, PrefabCategory category, Builder builder) {
    // An empty std::function is refused here, at registration, rather than throwing later when a
    // level is built.
    if (kind.empty() || !builder) throw std::logic_error("prefab kind needs a name and a builder");
    if (Find(kind) != nullptr) {
        throw std::logic_error("prefab kind \"" + kind + "\" is already registered");
    }
    // Find above has already brought in the built-ins, so a kind that reuses a built-in name is
    // caught before this point.
    Entries().push_back(Entry{std::move(kind), category, std::move(builder), {}});
}

void PrefabRegistry::AddBehaviour(std::string_view kind, Behaviour behaviour) {
    Entry* e = Find(kind);
    if (e == nullptr) {
        throw std::logic_error("no prefab kind \"" + std::string(kind) +
                               "\" to add a behaviour to");
    }
    e->behaviours.push_back(std::move(behaviour));
}

void PrefabRegistry::ClearBehaviours() {
    // The kinds and their builders stay registered.
    for (auto& e : Entries()) e.behaviours.clear();
}

bool PrefabRegistry::Has(std::string_view kind) {
    return Find(kind) != nullptr;
}

bool PrefabRegistry::CategoryOf(std::string_view kind, PrefabCategory& out) {
    const Entry* e = Find(kind);
    // `out` is left untouched for an unknown kind.
    if (e == nullptr) return false;
    out = e->category;
    return true;
}

std::vector<std::string> PrefabRegistry::KindsOf(PrefabCategory category) {
    std::vector<std::string> kinds;
    for (const auto& e : Entries()) {
        if (e.category == category) kinds.push_back(e.kind);
    }
    return kinds;
}

engine::GameObject* PrefabRegistry::BuildShape(const LevelPlacement& placement,
                                               engine::Transform& parent) {
    Entry* e = Find(placement.kind);
    if (e == nullptr) {
        engine::Log::Error("{}: {}: unknown kind \"{}\"", placement.file, placement.pointer,
                           placement.kind);
        return nullptr;
    }
    return e->builder(placement, parent);
}

void PrefabRegistry::ApplyBehaviours(engine::GameObject& object, const LevelPlacement& placement) {
    Entry* e = Find(placement.kind);
    // An unknown kind is skipped silently; BuildShape is where it is logged.
    if (e == nullptr) return;
    for (const auto& behaviour : e->behaviours) behaviour(object, placement);
}

engine::GameObject* PrefabRegistry::Build(const LevelPlacement& placement,
                                          engine::Transform& parent) {
    engine::GameObject* go = BuildShape(placement, parent);
    // The null check covers an unknown kind, for which there is no object to pass by reference.
    if (go != nullptr) ApplyBehaviours(*go, placement);
    return go;
}

}  // namespace game::levels
