// Camera conversions are done with the same matrices the renderer uses, so what the
// game aims at is what the player sees.
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/objects/GameObject.h"

namespace engine {
namespace {

// Keeps a process-wide list of enabled cameras and converts points between world, viewport and
// screen space. The forward path goes through a ScreenProjection, which holds the view matrix, two
// projection scales and the pixel rect. The way back divides by the same two scales and applies
// the camera-to-world matrix. Camera caches no matrix: each call recomputes from the transform,
// the public fields and the Screen size.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Keeps the projective divide finite for points on the camera plane.
float SafeW(float w) {
    // A depth of 0 becomes 1e-7 and -1e-9 becomes -1e-7. Keeping the sign preserves the mirroring
    // of points behind the camera.
    constexpr float kTiny = 1e-7f;
    if (std::fabs(w) >= kTiny) return w;
    return w < 0.0f ? -kTiny : kTiny;
}

}  // namespace

// The copy is left unregistered, because the list holds the source's address and not this one. It
// gets listed by its own OnEnable.
Camera::Camera(const Camera& other)
    : Component(other),
      fieldOfView(other.fieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      rect(other.rect),
      cullingMask(other.cullingMask),
      depth(other.depth),
      aspectOverride_(other.aspectOverride_) {}

// Keeps a camera destroyed while enabled from leaving a dangling pointer in the list; after
// OnDisable this does nothing.
Camera::~Camera() {
    Unregister();
}

void Camera::OnEnable() {
    if (registered_) return;
    Enabled().push_back(this);
    registered_ = true;
}

void Camera::OnDisable() {
    Unregister();
}

void Camera::Unregister() {
    if (!registered_) return;
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    registered_ = false;
}

// Enable order decides both between several tagged cameras and which one is the fallback.
Camera* Camera::main() {
    const auto& list = Enabled();
    for (Camera* c : list) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return list.empty() ? nullptr : list.front();
}

const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const {
    return std::max(1, Mathf::RoundToInt(pixelRect().width));
}
int Camera::pixelHeight() const {
    return std::max(1, Mathf::RoundToInt(pixelRect().height));
}

float Camera::aspect() const {
    if (aspectOverride_) return *aspectOverride_;
    const Rect px = pixelRect();
    // A collapsed or negative viewport counts as square, so the projection never gets a zero or
    // infinite aspect from here.
    if (px.width <= 0.0f || px.height <= 0.0f) return 1.0f;
    return px.width / px.height;
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return Matrix4x4::WorldToCamera(transform().position(), transform().rotation());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Unit scale keeps this the inverse of worldToCameraMatrix, which uses position and rotation
    // only.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one);
}

Vector3 ScreenProjection::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 view = worldToCamera.MultiplyPoint3x4(world);
    // Perspective's w is the view depth, so the divide is done here by hand.
    const float w = SafeW(view.z);
    // With scaleX 1, view x 2 at depth 4 gives ndcX 0.5 and viewport x 0.75. The depth is returned
    // undivided so that ViewportToWorldPoint can undo the projection.
    const float ndcX = (scaleX * view.x) / w;
    const float ndcY = (scaleY * view.y) / w;
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, view.z};
}

Vector3 ScreenProjection::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 viewport = WorldToViewportPoint(world);
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height,
            viewport.z};
}

ScreenProjection Camera::screenProjection() const {
    const Matrix4x4 proj = projectionMatrix();
    return {worldToCameraMatrix(), proj(0, 0), proj(1, 1), pixelRect()};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    return screenProjection().WorldToViewportPoint(world);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect px = pixelRect();
    return {px.x + viewport.x * px.width, px.y + viewport.y * px.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect px = pixelRect();
    const float w = px.width != 0.0f ? px.width : 1.0f;
    const float h = px.height != 0.0f ? px.height : 1.0f;
    return {(screen.x - px.x) / w, (screen.y - px.y) / h, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return screenProjection().WorldToScreenPoint(world);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Matrix4x4 proj = projectionMatrix();
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    // Undoes the divide: viewport x 0.75 is ndcX 0.5, which at depth 4 and scale 1 is view x 2. At
    // depth 0 every viewport point lands on the camera's position.
    const Vector3 view{ndcX * viewport.z / proj(0, 0), ndcY * viewport.z / proj(1, 1), viewport.z};
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // The near distance replaces the input z. It has to be non-zero, or the point would coincide
    // with the camera and leave the ray no direction.
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
