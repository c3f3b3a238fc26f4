// Builders of the built-in level kinds. Positions in level files are in the level root's
// space; every builder makes one object under the parent it is given.
#include "game/levels/LevelPrefabs.h"

#include <memory>

#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render_model/MeshRenderer.h"
#include "engine/render_model/ModelBuilder.h"
#include "engine/render_model/ModelLibrary.h"
#include "game/levels/PrefabRegistry.h"

namespace game::levels {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

GameObject* Place(const std::string& name, Transform& parent, const LevelPlacement& p) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(p.position);
    go->transform().SetLocalEulerAngles(p.rotation);
    return go;
}

std::string NameOf(const LevelPlacement& p, const char* fallback) {
    return p.id.empty() ? std::string(fallback) : std::string(fallback) + "_" + p.id;
}

Color ColorOr(const LevelPlacement& p, const Color& fallback) {
    return p.hasColor ? p.color : fallback;
}

using engine::SurfacePattern;

// Geometry boxes are placed by their centre.
GameObject* StaticBox(const LevelPlacement& p, Transform& parent, const char* name,
                      const Color& fallback, bool carve,
                      SurfacePattern pattern = SurfacePattern::None) {
    GameObject* go = Place(NameOf(p, name), parent, p);
    auto* box = go->AddComponent<engine::BoxCollider>(Vector3::zero, p.size);
    box->carve = carve;
    LevelPrefabs::AddBoxModel(*go, Vector3::zero, p.size, ColorOr(p, fallback), pattern);
    if (const engine::Material* dressed = engine::ModelLibrary::FindMaterial(p.material);
        dressed != nullptr && !p.material.empty()) {
        auto* renderer = go->transform().GetChild(go->transform().childCount() - 1)
                             ->gameObject().GetComponent<engine::MeshRenderer>();
        renderer->material = *dressed;
        if (p.hasColor) renderer->material.color = p.color;
    }
    return go;
}

// A solid box drawn as a content model standing on the box's bottom.
GameObject* ModelledBox(const LevelPlacement& p, Transform& parent, const char* name,
                        const char* model, const Color& fallback) {
    GameObject* go = Place(NameOf(p, name), parent, p);
    go->AddComponent<engine::BoxCollider>(Vector3::zero, p.size);
    LevelPrefabs::AddModel(*go, model, Vector3(0, -p.size.y * 0.5f, 0), p.size, ColorOr(p, fallback));
    return go;
}

GameObject* BuildFloor(const LevelPlacement& p, Transform& parent) {
    // A floor's position is its walking surface; its slab (size.y thick) hangs below it.
    LevelPlacement slab = p;
    slab.position.y -= slab.size.y * 0.5f;
    GameObject* go =
        StaticBox(slab, parent, "Floor", Color(0.55f, 0.45f, 0.35f), true, SurfacePattern::Wood);
    go->tag = LevelPrefabs::FloorTag;
    return go;
}

GameObject* BuildMesh(const LevelPlacement& p, Transform& parent) {
    GameObject* go = Place(NameOf(p, "Mesh"), parent, p);
    go->transform().SetLocalScale(p.size);
    auto mesh = std::make_shared<engine::CollisionMesh>();
    mesh->vertices = p.mesh.vertices;
    mesh->indices.assign(p.mesh.triangles.begin(), p.mesh.triangles.end());
    go->AddComponent<engine::MeshCollider>(std::move(mesh));
    return go;
}

// A door turns about its hinge (the opening's left edge seen from the front) and its panel
// extends along +X. The placement's turn sits on a frame at the hinge, so the door itself is
// closed at local rotation 0 and its open angles (0, ±90, 0) are relative to the frame,
// whichever way the opening faces. The door, not the frame, is what the level refers to.
GameObject* BuildDoor(const LevelPlacement& p, Transform& parent) {
    GameObject* frame = Place(NameOf(p, "DoorFrame"), parent, p);
    const Vector3 hinge =
        p.position - frame->transform().localRotation() * Vector3(p.size.x * 0.5f, 0, 0);
    frame->transform().SetLocalPosition(hinge);
    GameObject* go = GameObject::Create(NameOf(p, "Door"), &frame->transform());
    const Vector3 panelCenter(p.size.x * 0.5f, p.size.y * 0.5f, 0);
    auto* box = go->AddComponent<engine::BoxCollider>(panelCenter, p.size);
    box->carve = false;  // doors are left out of the bake, as if open
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    LevelPrefabs::AddModel(*go, "door", Vector3(p.size.x * 0.5f, 0, 0), p.size,
                           ColorOr(p, Color(0.45f, 0.3f, 0.15f)));
    // The casing stays with the frame while the door swings; it overlaps the wall's ends and the
    // door's edges, so no light shows through the joints.
    LevelPrefabs::AddModel(*frame, "doorFrame", Vector3(p.size.x * 0.5f, 0, 0),
                           Vector3(p.size.x, p.size.y, 0.3f), Color(0.9f, 0.88f, 0.84f));
    return go;
}

GameObject* BuildLoot(const LevelPlacement& p, Transform& parent) {
    GameObject* go = Place(p.item.empty() ? std::string("Loot") : p.item, parent, p);
    go->tag = LevelPrefabs::LootTag;
    go->SetLayer(engine::Layers::Item);
    go->AddComponent<engine::BoxCollider>(Vector3::zero, p.size);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetMass(1.0f);
    // The model (the first child) keeps scale 1 and carries the item's size in a child of its
    // own: the carried-item code shrinks the model and puts its scale back to 1.
    GameObject* model = GameObject::Create("Model", &go->transform());
    model->SetLayer(go->layer());
    if (auto description = engine::ModelLibrary::Get(p.item); description && !p.item.empty()) {
        GameObject* shape = engine::ModelBuilder::Build(
            description, model->transform(), p.item, go->layer(),
            engine::ModelBuilder::FitScale(*description, p.size, true));
        shape->transform().SetLocalPosition(Vector3(0, -p.size.y * 0.5f, 0));
    } else {
        LevelPrefabs::AddBoxModel(*model, Vector3::zero, p.size, ColorOr(p, Color(1.0f, 0.84f, 0.0f)));
    }
    return go;
}

// Loot kept inside a piece of furniture, resting on the given local point.
void AddContents(const LevelPlacement& p, GameObject& owner, const Vector3& localRest) {
    if (p.contains.empty()) return;
    LevelPlacement item;
    item.kind = "loot";
    item.item = p.contains;
    item.size = Vector3(0.3f, 0.3f, 0.3f);
    item.position = localRest + Vector3(0, item.size.y * 0.5f, 0);
    item.pointer = p.pointer + "/contains";
    PrefabRegistry::Build(item, owner.transform());
}

// A cabinet is an open shell (so the loot inside can be seen and grabbed once its door is
// open) and a door hinged on the side it swings to. Position: floor centre of the cabinet.
GameObject* BuildCabinet(const LevelPlacement& p, Transform& parent) {
    GameObject* go = Place(NameOf(p, "Cabinet"), parent, p);
    const Vector3 s = p.size;
    const float t = 0.05f;
    const Color body = ColorOr(p, Color(0.55f, 0.36f, 0.2f));
    LevelPrefabs::Box("Back", go->transform(), Vector3(0, s.y * 0.5f, -s.z * 0.5f + t * 0.5f),
                      Vector3(s.x, s.y, t), body, false, SurfacePattern::Wood);
    LevelPrefabs::Box("SideLeft", go->transform(), Vector3(-s.x * 0.5f + t * 0.5f, s.y * 0.5f, 0),
                      Vector3(t, s.y, s.z), body, false, SurfacePattern::Wood);
    LevelPrefabs::Box("SideRight", go->transform(), Vector3(s.x * 0.5f - t * 0.5f, s.y * 0.5f, 0),
                      Vector3(t, s.y, s.z), body, false, SurfacePattern::Wood);
    LevelPrefabs::Box("Top", go->transform(), Vector3(0, s.y - t * 0.5f, 0), Vector3(s.x, t, s.z),
                      body, false, SurfacePattern::Wood);
    LevelPrefabs::Box("Bottom", go->transform(), Vector3(0, t * 0.5f, 0), Vector3(s.x, t, s.z),
                      body, false, SurfacePattern::Wood);
    const bool left = p.side == Direction::Left;
    GameObject* door = GameObject::Create("CabinetDoor", &go->transform());
    // `side` is where the door swings to: a Left door hangs on the right edge, so its fixed
    // open angle turns it outwards, away from the shelves.
    door->transform().SetLocalPosition(Vector3(left ? s.x * 0.5f : -s.x * 0.5f, 0, s.z * 0.5f));
    const Vector3 panelCenter((left ? -0.5f : 0.5f) * s.x, s.y * 0.5f, t * 0.5f);
    auto* panel = door->AddComponent<engine::BoxCollider>(panelCenter, Vector3(s.x, s.y, t));
    panel->carve = false;
    GameObject* panelModel =
        LevelPrefabs::AddModel(*door, "cabinetDoor", Vector3(panelCenter.x, 0, panelCenter.z),
                               Vector3(s.x, s.y, t), body * 0.8f);
    // The model's knob sits at its +X edge, the free edge of a Right door; a Left door hangs on
    // that edge, so its knob moves across. Mirroring the whole model instead would turn its
    // faces inside out.
    if (Transform* knob = panelModel->transform().Find(LevelPrefabs::CabinetKnobPart); knob != nullptr && left) {
        Vector3 at = knob->localPosition();
        at.x = -at.x;
        knob->SetLocalPosition(at);
    }
    LevelPrefabs::AddModel(*go, "cabinet", Vector3::zero, s, body);
    AddContents(p, *go, Vector3(0, t, 0));
    return go;
}

// A solid child box whose look comes from a model added after it.
GameObject* SolidPart(const char* name, GameObject& owner, const Vector3& localPosition,
                      const Vector3& size) {
    GameObject* go = GameObject::Create(name, &owner.transform());
    go->SetLayer(owner.layer());
    go->transform().SetLocalPosition(localPosition);
    go->AddComponent<engine::BoxCollider>(Vector3::zero, size);
    return go;
}

// A chest with one drawer at the top that slides out along its local X.
GameObject* BuildDrawer(const LevelPlacement& p, Transform& parent) {
    GameObject* go = Place(NameOf(p, "Drawers"), parent, p);
    const Vector3 s = p.size;
    const Color body = ColorOr(p, Color(0.5f, 0.35f, 0.2f));
    const float drawerH = s.y * 0.3f;
    GameObject* chest = SolidPart("Chest", *go, Vector3(0, (s.y - drawerH) * 0.5f, 0),
                                  Vector3(s.x, s.y - drawerH, s.z));
    LevelPrefabs::AddModel(*chest, "drawer", Vector3(0, -(s.y - drawerH) * 0.5f, 0),
                           Vector3(s.x, s.y - drawerH, s.z), body);
    GameObject* drawer = SolidPart("Drawer", *go, Vector3(0, s.y - drawerH * 0.5f, 0),
                                   Vector3(s.x, drawerH, s.z));
    drawer->GetComponent<engine::BoxCollider>()->carve = false;
    LevelPrefabs::AddModel(*drawer, "drawerFront", Vector3(0, -drawerH * 0.5f, 0),
                           Vector3(s.x, drawerH, s.z), body * 0.85f);
    AddContents(p, *go, Vector3(0, s.y, 0));
    return go;
}

GameObject* BuildOven(const LevelPlacement& p, Transform& parent) {
    LevelPlacement body = p;
    body.position.y += p.size.y * 0.5f;  // placed by its floor centre
    return ModelledBox(body, parent, "Oven", "oven", Color(0.2f, 0.2f, 0.22f));
}

// The machine: a solid body placed by its floor centre, its lever and display, and a
// "Floor"-tagged hopper on top where deposited items land. The two volumes and the drop
// point are added by the level builder, which knows their world positions.
GameObject* BuildDepositMachine(const LevelPlacement& p, Transform& parent) {
    GameObject* go = Place("DepositMachine", parent, p);
    const Vector3 s = p.size;
    go->AddComponent<engine::BoxCollider>(Vector3(0, s.y * 0.5f, 0), s);
    LevelPrefabs::AddModel(*go, "depositMachine", Vector3::zero, s,
                           ColorOr(p, Color(0.1f, 0.5f, 0.6f)));
    GameObject* lever = GameObject::Create("Lever", &go->transform());
    lever->transform().SetLocalPosition(Vector3(s.x * 0.5f + 0.1f, 1.711f, 0));
    LevelPrefabs::AddModel(*lever, "lever", Vector3(0, -0.25f, 0), Vector3(0.14f, 0.55f, 0.14f),
                           Color::red);
    GameObject* display = LevelPrefabs::Marker(
        "Display", go->transform(), Vector3(0, s.y * 0.75f, s.z * 0.5f + 0.01f),
        Vector3(s.x * 0.6f, s.y * 0.2f, 0.02f), Color::black);
    (void)display;
    GameObject* hopper =
        LevelPrefabs::Box("Hopper", go->transform(), Vector3(0, s.y + 0.05f, 0),
                          Vector3(s.x * 0.8f, 0.1f, s.z * 0.8f), Color::gray, true);
    hopper->tag = LevelPrefabs::FloorTag;
    return go;
}

// Enemies: a kinematic capsule body tagged "Ai" on the Enemy layer, with the detection
// trigger (a box reaching ahead) and the hearing trigger (a sphere) as children, each on its
// sense's layer (see ai::ApplySenseLayerTable).
GameObject* BuildEnemy(const LevelPlacement& p, Transform& parent, const char* name,
                       const char* modelName, const Color& color) {
    GameObject* go = Place(NameOf(p, name), parent, p);
    go->tag = LevelPrefabs::EnemyTag;
    go->SetLayer(engine::Layers::Enemy);
    auto* capsule = go->AddComponent<engine::CapsuleCollider>(Vector3(0, 0.9f, 0), 0.35f, 1.8f);
    capsule->carve = false;
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    // About a person's: a shot's recoil or a hit's knock-back moves it half a metre.
    body->SetMass(100.0f);
    go->AddComponent<engine::NavMeshAgent>();
    if (auto description = engine::ModelLibrary::Get(modelName)) {
        engine::ModelBuilder::Build(description, go->transform(), "Model", engine::Layers::Enemy);
    } else {
        GameObject* model = GameObject::Create("Model", &go->transform());
        model->SetLayer(engine::Layers::Enemy);
        model->transform().SetLocalPosition(Vector3(0, 0.9f, 0));
        model->transform().SetLocalScale(Vector3(0.7f, 0.9f, 0.7f));
        model->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Capsule, ColorOr(p, color));
    }

    GameObject* detection = GameObject::Create("Detection", &go->transform());
    detection->SetLayer(engine::Layers::EnemySight);
    auto* sight = detection->AddComponent<engine::BoxCollider>(Vector3(0, 1.0f, 4.0f),
                                                               Vector3(5.0f, 2.0f, 8.0f));
    sight->isTrigger = true;
    sight->carve = false;
    GameObject* hearing = GameObject::Create("Hearing", &go->transform());
    hearing->SetLayer(engine::Layers::EnemyHearing);
    auto* ears = hearing->AddComponent<engine::SphereCollider>(Vector3(0, 1.0f, 0), 3.0f);
    ears->isTrigger = true;
    ears->carve = false;
    return go;
}

GameObject* BuildMapMarker(const LevelPlacement& p, Transform& parent) {
    GameObject* go = LevelPrefabs::Marker(NameOf(p, "MapMarker"), parent, p.position, p.size,
                                          ColorOr(p, Color::white));
    go->transform().SetLocalEulerAngles(p.rotation);
    // Mini-map objects wait, inactive, until the level manager switches the map on.
    LevelPrefabs::SetLayerRecursively(*go, engine::Layers::Map);
    go->SetActive(false);
    return go;
}

}  // namespace

GameObject* LevelPrefabs::Box(const std::string& name, Transform& parent,
                              const Vector3& localPosition, const Vector3& size, const Color& color,
                              bool trigger, SurfacePattern pattern) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(localPosition);
    auto* box = go->AddComponent<engine::BoxCollider>(Vector3::zero, size);
    box->isTrigger = trigger;
    if (trigger) {
        box->carve = false;
        go->SetLayer(engine::Layers::Triggers);
    } else {
        AddBoxModel(*go, Vector3::zero, size, color, pattern);
    }
    return go;
}

GameObject* LevelPrefabs::TriggerVolume(const std::string& name, Transform& parent,
                                        const Vector3& worldPosition, const Vector3& size) {
    GameObject* go = Box(name, parent, Vector3::zero, size, Color::clear, true);
    go->transform().SetPosition(worldPosition);
    return go;
}

GameObject* LevelPrefabs::Marker(const std::string& name, Transform& parent,
                                 const Vector3& localPosition, const Vector3& size,
                                 const Color& color) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(localPosition);
    AddBoxModel(*go, Vector3::zero, size, color);
    return go;
}

GameObject* LevelPrefabs::Cross(const std::string& name, Transform& parent,
                                const Vector3& worldPosition) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().SetPosition(worldPosition);
    GameObject* a =
        Marker("BarA", go->transform(), Vector3::zero, Vector3(0.8f, 0.12f, 0.04f), Color::red);
    a->transform().SetLocalEulerAngles(Vector3(0, 0, 45));
    GameObject* b =
        Marker("BarB", go->transform(), Vector3::zero, Vector3(0.8f, 0.12f, 0.04f), Color::red);
    b->transform().SetLocalEulerAngles(Vector3(0, 0, -45));
    return go;
}

GameObject* LevelPrefabs::AddModel(GameObject& object, const std::string& model,
                                   const Vector3& base, const Vector3& size, const Color& fallback,
                                   bool uniform) {
    const auto description = engine::ModelLibrary::Get(model);
    if (!description) {
        AddBoxModel(object, base + Vector3(0, size.y * 0.5f, 0), size, fallback);
        return &object.transform().GetChild(object.transform().childCount() - 1)->gameObject();
    }
    GameObject* root = engine::ModelBuilder::Build(
        description, object.transform(), "Model", object.layer(),
        engine::ModelBuilder::FitScale(*description, size, uniform));
    root->transform().SetLocalPosition(base);
    return root;
}

void LevelPrefabs::AddBoxModel(GameObject& object, const Vector3& center, const Vector3& size,
                               const Color& color, SurfacePattern pattern) {
    // A child carries the scaled cube so the object's own scale (and its colliders) stay 1.
    GameObject* model = GameObject::Create("Model", &object.transform());
    model->SetLayer(object.layer());
    model->transform().SetLocalPosition(center);
    model->transform().SetLocalScale(size);
    model->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Cube, color)->material.pattern =
        pattern;
}

void LevelPrefabs::SetLayerRecursively(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (std::size_t i = 0; i < object.childObjectCount(); ++i) {
        SetLayerRecursively(object.childObject(i), layer);
    }
}

void LevelPrefabs::RegisterAll() {
    using C = PrefabCategory;
    PrefabRegistry::Register("floor", C::Geometry, &BuildFloor);
    PrefabRegistry::Register("wall", C::Geometry, [](const LevelPlacement& p, Transform& parent) {
        return StaticBox(p, parent, "Wall", Color(0.85f, 0.79f, 0.66f), true,
                         SurfacePattern::Wallpaper);
    });
    PrefabRegistry::Register(
        "ceiling", C::Geometry, [](const LevelPlacement& p, Transform& parent) {
            // Nothing walks on a ceiling: kept out of the bake so its top is no navmesh island.
            return StaticBox(p, parent, "Ceiling", Color(0.93f, 0.92f, 0.9f), false);
        });
    PrefabRegistry::Register("box", C::Geometry, [](const LevelPlacement& p, Transform& parent) {
        return ModelledBox(p, parent, "Prop", "table", Color(0.6f, 0.6f, 0.6f));
    });
    PrefabRegistry::Register("mesh", C::Geometry, &BuildMesh);
    PrefabRegistry::Register("door", C::Door, &BuildDoor);
    PrefabRegistry::Register("cabinet", C::Furniture, &BuildCabinet);
    PrefabRegistry::Register("drawer", C::Furniture, &BuildDrawer);
    PrefabRegistry::Register("oven", C::Furniture, &BuildOven);
    PrefabRegistry::Register("loot", C::Loot, &BuildLoot);
    PrefabRegistry::Register("depositMachine", C::DepositMachine, &BuildDepositMachine);
    PrefabRegistry::Register("butler", C::Enemy, [](const LevelPlacement& p, Transform& parent) {
        return BuildEnemy(p, parent, "Butler", "butler", Color(0.1f, 0.1f, 0.1f));
    });
    PrefabRegistry::Register("scout", C::Enemy, [](const LevelPlacement& p, Transform& parent) {
        return BuildEnemy(p, parent, "Scout", "scout", Color(0.2f, 0.6f, 0.2f));
    });
    PrefabRegistry::Register("swarmer", C::Enemy, [](const LevelPlacement& p, Transform& parent) {
        return BuildEnemy(p, parent, "Swarmer", "swarmer", Color(0.5f, 0.2f, 0.6f));
    });
    PrefabRegistry::Register("mapMarker", C::MapMarker, &BuildMapMarker);
}

}  // namespace game::levels
