// What Instantiate copied to what: lets a cloned component point its references at
// the clone's own objects instead of the template's.
#pragma once

#include "engine/objects/Object.h"

#include <utility>
#include <vector>

namespace engine {

class CloneMap {
public:
    void Add(const Object& original, const Object& clone) { pairs_.emplace_back(original.id(), clone.id()); }

    /// The clone of `original` when it was part of the copied tree, else `original` itself
    /// (references to objects outside the template stay as they were).
    template <class T>
    Handle<T> Remap(const Handle<T>& original) const {
        for (const auto& [from, to] : pairs_) {
            if (from == original.id()) return Handle<T>(static_cast<T*>(Object::Resolve(to)));
        }
        return original;
    }
    template <class T>
    T* Remap(T* original) const {
        return original ? Remap(Handle<T>(original)).Get() : nullptr;
    }

    std::size_t size() const { return pairs_.size(); }

private:
    std::vector<std::pair<ObjectId, ObjectId>> pairs_;
};

}  // namespace engine
