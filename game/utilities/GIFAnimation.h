// A sprite flip-book: shows its frames one after another on the image of its object, looping,
// at a fixed rate of game time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/content/Sprite.h"
#include "engine/ui/Image.h"

namespace Helio {

class GIFAnimation : public engine::Component {
public:
    /// "Animation Frames": shown in order; holds at least one sprite.
    std::vector<std::shared_ptr<const engine::Sprite>> frames;
    /// "Speed (frames/sec)".
    float framesPerSecond = 10.0f;
    /// Run time: the image the frames are shown on, taken from this object when enabled.
    engine::Handle<engine::Image> spriteRenderer;

    std::string TypeName() const override { return "GIFAnimation"; }

protected:
    void OnEnable() override;

private:
    engine::Routine Animate();
    // Disabling the component alone leaves its routines running; the next enable stops this.
    engine::Coroutine running_;
};

}  // namespace Helio
