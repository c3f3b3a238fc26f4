// Free flight for content authors looking over a level.
#include "engine/render/FreeFlyCamera.h"

#include "engine/math/Mathf.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/input/Input.h"

namespace engine {

// Turns the camera by mouse drag or arrow keys, then moves it along its new axes, with E and Q
// following world up and down. Both use unscaled frame time.
void FreeFlyCamera::Update() {
    Transform& t = transform();
    const float dt = Time::unscaledDeltaTime();
    Vector3 euler = t.eulerAngles();
    // Maps 350 degrees to -10, so that the clamp below works on a range around zero.
    float pitch = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
    float yaw = euler.y;

    if (Input::GetMouseButton(0)) {
        const Vector3 m = Input::mousePosition();
        const Vector2 mouse{m.x, m.y};
        // The first frame of a drag only records the position; otherwise the view would jump from
        // where the last drag ended.
        if (dragging_) {
            const Vector2 d = mouse - lastMouse_;
            yaw += d.x * mouseSensitivity;
            pitch -= d.y * mouseSensitivity;
        }
        lastMouse_ = mouse;
        dragging_ = true;
    } else {
        dragging_ = false;
    }
    const float turn = keyTurnSpeed * dt;
    if (Input::GetKey(KeyCode::LeftArrow)) yaw -= turn;
    if (Input::GetKey(KeyCode::RightArrow)) yaw += turn;
    if (Input::GetKey(KeyCode::UpArrow)) pitch -= turn;
    if (Input::GetKey(KeyCode::DownArrow)) pitch += turn;
    pitch = Mathf::Clamp(pitch, -89.0f, 89.0f);
    t.SetEulerAngles({pitch, yaw, 0.0f});

    Vector3 move;
    if (Input::GetKey(KeyCode::W)) move += t.forward();
    if (Input::GetKey(KeyCode::S)) move -= t.forward();
    if (Input::GetKey(KeyCode::D)) move += t.right();
    if (Input::GetKey(KeyCode::A)) move -= t.right();
    if (Input::GetKey(KeyCode::E)) move += Vector3::up;
    if (Input::GetKey(KeyCode::Q)) move -= Vector3::up;
    const float boost = Input::GetKey(KeyCode::LeftShift) ? 4.0f : 1.0f;
    // Normalising keeps diagonal flight at the same speed; opposite keys cancel out and skip the
    // move.
    if (move.sqrMagnitude() > 0.0f)
        t.SetPosition(t.position() + move.normalized() * (speed * boost * dt));
}

}  // namespace engine
