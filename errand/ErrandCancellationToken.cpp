// Token queries forward to the source; a token without one is never cancelled.
#include "errand/ErrandCancellationToken.h"

#include "errand/ErrandCancellationRegistration.h"
#include "errand/OperationCanceledException.h"

namespace CORVID::Tasks {

bool ErrandCancellationToken::IsCancellationRequested() const {
    return source && source->IsCancellationRequested();
}

void ErrandCancellationToken::ThrowIfCancellationRequested() const {
    if (source && source->IsCancellationRequested()) throw OperationCanceledException();
}

ErrandCancellationRegistration ErrandCancellationToken::Register(Action callback) const {
    if (!source) return {};
    return source->Register(std::move(callback));
}

}  // namespace CORVID::Tasks
