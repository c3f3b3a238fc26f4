// Clip channels are amplitudes shaped by a wave of the state's progress; a pose is the rest pose
// plus every channel of the clip that plays.
#include "engine/render_model/ModelAnimator.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

void ModelAnimator::Pose(const ModelClip* clip, float normalizedTime) {
    // Parts the previous clip moved go back to rest first; the others already are.
    if (posed_ != nullptr) {
        for (const ModelChannel& channel : posed_->channels) {
            const auto i = static_cast<std::size_t>(channel.part);
            if (i >= joints.size()) continue;
            if (Transform* t = joints[i].transform.Get()) {
                t->SetLocalPosition(joints[i].restPosition);
                t->SetLocalRotation(joints[i].restRotation);
            }
        }
    }
    posed_ = clip;
    if (clip == nullptr) return;
    for (const ModelChannel& channel : clip->channels) {
        const auto i = static_cast<std::size_t>(channel.part);
        if (i >= joints.size()) continue;
        Transform* t = joints[i].transform.Get();
        if (t == nullptr) continue;
        const float w = Weight(channel, normalizedTime);
        // Several channels may move one part: each adds to what the part has now.
        t->SetLocalPosition(t->localPosition() + channel.position * w);
        t->SetLocalRotation(t->localRotation() * Quaternion::Euler(channel.rotation * w));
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
