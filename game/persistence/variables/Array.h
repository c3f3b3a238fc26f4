// Shared list asset: an ordered list of values that components reference in common.
#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "engine/content/ScriptableObject.h"

namespace BaseArchitecture::Variables {

/// When enabled with ResetToDefaultOnPlay set (the default), the list starts empty. Positions
/// must be in range: indexing or inserting out of range throws std::out_of_range.
template <class T>
class Array : public engine::ScriptableObject {
public:
    std::vector<T> list;
    bool ResetToDefaultOnPlay = true;

    int Count() const { return static_cast<int>(list.size()); }
    void Clear() { list.clear(); }

    /// Appends `t` unless an equal element is already there; true when it appended.
    bool Add(const T& t) {
        if (std::find(list.begin(), list.end(), t) != list.end()) return false;
        list.push_back(t);
        return true;
    }

    void InsertAtIndex(int index, const T& t) {
        if (index < 0 || index > Count()) throw std::out_of_range("Array index out of range");
        list.insert(list.begin() + index, t);
    }

    /// Removes the first element equal to `t`; true when one was there.
    bool Remove(const T& t) {
        auto it = std::find(list.begin(), list.end(), t);
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    }

    T& operator[](int index) { return list.at(static_cast<std::size_t>(index)); }
    const T& operator[](int index) const { return list.at(static_cast<std::size_t>(index)); }

    void OnEnable() override {
        if (ResetToDefaultOnPlay) list.clear();
    }

    /// {"list": [...], "ResetToDefaultOnPlay": false}: a listed value only survives enabling
    /// when ResetToDefaultOnPlay is false.
    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override {
        engine::RejectUnknownFields(data, {"type", "name", "list", "ResetToDefaultOnPlay"}, errors,
                                    where);
        engine::ReadOptionalField(data, "list", list, errors, where);
        engine::ReadOptionalField(data, "ResetToDefaultOnPlay", ResetToDefaultOnPlay, errors,
                                  where);
    }
};

using ArrayInt = Array<int>;

}  // namespace BaseArchitecture::Variables
