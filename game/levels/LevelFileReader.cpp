// Level file reader: JSON → LevelFile, with every problem reported at its JSON pointer.
#include "game/levels/LevelFileReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

#include "engine/content/Resources.h"
#include "engine/render_model/ModelLibrary.h"
#include "game/levels/PrefabRegistry.h"

namespace game::levels {

using engine::ContentErrors;
using engine::Json;
using engine::JsonPointer;

namespace {

// Gives the top-level key of the level file that holds a category, for ReadPlacement's messages,
// so the strings have to match the keys that Read looks up. The switch has no default; a value
// without a case falls through to "?".
const char* CategoryList(PrefabCategory category) {
    switch (category) {
        case PrefabCategory::Geometry:
            return "geometry";
        case PrefabCategory::Door:
            return "doors";
        case PrefabCategory::Furniture:
            return "furniture";
        case PrefabCategory::Loot:
            return "loot";
        case PrefabCategory::DepositMachine:
            return "depositMachine";
        case PrefabCategory::Enemy:
            return "enemies";
        case PrefabCategory::MapMarker:
            return "miniMap";
    }
    return "?";
}

// The union of the fields a placement may carry in whatever list it stands. Passing this table
// does not mean a field suits the entry: ReadPlacement narrows "item", "mesh" and "material"
// further down. A new placement field has to be added here too, or it is refused as unknown.
constexpr std::string_view kPlacementFields[] = {
    "kind", "id",       "position",     "rotation", "size", "color", "item",
    "side", "contains", "tutorialItem", "patrol",   "mesh", "note", "material"};

// The kinds drawn as one plain box, which a shared material can dress.
constexpr std::string_view kMaterialKinds[] = {"floor", "wall", "ceiling"};

// Comparisons alone do not catch these values: NaN <= 0 is false and infinity is above zero, so
// both would pass a plain test for a positive size.
bool Finite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Rotation is either a yaw in degrees or full Euler angles.
bool ReadRotation(const Json& object, engine::Vector3& out, ContentErrors& errors,
                  const JsonPointer& where) {
    const Json* value = engine::FindField(object, "rotation");
    // A missing rotation counts as success and leaves `out` at the value the caller's record
    // started with.
    if (value == nullptr) return true;
    // The short form turns about the vertical axis, so 90 becomes (0, 90, 0). Anything that is not
    // a number is read as a vector, which reports its own mismatch.
    if (value->is_number()) {
        float yaw = 0;
        if (!engine::ReadJson(*value, yaw, errors, where / "rotation")) return false;
        out = engine::Vector3(0, yaw, 0);
        return true;
    }
    return engine::ReadJson(*value, out, errors, where / "rotation");
}

bool ReadMesh(const Json& object, LevelMesh& mesh, ContentErrors& errors,
              const JsonPointer& where) {
    const Json* m = engine::ObjectField(object, "mesh", errors, where);
    if (m == nullptr) return false;
    const JsonPointer at = where / "mesh";
    engine::RejectUnknownFields(*m, {"vertices", "triangles"}, errors, at);
    bool ok = engine::ReadField(*m, "vertices", mesh.vertices, errors, at);
    // The read stands to the left of `&& ok` so that it runs even when the vertices have failed.
    // With the operands swapped, short-circuiting would skip it and the author would learn of the
    // second problem only after mending the first. The other readers chain their calls the same
    // way.
    ok = engine::ReadField(*m, "triangles", mesh.triangles, errors, at) && ok;
    if (!ok) return false;
    // Emptiness needs its own test because 0 % 3 is 0. A list of 7 indices fails on the remainder:
    // two triangles and one index left over.
    if (mesh.triangles.empty() || mesh.triangles.size() % 3 != 0) {
        errors.Add(at / "triangles", "needs three indices per triangle and at least one triangle");
        return false;
    }
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
        const auto index = mesh.triangles[i];
        // With 4 vertices the valid indices are 0 to 3. The walk ends at the first bad index, so a
        // mesh whose vertex list is too short gives one error and not one per triangle corner.
        if (index < 0 || static_cast<std::size_t>(index) >= mesh.vertices.size()) {
            errors.Add(at / "triangles" / i,
                       fmt::format("vertex index {} is outside 0..{}", index,
                                   static_cast<int>(mesh.vertices.size()) - 1));
            return false;
        }
    }
    return true;
}

// One placement of a list whose kinds belong to `category`. `defaultKind` is used when the
// entry names none (lists with one natural kind: doors, loot, the machine, map markers).
// `ownFields` are the fields of an object that holds a placement's fields beside its own
// (the deposit machine); they are read by the caller, not here.
bool ReadPlacement(const Json& j, LevelPlacement& p, PrefabCategory category,
                   const char* defaultKind, ContentErrors& errors, const JsonPointer& where,
                   std::initializer_list<std::string_view> ownFields = {}) {
    if (!engine::RequireObject(j, errors, where)) return false;
    // The place is stored before any field is read, because checks that run after this function
    // has returned (door ids, patrols, limits, item prices) build their error pointers from it.
    p.pointer = where.to_string();
    p.file = errors.File();
    bool ok = true;
    // A name is accepted if it is in the shared table or in the caller's own list, so "approach"
    // passes for the deposit machine and is an unknown field on a wall. The loop goes on after a
    // bad name, so several misspelt fields are reported together.
    for (const auto& [key, value] : j.items()) {
        if (std::find(std::begin(kPlacementFields), std::end(kPlacementFields), key) ==
                std::end(kPlacementFields) &&
            std::find(ownFields.begin(), ownFields.end(), key) == ownFields.end()) {
            errors.Add(where / key, fmt::format("unknown field \"{}\"", key));
            ok = false;
        }
    }
    // Whether the kind could be read is kept apart from `ok`. The category test below depends on
    // it alone: an unreadable kind then gets its read error without a second one about an unknown
    // kind, while an unrelated bad field does not hide a wrong kind.
    bool kindRead = true;
    if (defaultKind != nullptr) {
        // The default goes in before the optional read, so it stays in place when the entry has no
        // "kind".
        p.kind = defaultKind;
        kindRead = engine::ReadOptionalField(j, "kind", p.kind, errors, where);
    } else {
        kindRead = engine::ReadField(j, "kind", p.kind, errors, where);
    }
    ok = kindRead && ok;
    PrefabCategory found{};
    const bool known = PrefabRegistry::CategoryOf(p.kind, found);
    // Two mistakes share this branch: a kind the registry does not have, and one registered for
    // another list, such as an enemy kind placed under furniture. `found` means something only
    // when `known` is true. Both messages end with the kinds this list does take.
    if (kindRead && (!known || found != category)) {
        const std::string problem =
            known ? fmt::format("kind \"{}\" does not belong in {}", p.kind, CategoryList(category))
                  : fmt::format("unknown kind \"{}\"", p.kind);
        errors.Add(where / "kind", fmt::format("{}; {} takes {}", problem, CategoryList(category),
                                               fmt::join(PrefabRegistry::KindsOf(category), ", ")));
        ok = false;
    }
    ok = engine::ReadOptionalField(j, "id", p.id, errors, where) && ok;
    ok = engine::ReadField(j, "position", p.position, errors, where) && ok;
    ok = ReadRotation(j, p.rotation, errors, where) && ok;
    ok = engine::ReadOptionalField(j, "size", p.size, errors, where) && ok;
    // The flag separates a colour given in the file from the record's default grey, which the
    // value alone cannot do: an entry that spells out that same grey still counts as coloured.
    if (engine::FindField(j, "color") != nullptr) {
        p.hasColor = engine::ReadField(j, "color", p.color, errors, where);
        ok = p.hasColor && ok;
    }
    ok = engine::ReadOptionalEnumField(j, "side", p.side,
                                       {{"Left", Direction::Left}, {"Right", Direction::Right}},
                                       errors, where) &&
         ok;
    ok = engine::ReadOptionalField(j, "contains", p.contains, errors, where) && ok;
    ok = engine::ReadOptionalField(j, "tutorialItem", p.tutorialItem, errors, where) && ok;
    ok = engine::ReadOptionalField(j, "patrol", p.patrol, errors, where) && ok;
    // The note is read into a local and dropped. Reading it still checks its type, so a note that
    // is not a string is reported.
    std::string note;
    ok = engine::ReadOptionalField(j, "note", note, errors, where) && ok;
    // This relies on `p.kind` having been read above. The kind is tested before the library
    // lookup, so a material on the wrong kind of object gives one error even if its name is
    // unknown as well.
    if (engine::FindField(j, "material") != nullptr) {
        ok = engine::ReadField(j, "material", p.material, errors, where) && ok;
        if (std::find(std::begin(kMaterialKinds), std::end(kMaterialKinds), p.kind) ==
            std::end(kMaterialKinds)) {
            errors.Add(where / "material", "only floors, walls and ceilings take a material");
            ok = false;
        } else if (engine::ModelLibrary::FindMaterial(p.material) == nullptr) {
            errors.Add(where / "material",
                       fmt::format("unknown material \"{}\"; the shared ones are in {}/{}",
                                   p.material, engine::ModelLibrary::kFolder,
                                   engine::ModelLibrary::kMaterialsFile));
            ok = false;
        }
    }
    // The list decides here, not the kind: a loot entry must name its item, and an "item" anywhere
    // else is refused, not ignored, because furniture holds its item under "contains".
    if (category == PrefabCategory::Loot) {
        ok = engine::ReadField(j, "item", p.item, errors, where) && ok;
    } else if (engine::FindField(j, "item") != nullptr) {
        errors.Add(where / "item", "only loot names an item; furniture uses \"contains\"");
        ok = false;
    }
    if (p.kind == "mesh") {
        ok = ReadMesh(j, p.mesh, errors, where) && ok;
    } else if (engine::FindField(j, "mesh") != nullptr) {
        errors.Add(where / "mesh", "only kind \"mesh\" takes a mesh");
        ok = false;
    }
    // These tests also run after a failed read, on whatever the record then holds, so one bad
    // entry can give more than one error.
    if (!Finite(p.position) || !Finite(p.rotation) || !Finite(p.size)) {
        errors.Add(where, "position, rotation and size must be finite");
        ok = false;
    }
    // Zero is refused as well as negative values, so a flat floor of size (4, 0, 4) needs some
    // thickness. An entry without "size" keeps the default of 1 on each axis and passes.
    if (p.size.x <= 0 || p.size.y <= 0 || p.size.z <= 0) {
        errors.Add(where / "size", "every size component must be above zero");
        ok = false;
    }
    return ok;
}

bool ReadPlacements(const Json& root, std::string_view key, std::vector<LevelPlacement>& out,
                    PrefabCategory category, const char* defaultKind, ContentErrors& errors) {
    const Json* list = engine::FindField(root, key);
    // A missing list is not an error and leaves `out` as it was, empty for a fresh LevelFile.
    // Rules that need entries, such as the one that enemies need spawn points, are checked in
    // Read.
    if (list == nullptr) return true;
    const JsonPointer at = JsonPointer() / std::string(key);
    if (!list->is_array()) {
        errors.Add(at, engine::MismatchMessage("an array", *list));
        return false;
    }
    bool ok = true;
    // Sizing the vector first keeps record i in step with JSON entry i. An entry that fails keeps
    // its slot, partly filled; Read discards the whole level in that case.
    out.resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        ok = ReadPlacement((*list)[i], out[i], category, defaultKind, errors, at / i) && ok;
    }
    return ok;
}

// Unlike a placement, a volume has no optional part: both "position" and "size" must be in the
// file, and the record's default size does not stand in for a missing one.
bool ReadVolume(const Json& object, std::string_view key, LevelVolume& out, ContentErrors& errors,
                const JsonPointer& where) {
    const Json* v = engine::ObjectField(object, key, errors, where);
    if (v == nullptr) return false;
    const JsonPointer at = where / std::string(key);
    bool ok = engine::RejectUnknownFields(*v, {"position", "size"}, errors, at);
    ok = engine::ReadField(*v, "position", out.position, errors, at) && ok;
    ok = engine::ReadField(*v, "size", out.size, errors, at) && ok;
    if (ok && (out.size.x <= 0 || out.size.y <= 0 || out.size.z <= 0)) {
        errors.Add(at / "size", "every size component must be above zero");
        ok = false;
    }
    return ok;
}

bool ReadMachine(const Json& root, LevelDepositMachine& m, ContentErrors& errors) {
    const Json* j = engine::ObjectField(root, "depositMachine", errors);
    if (j == nullptr) return false;
    const JsonPointer at = JsonPointer() / "depositMachine";
    // Set as soon as the object is found, before its fields are read, so it says that the machine
    // is in the file and not that it read without errors.
    m.present = true;
    // The machine's own fields sit beside its body's placement fields.
    bool ok = ReadPlacement(*j, m.body, PrefabCategory::DepositMachine, "depositMachine", errors,
                            at, {"approach", "deposit", "dropPoint"});
    ok = ReadVolume(*j, "approach", m.approach, errors, at) && ok;
    ok = ReadVolume(*j, "deposit", m.deposit, errors, at) && ok;
    ok = engine::ReadField(*j, "dropPoint", m.dropPoint, errors, at) && ok;
    return ok;
}

// Needs `level.doors` filled beforehand, because each start point's door is looked up there by id.
// Read therefore calls this after the doors list; the other way round, each named door would be
// reported as missing.
bool ReadStartPoints(const Json& root, LevelFile& level, ContentErrors& errors) {
    const JsonPointer at = JsonPointer() / "startPoints";
    const Json* list = engine::FindField(root, "startPoints");
    if (list == nullptr) {
        errors.Add(JsonPointer(), "missing required field \"startPoints\"");
        return false;
    }
    if (!list->is_array()) {
        errors.Add(at, engine::MismatchMessage("an array", *list));
        return false;
    }
    if (list->empty()) {
        errors.Add(at, "a level needs at least one start point");
        return false;
    }
    bool ok = true;
    level.startPoints.resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& j = (*list)[i];
        const JsonPointer where = at / i;
        LevelStartPoint& s = level.startPoints[i];
        s.pointer = where.to_string();
        if (!engine::RequireObject(j, errors, where)) {
            // One entry that is not an object does not end the walk; the remaining start points
            // are still checked.
            ok = false;
            continue;
        }
        ok =
            engine::RejectUnknownFields(j, {"door", "cross", "spawn", "note"}, errors, where) && ok;
        if (engine::FindField(j, "door") == nullptr) {
            errors.Add(where, "start point has no door (\"door\": the id of an entry in /doors)");
            // The lookup runs only once the id has been read, so a "door" of the wrong type gives
            // its read error and no second one about a missing door.
            ok = false;
        } else if (engine::ReadField(j, "door", s.door, errors, where) &&
                   level.FindDoor(s.door) == nullptr) {
            errors.Add(where / "door", fmt::format("no door with id \"{}\" in /doors", s.door));
            ok = false;
        }
        // Presence is tested by hand so that the message can explain what the field is for;
        // ReadField then has only the value left to judge.
        if (engine::FindField(j, "cross") == nullptr) {
            errors.Add(where, "start point has no cross (\"cross\": where the closed sign shows)");
            ok = false;
        } else {
            s.hasCross = engine::ReadField(j, "cross", s.cross, errors, where);
            ok = s.hasCross && ok;
        }
        const Json* spawn = engine::FindField(j, "spawn");
        if (spawn == nullptr) {
            errors.Add(where, "start point has no player spawn point (\"spawn\")");
            ok = false;
        } else if (engine::RequireObject(*spawn, errors, where / "spawn")) {
            const JsonPointer sp = where / "spawn";
            // The spawn collects its result in a flag of its own, so `hasSpawn` reflects only the
            // spawn object. A bad "door" on the same start point clears `ok` but leaves `hasSpawn`
            // true.
            bool spawnOk =
                engine::RejectUnknownFields(*spawn, {"position", "rotation"}, errors, sp);
            spawnOk =
                engine::ReadField(*spawn, "position", s.spawn.position, errors, sp) && spawnOk;
            spawnOk = ReadRotation(*spawn, s.spawn.rotation, errors, sp) && spawnOk;
            s.hasSpawn = spawnOk;
            ok = spawnOk && ok;
        } else {
            ok = false;
        }
    }
    return ok;
}

bool ReadTutorial(const Json& root, LevelTutorial& t, ContentErrors& errors) {
    const Json* j = engine::OptionalObjectField(root, "tutorial", errors);
    // A null pointer has two meanings here: the level has no tutorial, which is fine, or
    // "tutorial" is there but is not an object, which has been reported. Looking the key up again
    // tells them apart.
    if (j == nullptr) return engine::FindField(root, "tutorial") == nullptr;
    const JsonPointer at = JsonPointer() / "tutorial";
    t.present = true;
    bool ok = engine::RejectUnknownFields(*j, {"ovenTrigger", "cabinetTrigger", "footprints"},
                                          errors, at);
    ok = ReadVolume(*j, "ovenTrigger", t.ovenTrigger, errors, at) && ok;
    ok = ReadVolume(*j, "cabinetTrigger", t.cabinetTrigger, errors, at) && ok;
    const Json* f = engine::ObjectField(*j, "footprints", errors, at);
    if (f == nullptr) return false;
    const JsonPointer fp = at / "footprints";
    ok = engine::RejectUnknownFields(*f, {"door", "oven", "cabinet", "deposit"}, errors, fp) && ok;
    ok = engine::ReadField(*f, "door", t.doorFootprints, errors, fp) && ok;
    ok = engine::ReadField(*f, "oven", t.ovenFootprints, errors, fp) && ok;
    ok = engine::ReadField(*f, "cabinet", t.cabinetFootprints, errors, fp) && ok;
    ok = engine::ReadField(*f, "deposit", t.depositFootprints, errors, fp) && ok;
    return ok;
}

// --- Limits ---------------------------------------------------------------------------------
// Checked once the whole file has read cleanly, in doubles, so no sum of floats overflows.

using Limits = LevelLimits;

// The components are widened before they are multiplied: 1e30 squared is 1e60, which overflows a
// float but fits a double. For (2, 3, 6) the result is 7.
double Length(const engine::Vector3& v) {
    const double x = v.x, y = v.y, z = v.z;
    return std::sqrt(x * x + y * y + z * z);
}

// Every part of something centred at `centre` reaching `reach` metres from it lies within the
// level's bounds.
bool WithinLevel(const engine::Vector3& centre, double reach, const std::string& file,
                 const std::string& pointer, ContentErrors& errors) {
    // Adding the reach to the largest absolute coordinate covers the three axes at once, since the
    // other two can only come out smaller. At (60, 0, -97) with a reach of 5 the sum is 102 and
    // the object is refused; exactly 100 still passes.
    const double far = std::max({std::fabs(static_cast<double>(centre.x)),
                                 std::fabs(static_cast<double>(centre.y)),
                                 std::fabs(static_cast<double>(centre.z))}) +
                       reach;
    if (far <= Limits::kMaxCoordinate) return true;
    errors.Add(file, pointer,
               fmt::format("reaches {:.6g} m from the level's origin; a level fits within {} m of "
                           "it on every axis",
                           far, Limits::kMaxCoordinate));
    return false;
}

bool SizeWithinLimit(const engine::Vector3& size, const std::string& file,
                     const std::string& pointer, ContentErrors& errors) {
    // The components are compared with their signs, which is enough because the readers have
    // already refused sizes of zero or less.
    const float largest = std::max({size.x, size.y, size.z});
    if (largest <= Limits::kMaxObjectSize) return true;
    errors.Add(file, pointer,
               fmt::format("a size of {:.6g} m is larger than one object may be ({} m)", largest,
                           Limits::kMaxObjectSize));
    return false;
}

bool CountWithinLimit(std::size_t count, std::size_t limit, std::string_view what,
                      const std::string& file, const std::string& pointer,
                      ContentErrors& errors) {
    if (count <= limit) return true;
    // `what` follows the number directly, so it has to be a plural noun: "1001 objects; at most
    // 1000 are allowed".
    errors.Add(file, pointer, fmt::format("{} {}; at most {} are allowed", count, what, limit));
    return false;
}

bool PointsWithinLimits(const std::vector<engine::Vector3>& points, const std::string& file,
                        const std::string& pointer, ContentErrors& errors) {
    // The count comes first, so an overlong list gives one error and its points are not walked.
    if (!CountWithinLimit(points.size(), Limits::kMaxPoints, "points", file, pointer, errors)) {
        return false;
    }
    bool ok = true;
    // The loop condition includes `ok`, so the walk ends at the first point out of bounds and
    // names that one by its index.
    for (std::size_t i = 0; i < points.size() && ok; ++i) {
        ok = WithinLevel(points[i], 0, file, pointer + "/" + std::to_string(i), errors);
    }
    return ok;
}

bool PlacementWithinLimits(const LevelPlacement& p, ContentErrors& errors) {
    if (!SizeWithinLimit(p.size, p.file, p.pointer + "/size", errors)) return false;
    // Half the box's diagonal is the distance to its corners, whichever way it is turned, so the
    // rotation need not be applied. The price is some strictness: a box of (6, 2, 3) has a
    // diagonal of 7 and a reach of 3.5, so at x = 97 it counts as reaching 100.5 and is refused,
    // although unturned it would end at 100.
    double reach = Length(p.size) * 0.5;
    if (p.kind == "mesh") {
        const std::string at = p.pointer + "/mesh";
        if (!CountWithinLimit(p.mesh.vertices.size(), Limits::kMaxMeshVertices, "vertices", p.file,
                              at + "/vertices", errors) ||
            !CountWithinLimit(p.mesh.triangles.size() / 3, Limits::kMaxMeshTriangles,
                              "triangles", p.file, at + "/triangles", errors)) {
            return false;
        }
        // Mesh vertices are offsets from the placement's position and need not be centred on it,
        // so half the size says nothing about their extent. The reach is the farthest vertex after
        // scaling: (3, 0, 0) with a size of (2, 1, 1) reaches 6 m. The counts are checked first,
        // which bounds this loop.
        reach = 0;
        for (const engine::Vector3& v : p.mesh.vertices) {
            reach = std::max(reach, Length(engine::Vector3::Scale(v, p.size)));
        }
    }
    bool ok = WithinLevel(p.position, reach, p.file, p.pointer, errors);
    if (!p.patrol.empty()) ok = PointsWithinLimits(p.patrol, p.file, p.pointer + "/patrol", errors) && ok;
    return ok;
}

bool VolumeWithinLimits(const LevelVolume& v, const std::string& file, const std::string& pointer,
                        ContentErrors& errors) {
    if (!SizeWithinLimit(v.size, file, pointer + "/size", errors)) return false;
    return WithinLevel(v.position, Length(v.size) * 0.5, file, pointer, errors);
}

// Runs only on a level that has read without errors, so the records are complete and the sizes
// positive. The fixed pointers below repeat the JSON keys by hand and have to change along with
// them.
bool CheckLimits(const LevelFile& level, ContentErrors& errors) {
    const std::string& file = errors.File();
    const std::vector<const std::vector<LevelPlacement>*> lists = {
        &level.geometry, &level.doors, &level.furniture, &level.loot, &level.enemies,
        &level.miniMap};
    // Starting at 1 means that 999 list entries fit beside the machine and 1000 do not.
    std::size_t objects = 1;  // the deposit machine
    for (const auto* list : lists) objects += list->size();
    // The pointer is empty, meaning the whole document, because the total belongs to no single
    // list. Returning here spares an oversized level the per-object checks and their errors.
    if (!CountWithinLimit(objects, Limits::kMaxObjects, "objects", file, "", errors)) {
        return false;
    }
    bool ok = true;
    for (const auto* list : lists) {
        for (const LevelPlacement& p : *list) ok = PlacementWithinLimits(p, errors) && ok;
    }
    const LevelDepositMachine& m = level.depositMachine;
    ok = PlacementWithinLimits(m.body, errors) && ok;
    ok = VolumeWithinLimits(m.approach, file, "/depositMachine/approach", errors) && ok;
    ok = VolumeWithinLimits(m.deposit, file, "/depositMachine/deposit", errors) && ok;
    ok = WithinLevel(m.dropPoint, 0, file, "/depositMachine/dropPoint", errors) && ok;
    for (const LevelStartPoint& sp : level.startPoints) {
        ok = WithinLevel(sp.cross, 0, file, sp.pointer + "/cross", errors) && ok;
        ok = WithinLevel(sp.spawn.position, 0, file, sp.pointer + "/spawn/position", errors) && ok;
    }
    ok = PointsWithinLimits(level.waypoints, file, "/waypoints", errors) && ok;
    ok = PointsWithinLimits(level.enemySpawnPoints, file, "/enemySpawnPoints", errors) && ok;
    ok = PointsWithinLimits(level.ghostPoints, file, "/ghostPoints", errors) && ok;
    // Without a tutorial these records hold only defaults, and an error would point at keys the
    // file does not have.
    if (level.tutorial.present) {
        const LevelTutorial& t = level.tutorial;
        ok = VolumeWithinLimits(t.ovenTrigger, file, "/tutorial/ovenTrigger", errors) && ok;
        ok = VolumeWithinLimits(t.cabinetTrigger, file, "/tutorial/cabinetTrigger", errors) && ok;
        ok = PointsWithinLimits(t.doorFootprints, file, "/tutorial/footprints/door", errors) && ok;
        ok = PointsWithinLimits(t.ovenFootprints, file, "/tutorial/footprints/oven", errors) && ok;
        ok = PointsWithinLimits(t.cabinetFootprints, file, "/tutorial/footprints/cabinet",
                                errors) &&
             ok;
        ok = PointsWithinLimits(t.depositFootprints, file, "/tutorial/footprints/deposit",
                                errors) &&
             ok;
    }
    return ok;
}

// Checks that need the catalogue: item ids exist, and the loot is worth the target.
bool CheckItems(const LevelFile& level, const LevelFileReader::ItemPrice& price,
                ContentErrors& errors) {
    bool ok = true;
    // Summed in a long long because prices can add up past 32 bits: 1000 items at 2,000,000,000
    // come to 2,000,000,000,000.
    long long worth = 0;
    auto check = [&](const std::string& id, const std::string& pointer) {
        const auto p = price(id);
        if (!p) {
            errors.Add(errors.File(), pointer,
                       fmt::format("unknown item id \"{}\" (not in the item catalogue)", id));
            ok = false;
            return;
        }
        worth += *p;
    };
    for (const auto& l : level.loot) check(l.item, l.pointer + "/item");
    // An item inside a cabinet or drawer counts towards the target just like loot lying in the
    // open; furniture that holds nothing is skipped.
    for (const auto& f : level.furniture) {
        if (!f.contains.empty()) check(f.contains, f.pointer + "/contains");
    }
    // The sum is judged only when each id had a price. An unknown item adds nothing, so the total
    // would be too low and could raise a second, misleading error. Loot worth exactly the target
    // is enough.
    if (ok && worth < level.target) {
        errors.Add(errors.File(), "/target",
                   fmt::format("the loot placed is worth {}, less than the target {}", worth,
                               level.target));
        ok = false;
    }
    return ok;
}

}  // namespace

// Index 3 gives "levels/level3", the form Load expects: without the content folder or the
// extension, which Load adds itself for its messages.
std::string LevelFileReader::ResourcePath(int index) {
    return fmt::format("levels/level{}", index);
}

std::optional<LevelFile> LevelFileReader::Read(std::string_view text, const std::string& source,
                                               ContentErrors& errors, const ItemPrice& itemPrice) {
    // The caller's file name is put back at the end. There is no return between here and there; an
    // early one would leave later errors filed under this level.
    const std::string previousFile = errors.File();
    errors.SetFile(source);
    // `errors` may already hold problems from other files, so success means that the count has not
    // grown, not that it is zero. With 3 errors on entry, the level is accepted if there are still
    // 3 at the end. That is why the results of the calls below can be dropped.
    const std::size_t before = errors.Count();
    std::optional<LevelFile> result;
    if (auto parsed = engine::ParseJson(text, errors)) {
        const Json& root = *parsed;
        if (engine::RequireObject(root, errors)) {
            LevelFile level;
            level.source = source;
            engine::RejectUnknownFields(
                root,
                {"name", "target", "geometry", "doors", "furniture", "loot", "depositMachine",
                 "startPoints", "enemies", "waypoints", "enemySpawnPoints", "ghostPoints",
                 "miniMap", "tutorial", "note"},
                errors);
            engine::ReadOptionalField(root, "name", level.name, errors);
            if (engine::ReadField(root, "target", level.target, errors) && level.target <= 0) {
                errors.Add(JsonPointer() / "target", "the target must be above zero");
            }
            // A null default kind makes "kind" required in this list. Lists that pass a name, such
            // as the doors, let their entries leave it out.
            ReadPlacements(root, "geometry", level.geometry, PrefabCategory::Geometry, nullptr,
                           errors);
            ReadPlacements(root, "doors", level.doors, PrefabCategory::Door, "door", errors);
            ReadPlacements(root, "furniture", level.furniture, PrefabCategory::Furniture, nullptr,
                           errors);
            ReadPlacements(root, "loot", level.loot, PrefabCategory::Loot, "loot", errors);
            ReadPlacements(root, "enemies", level.enemies, PrefabCategory::Enemy, nullptr, errors);
            ReadPlacements(root, "miniMap", level.miniMap, PrefabCategory::MapMarker, "mapMarker",
                           errors);
            ReadMachine(root, level.depositMachine, errors);
            engine::ReadOptionalField(root, "waypoints", level.waypoints, errors);
            engine::ReadOptionalField(root, "enemySpawnPoints", level.enemySpawnPoints, errors);
            engine::ReadOptionalField(root, "ghostPoints", level.ghostPoints, errors);
            ReadTutorial(root, level.tutorial, errors);

            // Ids must be unique because FindDoor returns the first match, which would leave a
            // second door of the same name out of reach. A door without an id is reported on its
            // own and never enters the set, so two of them are not also called duplicates.
            std::set<std::string> doorIds;
            for (const auto& d : level.doors) {
                if (d.id.empty()) {
                    errors.Add(errors.File(), d.pointer, "a door needs an \"id\"");
                } else if (!doorIds.insert(d.id).second) {
                    errors.Add(errors.File(), d.pointer + "/id",
                               fmt::format("door id \"{}\" is used twice", d.id));
                }
            }
            ReadStartPoints(root, level, errors);
            for (const auto& e : level.enemies) {
                // Either source of points will do: an enemy with its own patrol needs no shared
                // waypoints, and one set of waypoints serves each enemy that has no patrol.
                if (e.patrol.empty() && level.waypoints.empty()) {
                    errors.Add(errors.File(), e.pointer,
                               "an enemy without \"patrol\" points needs the level's "
                               "\"waypoints\"");
                }
            }
            if (!level.enemies.empty() && level.enemySpawnPoints.empty()) {
                errors.Add(JsonPointer(), "a level with enemies needs \"enemySpawnPoints\"");
            }
            // The checks run in stages, each only if nothing has been reported so far: limits need
            // fully read records, and prices are looked up only for a level within its limits. An
            // empty `itemPrice` skips the last stage, so a level can be read without a catalogue.
            if (errors.Count() == before) CheckLimits(level, errors);
            if (errors.Count() == before && itemPrice) CheckItems(level, itemPrice, errors);
            if (errors.Count() == before) result = std::move(level);
        }
    }
    errors.SetFile(previousFile);
    return result;
}

std::optional<LevelFile> LevelFileReader::Load(const std::string& resourcePath,
                                               ContentErrors& errors, const ItemPrice& itemPrice) {
    // This name is for messages only; the text is loaded by the bare resource path. The
    // missing-file error passes it explicitly because the current file of `errors` is not switched
    // to this level until Read runs.
    const std::string source = "content/" + resourcePath + ".json";
    const auto text = engine::Resources::LoadText(resourcePath);
    if (!text) {
        errors.Add(source, "", "level file not found under the content folder");
        return std::nullopt;
    }
    return Read(*text, source, errors, itemPrice);
}

}  // namespace game::levels
