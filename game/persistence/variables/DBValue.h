// The loosely typed value that the persistent variables' import and export pass around: 32- and
// 64-bit integers, 32- and 64-bit floats, text, boolean, list or none.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/content/JsonFields.h"

namespace BaseArchitecture::Variables {

class DBValue {
public:
    using List = std::vector<DBValue>;
    enum class Kind { None, Int32, Int64, Float, Double, Text, Bool, List };

    DBValue() = default;
    DBValue(std::int32_t value) : storage_(value) {}
    DBValue(std::int64_t value) : storage_(value) {}
    DBValue(float value) : storage_(value) {}
    DBValue(double value) : storage_(value) {}
    DBValue(std::string value) : storage_(std::move(value)) {}
    DBValue(const char* value) : storage_(std::string(value)) {}
    DBValue(bool value) : storage_(value) {}
    DBValue(List value) : storage_(std::move(value)) {}

    Kind kind() const { return static_cast<Kind>(storage_.index()); }
    bool IsNone() const { return kind() == Kind::None; }
    /// True for a 32- or 64-bit integer.
    bool IsInteger() const { return kind() == Kind::Int32 || kind() == Kind::Int64; }

    /// The value when it holds exactly a T, else nullptr.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&storage_);
    }

    /// The integer as 32 bits, as the import's integer conversion does. Throws
    /// std::overflow_error for a 64-bit value outside the 32-bit range and
    /// std::invalid_argument when the value is not an integer.
    std::int32_t ToInt32() const;

    /// JSON integers become Int32 when they fit, else Int64 (larger unsigned values Double);
    /// other numbers Double; strings Text; arrays List; null and objects None.
    static DBValue FromJson(const engine::Json& json);
    /// The JSON form for export; None becomes null.
    engine::Json ToJson() const;

    /// Name of a kind for messages: "none", "int32", "int64", "float", "double", "text",
    /// "bool", "list".
    static const char* KindName(Kind kind);

    friend bool operator==(const DBValue& a, const DBValue& b) { return a.storage_ == b.storage_; }

private:
    // Alternative order is the Kind order.
    std::variant<std::monostate, std::int32_t, std::int64_t, float, double, std::string, bool, List>
        storage_;
};

/// A key → value map that keeps its entries' order (the import handles them in that order).
using DBDictionary = std::vector<std::pair<std::string, DBValue>>;

/// The entries of a JSON object as a DBDictionary, in the object's (sorted) key order.
DBDictionary DBDictionaryFromJson(const engine::Json& object);

}  // namespace BaseArchitecture::Variables
