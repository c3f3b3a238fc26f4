// Raised when an object is used after its Dispose().
#pragma once

#include <string>

#include "errand/InvalidOperationException.h"

namespace CORVID::Tasks {

// Keeps the object's name both inside the finished message and on its own, and is also caught by
// handlers for InvalidOperationException.
class ObjectDisposedException : public InvalidOperationException {
public:
    // The base is built before the member, so the message reads the name before it is moved away.
    explicit ObjectDisposedException(std::string objectName)
        : InvalidOperationException("Cannot access a disposed object. Object name: '" + objectName +
                                    "'."),
          objectName(std::move(objectName)) {}
    const std::string& ObjectName() const noexcept { return objectName; }

private:
    std::string objectName;
};

}  // namespace CORVID::Tasks
