#include "engine/events/DelegateList.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {
// Constant-initialised and trivially destroyed, so lists declared anywhere can join and leave
// at any point of start-up and exit.
constinit std::mutex g_registryMutex;
constinit detail::RegisteredList* g_firstList = nullptr;
}  // namespace

namespace detail {

void RegisteredList::Link(TakeAll takeAll) {
    std::lock_guard lock(g_registryMutex);
    if (enlisted_.load(std::memory_order_relaxed)) return;
    takeAll_ = takeAll;
    next_ = g_firstList;
    if (next_) next_->previous_ = this;
    g_firstList = this;
    enlisted_.store(true, std::memory_order_release);
}

RegisteredList::~RegisteredList() {
    if (!enlisted_.load(std::memory_order_acquire)) return;
    std::lock_guard lock(g_registryMutex);
    if (previous_) previous_->next_ = next_;
    else g_firstList = next_;
    if (next_) next_->previous_ = previous_;
}

}  // namespace detail

void ClearEveryDelegateList() {
    // The entries die after the lock is released: a delegate's captures may subscribe anew.
    std::vector<std::shared_ptr<const void>> taken;
    {
        std::lock_guard lock(g_registryMutex);
        for (detail::RegisteredList* list = g_firstList; list; list = list->next_) {
            taken.push_back(list->takeAll_(*list));
        }
    }
}

}  // namespace engine
