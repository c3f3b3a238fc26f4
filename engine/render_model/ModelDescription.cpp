// Model files to descriptions. Every problem names the JSON pointer of the value at fault; a
// model with any problem is refused as a whole.
#include "engine/render_model/ModelDescription.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Parse checks the JSON field by field and collects problems in `errors` instead of stopping at
// the first, then compares the error count with the one it started from to decide whether the
// model is returned. The order of its steps matters: the model's own materials are read before the
// parts that name them, and the parts before the clips, whose channels are resolved to part
// indices. Outlines become meshes while their part is read, through ExtrudeOutline, which checks
// the polygon, cuts it into triangles and builds caps and sides. In the table below "empty" shares
// Box's value, so ReadPart tells the two apart by the text.
const std::initializer_list<EnumName<ModelShape>> kShapes = {
    {"box", ModelShape::Box},         {"cylinder", ModelShape::Cylinder},
    {"sphere", ModelShape::Sphere},   {"capsule", ModelShape::Capsule},
    {"cone", ModelShape::Cone},       {"extrusion", ModelShape::Extrusion},
    {"empty", ModelShape::Box}};

const std::initializer_list<EnumName<SurfacePattern>> kPatterns = {
    {"none", SurfacePattern::None},         {"wood", SurfacePattern::Wood},
    {"tiles", SurfacePattern::Tiles},       {"wallpaper", SurfacePattern::Wallpaper},
    {"carpet", SurfacePattern::Carpet},     {"metal", SurfacePattern::Metal}};

const std::initializer_list<EnumName<ClipWave>> kWaves = {
    {"sine", ClipWave::Sine}, {"pulse", ClipWave::Pulse}, {"ramp", ClipWave::Ramp}};

// The limits are inclusive and hold for both signs. A NaN component fails as well, since no
// comparison with it is true.
bool Within(const Vector3& v, double limit) {
    return std::abs(v.x) <= limit && std::abs(v.y) <= limit && std::abs(v.z) <= limit;
}

void ReadVectorField(const Json& object, std::string_view key, Vector3& out, ContentErrors& errors,
                     const JsonPointer& where) {
    if (ReadOptionalField(object, key, out, errors, where) && !Within(out, ModelLimits::kExtent)) {
        errors.Add(where / std::string(key),
                   fmt::format("every component must be within {} units", ModelLimits::kExtent));
    }
}

void ReadAngles(const Json& object, std::string_view key, Vector3& out, ContentErrors& errors,
                const JsonPointer& where) {
    if (ReadOptionalField(object, key, out, errors, where) && !Within(out, ModelLimits::kAngle)) {
        errors.Add(where / std::string(key),
                   fmt::format("every angle must be within {} degrees", ModelLimits::kAngle));
    }
}

// True only when this material added no error of its own. The count is compared with its value on
// entry because `errors` may already hold problems from elsewhere. "note" is accepted as a field
// but not read, which leaves room for remarks in the file.
bool ReadMaterial(const Json& json, Material& out, ContentErrors& errors, const JsonPointer& where) {
    if (!RequireObject(json, errors, where)) return false;
    const std::size_t before = errors.Count();
    RejectUnknownFields(json, {"color", "pattern", "emission", "unlit", "note"}, errors, where);
    ReadField(json, "color", out.color, errors, where);
    ReadOptionalEnumField(json, "pattern", out.pattern, kPatterns, errors, where);
    ReadOptionalField(json, "emission", out.emissionColor, errors, where);
    ReadOptionalField(json, "unlit", out.unlit, errors, where);
    return errors.Count() == before;
}

// The part's look: a named material (the model's own first, then the shared table), or a colour,
// or both (the colour then replaces the material's).
void ReadPartMaterial(const Json& json, ModelPart& part, const MaterialTable& own,
                      const MaterialTable& shared, ContentErrors& errors, const JsonPointer& where) {
    std::string name;
    // Taken from the field's presence, not from a successful read, so a malformed "material" is
    // not also reported as a missing one.
    const bool named = FindField(json, "material") != nullptr;
    if (named && ReadField(json, "material", name, errors, where)) {
        // The own table is searched first, so a model can redefine a shared name for itself. The
        // whole material is assigned here, which is why "color" is read afterwards: the other way
        // round the colour would be overwritten.
        if (auto it = own.find(name); it != own.end()) {
            part.material = it->second;
        } else if (auto shared_it = shared.find(name); shared_it != shared.end()) {
            part.material = shared_it->second;
        } else {
            errors.Add(where / "material", fmt::format("no material named \"{}\"", name));
        }
        part.material.name = name;
    }
    if (FindField(json, "color") != nullptr) {
        ReadField(json, "color", part.material.color, errors, where);
    } else if (!named && !part.empty) {
        errors.Add(where, "a part needs a \"material\" or a \"color\"");
    }
}

// Fills part.mesh from the "outline" field. The point limit and the range are checked before
// ExtrudeOutline runs, as that function checks neither an upper count nor the range.
void ReadOutline(const Json& json, ModelPart& part, ContentErrors& errors, const JsonPointer& where) {
    std::vector<Vector2> outline;
    if (!ReadField(json, "outline", outline, errors, where)) return;
    if (outline.size() < 3 || outline.size() > ModelLimits::kProfilePoints) {
        errors.Add(where / "outline", fmt::format("an outline needs 3 to {} points, not {}",
                                                  ModelLimits::kProfilePoints, outline.size()));
        return;
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // The outline fills a unit square because the part's size is applied later as the object's
        // scale: with size {2, 1, 0.2}, a point at x = 0.5 ends up 1 unit from the centre.
        if (std::abs(outline[i].x) > 0.5f || std::abs(outline[i].y) > 0.5f) {
            errors.Add(where / "outline" / i, "outline points lie within -0.5..0.5");
            return;
        }
    }
    part.mesh = ExtrudeOutline(outline);
    if (!part.mesh) errors.Add(where / "outline", "the outline crosses itself or has no area");
}

// Reads one part and appends it even when it has problems, so that later parts and channels naming
// it are not reported as well; Parse still refuses the model.
void ReadPart(const Json& json, ModelDescription& model, const MaterialTable& own,
              const MaterialTable& shared, ContentErrors& errors, const JsonPointer& where) {
    if (!RequireObject(json, errors, where)) return;
    RejectUnknownFields(json,
                        {"name", "parent", "shape", "position", "rotation", "offset", "size",
                         "material", "color", "outline", "note"},
                        errors, where);
    ModelPart part;
    ReadField(json, "name", part.name, errors, where);
    if (part.name.empty()) {
        errors.Add(where / "name", "a part needs a name");
    } else if (model.FindPart(part.name) >= 0) {
        errors.Add(where / "name", fmt::format("a second part named \"{}\"", part.name));
    }
    std::string shape;
    if (ReadField(json, "shape", shape, errors, where)) {
        // Must be settled before ReadPartMaterial, which lets an empty part go without a material
        // or colour.
        part.empty = shape == "empty";
        ReadEnum(json["shape"], part.shape, kShapes, errors, where / "shape");
    }
    std::string parent;
    if (ReadOptionalField(json, "parent", parent, errors, where) && !parent.empty()) {
        // Only parts already read can be found, so a part can be neither its own parent nor part
        // of a loop, and parent indices are always lower than the child's. ModelBuilder::Build
        // relies on this when it looks up the parent's object.
        part.parent = model.FindPart(parent);
        if (part.parent < 0) {
            errors.Add(where / "parent",
                       fmt::format("no part named \"{}\" before this one", parent));
        }
    }
    ReadVectorField(json, "position", part.position, errors, where);
    ReadAngles(json, "rotation", part.rotation, errors, where);
    ReadVectorField(json, "offset", part.offset, errors, where);
    ReadVectorField(json, "size", part.size, errors, where);
    if (part.size.x <= 0.0f || part.size.y <= 0.0f || part.size.z <= 0.0f) {
        errors.Add(where / "size", "every component of a size must be above 0");
    }
    ReadPartMaterial(json, part, own, shared, errors, where);
    if (part.shape == ModelShape::Extrusion) {
        ReadOutline(json, part, errors, where);
    } else if (FindField(json, "outline") != nullptr) {
        errors.Add(where / "outline", "only an extrusion has an outline");
    }
    model.parts.push_back(std::move(part));
}

// Resolves the part's name to its index, so playing a clip needs no name lookup. An unknown name
// leaves -1 in the channel, which never reaches an animator because the error refuses the model.
void ReadChannel(const Json& json, const ModelDescription& model, ModelClip& clip,
                 ContentErrors& errors, const JsonPointer& where) {
    if (!RequireObject(json, errors, where)) return;
    RejectUnknownFields(json, {"part", "rotation", "position", "wave", "cycles", "phase", "note"},
                        errors, where);
    ModelChannel channel;
    std::string part;
    if (ReadField(json, "part", part, errors, where)) {
        channel.part = model.FindPart(part);
        if (channel.part < 0) errors.Add(where / "part", fmt::format("no part named \"{}\"", part));
    }
    ReadAngles(json, "rotation", channel.rotation, errors, where);
    ReadVectorField(json, "position", channel.position, errors, where);
    ReadOptionalEnumField(json, "wave", channel.wave, kWaves, errors, where);
    ReadOptionalField(json, "cycles", channel.cycles, errors, where);
    ReadOptionalField(json, "phase", channel.phase, errors, where);
    // Written as a negated range so that NaN is refused too.
    if (!(channel.cycles > 0.0f && channel.cycles <= 16.0f)) {
        errors.Add(where / "cycles", "cycles must be above 0 and at most 16");
    }
    clip.channels.push_back(channel);
}

// Needs model.parts complete, since the channels look their parts up there. A clip's key in the
// JSON object becomes its state name, which FindClip later compares with the animator's state.
void ReadClips(const Json& json, ModelDescription& model, ContentErrors& errors) {
    const Json* clips = OptionalObjectField(json, "clips", errors);
    if (clips == nullptr) return;
    if (clips->size() > ModelLimits::kClips) {
        errors.Add(JsonPointer() / "clips", fmt::format("at most {} clips", ModelLimits::kClips));
        return;
    }
    for (const auto& [state, channels] : clips->items()) {
        const JsonPointer where = JsonPointer() / "clips" / state;
        if (!channels.is_array() || channels.empty() || channels.size() > ModelLimits::kChannels) {
            errors.Add(where, fmt::format("a clip is an array of 1 to {} channels",
                                          ModelLimits::kChannels));
            // Only this clip is skipped; the others are still read, so their problems show in the
            // same run.
            continue;
        }
        ModelClip clip;
        clip.state = state;
        for (std::size_t i = 0; i < channels.size(); ++i) {
            ReadChannel(channels[i], model, clip, errors, where / i);
        }
        model.clips.push_back(std::move(clip));
    }
}

// --- extrusion ------------------------------------------------------------------------------

float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Two segments cross when the ends of each lie on opposite sides of the other. For (0,0)-(1,1) and
// (0,1)-(1,0) the values are d1 = -1, d2 = 1, d3 = 1, d4 = -1, so they cross. Segments that merely
// touch, or lie along one line, give a 0 and do not count.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
           d4 != 0;
}

// Inside or on the edge: a corner lying on a candidate ear's diagonal blocks it, or the ear
// would overlap what is left.
bool InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // A point at the same place as a corner, though under another index, does not block the ear.
    const bool atCorner = (p.x == a.x && p.y == a.y) || (p.x == b.x && p.y == b.y) ||
                          (p.x == c.x && p.y == c.y);
    return !atCorner && Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a simple counter-clockwise polygon; false when no ear is found (a crossing).
bool Triangulate(const std::vector<Vector2>& poly, std::vector<int>& triangles) {
    std::vector<int> left(poly.size());
    for (std::size_t i = 0; i < poly.size(); ++i) left[i] = static_cast<int>(i);
    while (left.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size() && !clipped; ++i) {
            const int a = left[(i + left.size() - 1) % left.size()], b = left[i],
                      c = left[(i + 1) % left.size()];
            // Corners on a straight line are passed over as well, as their triangle would have no
            // area.
            if (Cross(poly[a], poly[b], poly[c]) <= 0) continue;  // reflex corner
            bool ear = true;
            for (const int other : left) {
                if (other != a && other != b && other != c &&
                    InsideTriangle(poly[other], poly[a], poly[b], poly[c])) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            triangles.insert(triangles.end(), {a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // A full round without an ear would repeat forever, so it ends in failure.
        if (!clipped) return false;
    }
    triangles.insert(triangles.end(), {left[0], left[1], left[2]});
    return true;
}

// Needs the three vertices to be in the mesh already, with a's normal pointing outward. If the
// order of the corners faces the other way, b and c are swapped, so callers need not care about
// winding.
void AddTriangle(MeshShape& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    // The renderer's front faces have (b - a) × (c - a) along the outward normal.
    const Vector3 face = Vector3::Cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                        mesh.vertices[c].position - mesh.vertices[a].position);
    if (Vector3::Dot(face, mesh.vertices[a].normal) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

}  // namespace

std::shared_ptr<const MeshShape> ExtrudeOutline(const std::vector<Vector2>& outline) {
    if (outline.size() < 3) return nullptr;
    std::vector<Vector2> poly = outline;
    float area = 0.0f;
    // The sum is twice the signed area: 2 for the full unit square when counter-clockwise, -2 when
    // clockwise. The sign gives the direction, and a value close to 0 means there is nothing to
    // fill.
    for (std::size_t i = 0; i < poly.size(); ++i) area += Cross({0, 0}, poly[i], poly[(i + 1) % poly.size()]);
    if (std::abs(area) < 1e-6f) return nullptr;
    // Triangulate and the side normals below both count on counter-clockwise order; an outline may
    // be given in either direction.
    if (area < 0.0f) std::reverse(poly.begin(), poly.end());
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Starts at i + 2 because neighbouring edges share a corner. With four points, only the
        // pairs (0, 2) and (1, 3) are tested.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (SegmentsCross(poly[i], poly[(i + 1) % n], poly[j], poly[(j + 1) % n])) return nullptr;
        }
    }
    std::vector<int> caps;
    if (!Triangulate(poly, caps)) return nullptr;

    auto mesh = std::make_shared<MeshShape>();
    // Front cap, then back cap, from the same triangle list; the normal's z is 1 and then -1.
    // `base` shifts the indices to the current cap's vertices, and AddTriangle turns the back
    // triangles round.
    for (const float z : {0.5f, -0.5f}) {
        const auto base = static_cast<std::uint16_t>(mesh->vertices.size());
        for (const Vector2& p : poly) mesh->vertices.push_back({{p.x, p.y, z}, {0, 0, z * 2.0f}});
        for (std::size_t t = 0; t + 2 < caps.size(); t += 3) {
            AddTriangle(*mesh, static_cast<std::uint16_t>(base + caps[t]),
                        static_cast<std::uint16_t>(base + caps[t + 1]),
                        static_cast<std::uint16_t>(base + caps[t + 2]));
        }
    }
    // Each side gets four vertices of its own, because a vertex has one normal and the caps and
    // adjoining sides need others. A square thus has 8 cap and 16 side vertices. At the 64 points
    // a model file may use, that is 384, which fits the 16-bit indices.
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 a = poly[i], b = poly[(i + 1) % n];
        // Counter-clockwise outline: the outward side of edge a→b is to its right.
        const Vector3 normal = Vector3(b.y - a.y, a.x - b.x, 0).normalized();
        const auto base = static_cast<std::uint16_t>(mesh->vertices.size());
        mesh->vertices.push_back({{a.x, a.y, 0.5f}, normal});
        mesh->vertices.push_back({{b.x, b.y, 0.5f}, normal});
        mesh->vertices.push_back({{b.x, b.y, -0.5f}, normal});
        mesh->vertices.push_back({{a.x, a.y, -0.5f}, normal});
        AddTriangle(*mesh, base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2));
        AddTriangle(*mesh, base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3));
    }
    return mesh;
}

// The index of the first part with exactly this name, or -1. ReadPart stores the result as the
// parent index, where -1 also means the root, so it has to report a failed lookup itself.
int ModelDescription::FindPart(std::string_view partName) const {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].name == partName) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into `clips`, so it holds only while the model lives and the list is
// unchanged. Null means the state has no clip, which ModelAnimator::Pose takes as a return to
// rest.
const ModelClip* ModelDescription::FindClip(std::string_view state) const {
    for (const ModelClip& clip : clips) {
        if (clip.state == state) return &clip;
    }
    return nullptr;
}

// Unlike a model, the table is not refused as a whole: a material with a problem is reported and
// left out, and the rest are returned. The key "note" is skipped, so no shared material can have
// that name.
MaterialTable ModelDescription::ParseMaterials(const Json& json, ContentErrors& errors) {
    MaterialTable table;
    if (!RequireObject(json, errors)) return table;
    for (const auto& [name, value] : json.items()) {
        if (name == "note") continue;
        Material material;
        material.name = name;
        if (ReadMaterial(value, material, errors, JsonPointer() / name)) table.emplace(name, material);
    }
    return table;
}

std::shared_ptr<const ModelDescription> ModelDescription::Parse(const Json& json,
                                                                const MaterialTable& shared,
                                                                ContentErrors& errors) {
    if (!RequireObject(json, errors)) return nullptr;
    // The caller may pass in `errors` that already holds problems; only those added from here on
    // refuse this model.
    const std::size_t before = errors.Count();
    RejectUnknownFields(json, {"name", "size", "materials", "parts", "clips", "note"}, errors);
    auto model = std::make_shared<ModelDescription>();
    ReadOptionalField(json, "name", model->name, errors);
    ReadVectorField(json, "size", model->size, errors, JsonPointer());
    // FitScale divides by this size, so a 0 must not get through.
    if (model->size.x <= 0.0f || model->size.y <= 0.0f || model->size.z <= 0.0f) {
        errors.Add(JsonPointer() / "size", "every component of a size must be above 0");
    }
    // Needed only while the parts are read, since each part keeps its own Material.
    MaterialTable own;
    if (const Json* materials = OptionalObjectField(json, "materials", errors)) {
        for (const auto& [name, value] : materials->items()) {
            Material material;
            material.name = name;
            if (ReadMaterial(value, material, errors, JsonPointer() / "materials" / name)) {
                own.emplace(name, material);
            }
        }
    }
    const Json* parts = FindField(json, "parts");
    if (parts == nullptr || !parts->is_array() || parts->empty()) {
        errors.Add(JsonPointer() / "parts", "a model needs an array of parts");
    } else if (parts->size() > ModelLimits::kParts) {
        errors.Add(JsonPointer() / "parts", fmt::format("at most {} parts", ModelLimits::kParts));
    } else {
        for (std::size_t i = 0; i < parts->size(); ++i) {
            ReadPart((*parts)[i], *model, own, shared, errors, JsonPointer() / "parts" / i);
        }
    }
    ReadClips(json, *model, errors);
    if (errors.Count() != before) return nullptr;
    return model;
}

}  // namespace engine
