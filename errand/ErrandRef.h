// Owning pointer to an ErrandRefCounted object; copying shares ownership.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "errand/ErrandRefCounted.h"

namespace CORVID::Tasks {

// Keeps a heap object alive by holding one count of its intrusive counter while the handle is
// non-null. Copying adds a count, moving or Detach carries the existing one along, and the
// destructor gives it back, which deletes the object if it was the last. MakeErrandRef sets the
// first count itself and hands it to Adopt.
template <class T>
class ErrandRef {
public:
    ErrandRef() noexcept = default;
    ErrandRef(std::nullptr_t) noexcept {}
    /// Adopts `object` (which may be shared already: the count is intrusive).
    explicit ErrandRef(T* object) noexcept : ptr(object) {
        if (ptr) ptr->AddRef();
    }
    /// Takes over a reference someone already counted for `object`, without counting anew.
    static ErrandRef Adopt(T* object) noexcept {
        ErrandRef ref;
        ref.ptr = object;
        return ref;
    }
    ErrandRef(const ErrandRef& other) noexcept : ErrandRef(other.ptr) {}
    ErrandRef(ErrandRef&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> ErrandRef(const ErrandRef<U>& other)
    noexcept : ErrandRef(other.Get()) {}
    // Detach empties the source handle, so its destructor releases nothing and the count stays
    // unchanged.
    template <class U>
    requires std::is_convertible_v<U*, T*> ErrandRef(ErrandRef<U>&& other)
    noexcept : ptr(other.Detach()) {}
    ~ErrandRef() {
        if (ptr) ptr->Release();
    }

    ErrandRef& operator=(const ErrandRef& other) noexcept {
        // The temporary takes its count before the old one is dropped, so self-assignment cannot
        // delete the object. The old pointee is released as the temporary dies, when ptr already
        // holds the new value.
        ErrandRef(other).Swap(*this);
        return *this;
    }
    ErrandRef& operator=(ErrandRef&& other) noexcept {
        ErrandRef(std::move(other)).Swap(*this);
        return *this;
    }
    ErrandRef& operator=(std::nullptr_t) noexcept {
        ErrandRef().Swap(*this);
        return *this;
    }

    T* Get() const noexcept { return ptr; }
    T* operator->() const noexcept { return ptr; }
    T& operator*() const noexcept { return *ptr; }
    explicit operator bool() const noexcept { return ptr != nullptr; }
    /// Gives up ownership without releasing; the caller takes over one reference.
    T* Detach() noexcept { return std::exchange(ptr, nullptr); }
    void Swap(ErrandRef& other) noexcept { std::swap(ptr, other.ptr); }

    template <class U>
    friend bool operator==(const ErrandRef& a, const ErrandRef<U>& b) noexcept {
        return a.Get() == b.Get();
    }
    friend bool operator==(const ErrandRef& a, std::nullptr_t) noexcept { return !a.ptr; }

private:
    T* ptr = nullptr;
};

template <class T, class... Args>
ErrandRef<T> MakeErrandRef(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    // Raises the count from 0 to 1, and Adopt leaves it there; the counting constructor would make
    // it 2 and the object would leak.
    object->TakeFirstReference();
    return ErrandRef<T>::Adopt(object);
}

}  // namespace CORVID::Tasks
