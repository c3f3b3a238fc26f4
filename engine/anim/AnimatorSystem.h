// Advances every enabled animator once per frame, after Update and the routines.
#pragma once

#include <vector>

#include "engine/objects/EngineLoop.h"

namespace engine {

class Animator;

class AnimatorSystem final : public EngineSystem {
public:
    static AnimatorSystem& Instance();

    SystemOrder Order() const override { return SystemOrder::Animator; }
    void PostUpdate() override;
    void Reset() override;

    /// Advances every registered animator by the scaled or unscaled delta its mode asks for.
    void Update(float deltaTime, float unscaledDeltaTime);

    void Add(Animator* animator);
    void Remove(Animator* animator);
    std::size_t Count() const;

private:
    AnimatorSystem();
    std::vector<Animator*> animators_;  // nulled on removal, compacted after each pass
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace engine
