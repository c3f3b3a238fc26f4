#include "engine/objects/Routine.h"

namespace engine {

bool Routine::MoveNext() {
    if (IsDone()) return false;
    handle_.resume();
    if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
    return !handle_.done();
}

}  // namespace engine
