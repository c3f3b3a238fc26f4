// Clip channels are amplitudes shaped by a wave of the state's progress; a pose is the rest pose
// plus every channel of the clip that plays. The pose is worked out first and then written once
// per part, bit for bit what setting rest and adding each channel to the transform would leave.
#include "engine/render_model/ModelAnimator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

float Weight(const ModelChannel& channel, float t) {
    switch (channel.wave) {
        case ClipWave::Sine:
            return std::sin(2.0f * kPi * (t * channel.cycles + channel.phase));
        case ClipWave::Pulse:
            return std::sin(kPi * std::clamp(t * channel.cycles + channel.phase, 0.0f, 1.0f));
        case ClipWave::Ramp:
            return std::clamp(t * channel.cycles + channel.phase, 0.0f, 1.0f);
    }
    return 0.0f;
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// `rotation` is what SetLocalRotation is given and `stored` what the transform keeps of it (it
// normalises).
void SetIfChanged(Transform& t, const Vector3& position, const Quaternion& rotation,
                  const Quaternion& stored) {
    if (!SameBits(t.localPosition(), position)) t.SetLocalPosition(position);
    if (!SameBits(t.localRotation(), stored)) t.SetLocalRotation(rotation);
}

}  // namespace

void ModelAnimator::Pose(const ModelClip* clip, float normalizedTime) {
    if (work_.size() != joints.size()) work_.assign(joints.size(), PartPose{});
    // Parts the previous clip moved start again from rest; the others from where they are.
    if (posed_ != nullptr) {
        for (const ModelChannel& channel : posed_->channels) {
            const auto i = static_cast<std::size_t>(channel.part);
            if (i < work_.size()) work_[i].fromRest = true;
        }
    }
    if (clip != nullptr) {
        for (const ModelChannel& channel : clip->channels) {
            const auto i = static_cast<std::size_t>(channel.part);
            if (i >= joints.size()) continue;
            Transform* t = joints[i].transform.Get();
            if (t == nullptr) continue;
            PartPose& pose = work_[i];
            if (!pose.moved) {
                pose.moved = true;
                pose.transform = t;
                // What the transform would hold after being set to rest: it stores rotations
                // normalised.
                pose.position = pose.fromRest ? joints[i].restPosition : t->localPosition();
                pose.rotation = pose.fromRest ? joints[i].restRotation.normalized() : t->localRotation();
            }
            const float w = Weight(channel, normalizedTime);
            // Several channels may move one part: each adds to what the part has so far, and
            // each step is normalised as a stored rotation would be.
            pose.position = pose.position + channel.position * w;
            pose.unnormalized = pose.rotation * Quaternion::Euler(channel.rotation * w);
            pose.rotation = pose.unnormalized.normalized();
        }
    }
    // Each part is written once, and only when its pose changed, so a still part does not mark
    // its subtree moved.
    if (posed_ != nullptr) {
        for (const ModelChannel& channel : posed_->channels) {
            const auto i = static_cast<std::size_t>(channel.part);
            if (i >= joints.size()) continue;
            PartPose& pose = work_[i];
            if (pose.fromRest && !pose.moved) {
                if (Transform* t = joints[i].transform.Get()) {
                    const Joint& joint = joints[i];
                    SetIfChanged(*t, joint.restPosition, joint.restRotation, joint.restRotation.normalized());
                }
            }
            pose.fromRest = false;
        }
    }
    if (clip != nullptr) {
        for (const ModelChannel& channel : clip->channels) {
            const auto i = static_cast<std::size_t>(channel.part);
            if (i >= joints.size()) continue;
            PartPose& pose = work_[i];
            if (!pose.moved) continue;
            pose.moved = false;
            pose.fromRest = false;
            SetIfChanged(*pose.transform, pose.position, pose.unnormalized, pose.rotation);
        }
    }
    posed_ = clip;
}

void ModelAnimator::LateUpdate() {
    if (!model) return;
    Animator* animator = animator_.Get();
    if (animator == nullptr && !searched_) {
        searched_ = true;
        animator = GetComponentInParent<Animator>();
        animator_ = animator;
    }
    if (animator == nullptr) return;
    const AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
    Pose(state.valid() ? model->FindClip(state.name) : nullptr, state.normalizedTime);
}

}  // namespace engine
