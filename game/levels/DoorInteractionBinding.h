// How a start point makes its door usable: the interaction subsystem registers here the code
// that finds or adds the door's interactable (as a room door) and its enemy door opener, so the
// level code needs neither type.
#pragma once

#include <functional>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

class DoorInteractionBinding {
public:
    /// Finds or adds the component on `door`, readies and enables it, and returns it.
    using Attach = std::function<engine::Component*(engine::GameObject& door)>;

    /// `interactable`: the door's interactable, with its facing set to Door. `doorHandling`:
    /// the component that lets enemies push the door. Either may be empty.
    static void Register(Attach interactable, Attach doorHandling);
    static void Clear();

    /// Nullptr when nothing is registered.
    static engine::Component* AttachInteractable(engine::GameObject& door);
    static engine::Component* AttachDoorHandling(engine::GameObject& door);

private:
    static Attach& InteractableSlot();
    static Attach& DoorHandlingSlot();
};

}  // namespace game
