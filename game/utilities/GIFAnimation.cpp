// Each enabling restarts the flip-book at frame 0.
#include "game/utilities/GIFAnimation.h"

#include "engine/system/Log.h"

namespace Helio {

void GIFAnimation::OnEnable() {
    spriteRenderer = GetComponent<engine::Image>();
    // Comes before the early returns, so a loop left from an earlier enabling ends even when no
    // new one starts.
    StopCoroutine(running_);
    if (frames.empty()) {
        engine::Log::Warning("GIFAnimation on \"{}\" has no frames", gameObject().name);
        return;
    }
    // Written negated so that NaN fails too, as zero and negatives do.
    if (!(framesPerSecond > 0.0f)) {
        engine::Log::Warning("GIFAnimation on \"{}\": framesPerSecond must be positive",
                             gameObject().name);
        if (engine::Image* image = spriteRenderer.Get()) image->sprite = frames[0];
        return;
    }
    running_ = StartCoroutine(Animate());
}

engine::Routine GIFAnimation::Animate() {
    std::size_t index = 0;
    // Computed once per enabling: 10 frames per second gives 0.1 s, and a later rate change waits
    // for the next.
    engine::WaitForSeconds delay(1.0f / framesPerSecond);
    while (true) {
        if (engine::Image* image = spriteRenderer.Get()) image->sprite = frames[index];
        index = (index + 1) % frames.size();
        co_yield delay;
    }
}

}  // namespace Helio
