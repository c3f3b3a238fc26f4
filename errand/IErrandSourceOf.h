// The contract of a source that completes with a value of type T.
#pragma once

#include <cstdint>

#include "errand/IErrandSource.h"

namespace CORVID::Tasks {

template <class T>
class IErrandSourceOf : public IErrandSource {
public:
    /// The typed result request (C++ cannot overload GetResult on its return type alone).
    virtual T GetTypedResult(std::int16_t token) = 0;
};

}  // namespace CORVID::Tasks
