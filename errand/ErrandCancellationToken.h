// A light value naming a cancellation source; a token without one is never cancelled.
#pragma once

#include "errand/Action.h"
#include "errand/ErrandCancellationTokenSource.h"
#include "errand/ErrandRef.h"

namespace CORVID::Tasks {

class ErrandCancellationRegistration;

class ErrandCancellationToken {
public:
    ErrandCancellationToken() noexcept = default;
    explicit ErrandCancellationToken(ErrandRef<ErrandCancellationTokenSource::Shared> source)
        : source(std::move(source)) {}

    static ErrandCancellationToken None() noexcept { return {}; }

    bool CanBeCanceled() const noexcept { return static_cast<bool>(source); }
    bool IsCancellationRequested() const;
    /// Throws OperationCanceledException once cancellation was requested.
    void ThrowIfCancellationRequested() const;
    /// Without a source the callback is never called and the registration is empty.
    ErrandCancellationRegistration Register(Action callback) const;

    const ErrandRef<ErrandCancellationTokenSource::Shared>& Source() const noexcept {
        return source;
    }

private:
    ErrandRef<ErrandCancellationTokenSource::Shared> source;
};

}  // namespace CORVID::Tasks
