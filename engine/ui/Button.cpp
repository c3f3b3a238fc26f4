// Clicks on a locked button are dropped, not queued.
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
