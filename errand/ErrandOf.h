// The generic twin of Errand: a handle to an operation that completes with a T.
// (C++ cannot have a class Errand and a template Errand<T> side by side.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "errand/Action.h"
#include "errand/ErrandScheduler.h"
#include "errand/ErrandStatus.h"
#include "errand/IErrandSourceOf.h"
#include "errand/InvalidOperationException.h"

namespace CORVID::Tasks {

// Pairs a source reference with a token and forwards status queries, result reads and
// continuations to the source, which receives the token to check. The awaiter, builder and
// completion source need ErrandOf themselves, so they are only declared here and their headers
// come at the bottom; including this header is then enough to write and await such coroutines. A
// handle without a source throws on queries but still schedules continuations.
template <class T>
class ErrandAwaiterOf;
template <class T>
class ErrandMethodBuilderOf;
template <class T>
class ErrandCompletionSourceOf;

template <class T>
class ErrandOf {
public:
    using promise_type = ErrandMethodBuilderOf<T>;

    ErrandOf() noexcept = default;
    ErrandOf(ErrandRef<IErrandSourceOf<T>> source, std::int16_t token) noexcept
        : source(std::move(source)), token(token) {}

    std::int16_t Token() const noexcept { return token; }
    bool IsValid() const noexcept { return static_cast<bool>(source); }
    const ErrandRef<IErrandSourceOf<T>>& Source() const noexcept { return source; }

    ErrandStatus Status() const {
        if (!source) throw InvalidOperationException("Cannot get status of default Errand<T>");
        return source->GetStatus(token);
    }
    bool IsCompleted() const {
        if (!source) {
            throw InvalidOperationException("Cannot check completion of default Errand<T>");
        }
        return ErrandStatusExtensions::IsCompleted(source->GetStatus(token));
    }
    // Does not wait: what happens before completion is up to the source, and
    // ErrandCompletionSourceOf throws.
    T GetResult() const {
        if (!source) throw InvalidOperationException("Cannot get result of default Errand<T>");
        return source->GetTypedResult(token);
    }

    ErrandAwaiterOf<T> GetAwaiter() const noexcept { return ErrandAwaiterOf<T>(*this); }
    ErrandAwaiterOf<T> operator co_await() const& noexcept { return ErrandAwaiterOf<T>(*this); }
    // A temporary handle gives its source reference to the awaiter instead of having it counted
    // again.
    ErrandAwaiterOf<T> operator co_await() && noexcept {
        return ErrandAwaiterOf<T>(std::move(*this));
    }

    void OnCompleted(Action continuation) const {
        if (!source) {
            // With no source to wait for, the continuation is queued at once. A co_await on such a
            // handle does not get this far, because await_ready calls IsCompleted, which throws.
            ErrandScheduler::Schedule(std::move(continuation));
            return;
        }
        // The action is split into function, target and keep-alive, the parts a source takes. If
        // an ErrandCompletionSourceOf is already complete, the continuation runs inside this call.
        source->OnCompleted(continuation.GetFunction(),
                            ErrandState{continuation.Target(), continuation.KeepAlive()}, token);
    }
    void OnCompleted(ErrandContinuation continuation, ErrandState state) const {
        if (!source) {
            ErrandScheduler::Schedule(
                Action(continuation, state.value, std::move(state.keepAlive)));
            return;
        }
        source->OnCompleted(continuation, std::move(state), token);
    }

    // Same source and same token: handles taken before and after a Reset differ, while two default
    // handles are equal.
    friend bool operator==(const ErrandOf& a, const ErrandOf& b) noexcept {
        return a.source.Get() == b.source.Get() && a.token == b.token;
    }
    std::size_t GetHashCode() const noexcept {
        // Uses the same two fields as operator==, so equal handles hash alike; without a source
        // only the token counts.
        std::size_t sourceHash = source ? std::hash<const void*>()(source.Get()) * 397 : 0;
        return sourceHash ^ std::hash<std::int16_t>()(token);
    }

    /// A new source already set Canceled.
    static ErrandOf Break();

private:
    ErrandRef<IErrandSourceOf<T>> source;
    // Must match the source's version when used; a new ErrandCompletionSourceOf also starts at 0.
    std::int16_t token = 0;
};

}  // namespace CORVID::Tasks

// Lets handles serve as keys in the standard unordered containers.
template <class T>
struct std::hash<CORVID::Tasks::ErrandOf<T>> {
    std::size_t operator()(const CORVID::Tasks::ErrandOf<T>& task) const noexcept {
        return task.GetHashCode();
    }
};

#include "errand/ErrandAwaiterOf.h"
#include "errand/ErrandCompletionSourceOf.h"
#include "errand/ErrandMethodBuilderOf.h"
