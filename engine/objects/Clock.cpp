/*
 * Reports real time as seconds since the SystemClock was constructed, using the steady clock so
 * wall-clock adjustments cannot shift it.
 */
#include "engine/objects/Clock.h"

#include <chrono>

namespace engine {

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SystemClock::SystemClock() : origin_(SteadySeconds()) {}
double SystemClock::Now() const { return SteadySeconds() - origin_; }

}  // namespace engine
