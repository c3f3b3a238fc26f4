// The receipt of a registered cancellation callback; disposing it unregisters the callback.
#pragma once

#include "errand/Action.h"
#include "errand/ErrandCancellationTokenSource.h"
#include "errand/ErrandRef.h"

namespace CORVID::Tasks {

class ErrandCancellationRegistration {
public:
    ErrandCancellationRegistration() noexcept = default;
    ErrandCancellationRegistration(ErrandRef<ErrandCancellationTokenSource::Shared> source,
                                   Action callback)
        : source(std::move(source)), callback(std::move(callback)) {}

    void Dispose() {
        if (source) source->Unregister(callback);
    }

private:
    ErrandRef<ErrandCancellationTokenSource::Shared> source;
    Action callback;
};

}  // namespace CORVID::Tasks
