// A model made of primitives, read from a content file (content/models/README.md describes the
// format): named parts in a tree, each a shape with a material, and clips that move parts while
// an animator plays a state of the same name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/JsonFields.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render_model/Material.h"
#include "engine/render_model/MeshRenderer.h"

namespace engine {

enum class ModelShape { Box, Cylinder, Sphere, Capsule, Cone, Extrusion };

struct ModelPart {
    std::string name;
    /// Index of the parent part, or -1 for a part on the model's root.
    int parent = -1;
    ModelShape shape = ModelShape::Box;
    /// The part's joint in its parent's space: what it turns about when a clip moves it.
    Vector3 position;
    /// Euler angles in degrees.
    Vector3 rotation;
    /// The shape's centre relative to the joint, in the joint's space.
    Vector3 offset;
    /// Full extents of the shape's box.
    Vector3 size{1, 1, 1};
    Material material;
    /// Extrusions only: the outline in the XY plane (a unit square, -0.5..0.5), extruded along Z.
    std::shared_ptr<const MeshShape> mesh;
    /// The part only places its children (no shape is drawn).
    bool empty = false;
};

/// How a clip's channel moves with the state's progress t (cycles played).
enum class ClipWave {
    Sine,  ///< sin(2π(t·cycles + phase)): swinging limbs, bobbing
    Pulse, ///< sin(π·clamp(t)): out and back once (a hit, a blow)
    Ramp,  ///< clamp(t): goes and stays (falling over)
};

struct ModelChannel {
    int part = 0;
    /// Amplitudes added to the part's rest pose: degrees, and units in the parent's space.
    Vector3 rotation;
    Vector3 position;
    ClipWave wave = ClipWave::Sine;
    float cycles = 1.0f;
    float phase = 0.0f;
};

struct ModelClip {
    /// The animator state this clip plays with.
    std::string state;
    std::vector<ModelChannel> channels;
};

/// Materials shared by every model (content/models/materials.json), by name.
using MaterialTable = std::map<std::string, Material, std::less<>>;

struct ModelDescription {
    std::string name;
    /// The box the model is made in; a placement of another size scales it to fit.
    Vector3 size{1, 1, 1};
    std::vector<ModelPart> parts;
    std::vector<ModelClip> clips;

    int FindPart(std::string_view partName) const;
    const ModelClip* FindClip(std::string_view state) const;

    /// Reads a model; problems are reported in `errors` and the model is refused (null) when any
    /// is found, so a half-read model never shows.
    static std::shared_ptr<const ModelDescription> Parse(const Json& json, const MaterialTable& shared,
                                                         ContentErrors& errors);
    /// Reads the shared material table (an object of name → material).
    static MaterialTable ParseMaterials(const Json& json, ContentErrors& errors);
};

/// Limits a model file keeps to, so a typo cannot ask for a million parts.
struct ModelLimits {
    static constexpr std::size_t kParts = 256;
    static constexpr std::size_t kProfilePoints = 64;
    static constexpr std::size_t kClips = 32;
    static constexpr std::size_t kChannels = 64;
    /// Every position, offset and size component, in units.
    static constexpr double kExtent = 50.0;
    /// Every angle, in degrees.
    static constexpr double kAngle = 720.0;
};

/// An extruded outline: a prism whose caps are the polygon (a unit square's coordinates) and
/// whose depth is 1 along Z. Fails (null) for fewer than three points or a self-crossing outline.
std::shared_ptr<const MeshShape> ExtrudeOutline(const std::vector<Vector2>& outline);

}  // namespace engine
