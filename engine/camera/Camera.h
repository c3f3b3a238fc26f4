// A perspective camera: projection settings, the viewport it draws into, and the
// conversions between world, viewport (0..1) and screen (pixels, origin bottom-left).
#pragma once

#include <optional>
#include <vector>

#include "engine/camera/Rect.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/objects/Component.h"
#include "engine/objects/LayerMask.h"

namespace engine {

/// A camera's world-to-screen mapping taken once, for projecting many points in one frame: the
/// arithmetic of Camera::WorldToViewportPoint and WorldToScreenPoint (which use it) without
/// reading the camera's transform again for each point.
struct ScreenProjection {
    Matrix4x4 worldToCamera;
    /// The projection's x and y scales (its (0, 0) and (1, 1)).
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    Rect pixels;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
};

class Camera : public Component {
public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// The part of the screen drawn into, in normalised coordinates.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    LayerMask cullingMask = LayerMask::Everything();
    /// Cameras draw in ascending depth; a higher one draws over a lower one.
    float depth = 0.0f;

    /// Width over height: from the screen and the viewport rect unless set.
    float aspect() const;
    void SetAspect(float value) { aspectOverride_ = value; }
    void ResetAspect() { aspectOverride_.reset(); }

    /// The viewport in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 projectionMatrix() const;
    /// View matrix: the camera's position and rotation inverted, +Z forward.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    /// z is the depth along the camera's forward axis: negative behind the camera, where
    /// x and y mirror as the projection does.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// The mapping both of these use, as the camera stands now.
    ScreenProjection screenProjection() const;
    /// z of the input is the depth along the camera's forward axis.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// A ray from the near plane through the point, away from the camera (z ignored).
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    /// The enabled camera tagged "MainCamera", else the first enabled camera, else null.
    /// Look it up when needed; do not keep the pointer across frames.
    static Camera* main();
    /// Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    std::string TypeName() const override { return "Camera"; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();
    std::optional<float> aspectOverride_;
    bool registered_ = false;
};

}  // namespace engine
