// Shared run-time map asset: a hash map that components reference in common; it never keeps
// values from one enabling to the next.
#pragma once

#include <unordered_map>
#include <utility>

#include "engine/content/ScriptableObject.h"

namespace BaseArchitecture::Variables {

template <class K, class V>
class RuntimeDictionary : public engine::ScriptableObject {
public:
    std::unordered_map<K, V> KeyValuePairs;

    void Clear() { KeyValuePairs.clear(); }
    /// Inserts only when `key` is absent; true when it inserted.
    bool Add(const K& key, const V& value) { return KeyValuePairs.emplace(key, value).second; }
    void AddOrUpdate(const K& key, const V& value) { KeyValuePairs[key] = value; }
    /// True when the key was present.
    bool Remove(const K& key) { return KeyValuePairs.erase(key) > 0; }
    /// The key must be present (std::out_of_range otherwise).
    V& operator[](const K& key) { return KeyValuePairs.at(key); }
    const V& operator[](const K& key) const { return KeyValuePairs.at(key); }

    void OnEnable() override { KeyValuePairs = std::unordered_map<K, V>(); }

    void Load(const engine::Json& data, engine::ContentErrors& errors,
              const engine::JsonPointer& where) override {
        engine::RejectUnknownFields(data, {"type", "name"}, errors, where);
    }
};

using RuntimeDictionaryIntInt = RuntimeDictionary<int, int>;

}  // namespace BaseArchitecture::Variables
