// Clip channels are amplitudes shaped by a wave of the state's progress; a pose is the rest pose
// plus every channel of the clip that plays.
#include "engine/render_model/ModelAnimator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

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

// A part's pose while a frame's pose is worked out: where it goes and the rotation its last
// step hands to SetLocalRotation (which normalises it), as resetting and then moving the part one
// channel at a time would; each part is then set once instead of at every step.
struct PartPose {
    Transform* transform = nullptr;
    Vector3 position;
    Quaternion rotation;  // as stored: normalised
    Quaternion lastSet;   // the last value handed to SetLocalRotation
    bool moved = false;
};

}  // namespace

void ModelAnimator::Pose(const ModelClip* clip, float normalizedTime) {
    // Kept between calls (the game runs on one thread): a pose takes nothing from the heap.
    static std::vector<PartPose> parts;
    if (parts.size() < joints.size()) parts.resize(joints.size());
    std::fill_n(parts.begin(), joints.size(), PartPose{});
    const auto setRotation = [](PartPose& part, const Quaternion& q) {
        part.lastSet = q;
        part.rotation = q.normalized();
    };
    // Parts the previous clip moved go back to rest first; the others already are.
    if (posed_ != nullptr) {
        for (const ModelChannel& channel : posed_->channels) {
            const auto i = static_cast<std::size_t>(channel.part);
            Transform* t = i < joints.size() ? joints[i].transform.Get() : nullptr;
            if (t == nullptr) continue;
            PartPose& part = parts[i];
            part.transform = t;
            part.moved = true;
            part.position = joints[i].restPosition;
            setRotation(part, joints[i].restRotation);
        }
    }
    posed_ = clip;
    if (clip != nullptr) {
        for (const ModelChannel& channel : clip->channels) {
            const auto i = static_cast<std::size_t>(channel.part);
            if (i >= joints.size()) continue;
            Transform* t = joints[i].transform.Get();
            if (t == nullptr) continue;
            PartPose& part = parts[i];
            if (!part.moved) {
                part.transform = t;
                part.moved = true;
                part.position = t->localPosition();
                part.rotation = t->localRotation();
            }
            const float w = Weight(channel, normalizedTime);
            // Several channels may move one part: each adds to what the part has so far.
            part.position = part.position + channel.position * w;
            setRotation(part, part.rotation * Quaternion::Euler(channel.rotation * w));
        }
    }
    // Each model part is an object of its own, so no two joints share a transform.
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const PartPose& part = parts[i];
        if (!part.moved) continue;
        part.transform->SetLocalPosition(part.position);
        part.transform->SetLocalRotation(part.lastSet);
    }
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
