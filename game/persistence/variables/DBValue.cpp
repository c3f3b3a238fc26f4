// Conversions of the loosely typed import value.
#include "game/persistence/variables/DBValue.h"

#include <limits>
#include <stdexcept>

namespace BaseArchitecture::Variables {

// Converts loosely typed values to and from JSON and narrows integers to 32 bits.
// DBDictionaryFromJson passes each member of an object through FromJson, which calls itself for
// array elements; ToJson walks lists the same way on the way out. Each conversion goes by the kind
// held and does not parse text into numbers.
std::int32_t DBValue::ToInt32() const {
    if (const auto* i = Get<std::int32_t>()) return *i;
    if (const auto* l = Get<std::int64_t>()) {
        // The range is tested on the 64-bit value before narrowing: 2147483647 passes, while
        // 2147483648 throws instead of turning into a different number.
        if (*l < std::numeric_limits<std::int32_t>::min() ||
            *l > std::numeric_limits<std::int32_t>::max()) {
            throw std::overflow_error("Value was either too large or too small for an Int32.");
        }
        return static_cast<std::int32_t>(*l);
    }
    // Floats, booleans and text end here as well: a Double 3.0 is not rounded and the text "3" is
    // not parsed.
    throw std::invalid_argument(std::string("expected an integer, found ") + KindName(kind()));
}

DBValue DBValue::FromJson(const engine::Json& json) {
    switch (json.type()) {
        case engine::Json::value_t::number_integer: {
            const auto v = json.get<std::int64_t>();
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max()) {
                return DBValue(static_cast<std::int32_t>(v));
            }
            return DBValue(v);
        }
        // The parser gives non-negative integers this type, so ordinary positive numbers come
        // through here: 5 becomes Int32 and 3000000000 becomes Int64. The limits are cast to
        // unsigned so that both sides of each comparison have the same signedness.
        case engine::Json::value_t::number_unsigned: {
            const auto v = json.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return DBValue(static_cast<std::int32_t>(v));
            }
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return DBValue(static_cast<std::int64_t>(v));
            }
            // A double carries 53 bits of precision, so an integer this large may be rounded to
            // the nearest one it can represent.
            return DBValue(static_cast<double>(v));
        }
        case engine::Json::value_t::number_float:
            return DBValue(json.get<double>());
        case engine::Json::value_t::string:
            return DBValue(json.get<std::string>());
        case engine::Json::value_t::boolean:
            return DBValue(json.get<bool>());
        case engine::Json::value_t::array: {
            List list;
            list.reserve(json.size());
            for (const auto& element : json) list.push_back(FromJson(element));
            return DBValue(std::move(list));
        }
        default:
            return DBValue();
    }
}

engine::Json DBValue::ToJson() const {
    switch (kind()) {
        case Kind::None:
            return nullptr;
        case Kind::Int32:
            return *Get<std::int32_t>();
        case Kind::Int64:
            return *Get<std::int64_t>();
        case Kind::Float:
            // FromJson makes every floating-point number a Double, so a Float written here comes
            // back as a Double and compares unequal to the original.
            return *Get<float>();
        case Kind::Double:
            return *Get<double>();
        case Kind::Text:
            return *Get<std::string>();
        case Kind::Bool:
            return *Get<bool>();
        case Kind::List: {
            engine::Json array = engine::Json::array();
            for (const DBValue& element : *Get<List>()) array.push_back(element.ToJson());
            return array;
        }
    }
    return nullptr;
}

const char* DBValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::None:
            return "none";
        case Kind::Int32:
            return "int32";
        case Kind::Int64:
            return "int64";
        case Kind::Float:
            return "float";
        case Kind::Double:
            return "double";
        case Kind::Text:
            return "text";
        case Kind::Bool:
            return "bool";
        case Kind::List:
            return "list";
    }
    return "none";
}

DBDictionary DBDictionaryFromJson(const engine::Json& object) {
    DBDictionary entries;
    // Null, arrays and plain values give an empty dictionary rather than an error.
    if (!object.is_object()) return entries;
    entries.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        entries.emplace_back(it.key(), DBValue::FromJson(it.value()));
    }
    return entries;
}

}  // namespace BaseArchitecture::Variables
