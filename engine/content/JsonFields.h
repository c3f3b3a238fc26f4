// Typed reads of fields from JSON content (levels, tuning assets, sprites) that report what is
// wrong and where — "FILE: /json/pointer: message" — instead of throwing, so bad data never
// stops the game.
#pragma once

#include <fmt/format.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/system/Log.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

using Json = nlohmann::json;
using JsonPointer = nlohmann::json::json_pointer;

/// One problem found in a content file.
struct ContentError {
    std::string file;
    /// JSON pointer to the offending value ("/0/speed"); empty when the problem is the whole
    /// file (unreadable, not JSON).
    std::string pointer;
    std::string message;

    /// "FILE: /json/pointer: message", or "FILE: message" when there is no pointer.
    std::string ToString() const;
};

/// Collects content errors while files are read. The collector knows the file being read, so
/// readers only say where in it and what is wrong.
class ContentErrors {
public:
    ContentErrors() = default;
    explicit ContentErrors(std::string file) : file_(std::move(file)) {}

    /// The file that later Add(where, message) calls refer to.
    void SetFile(std::string file) { file_ = std::move(file); }
    const std::string& File() const { return file_; }

    void Add(const JsonPointer& where, std::string message);
    void Add(std::string file, std::string pointer, std::string message);
    void Append(const ContentErrors& other);
    void Clear() { errors_.clear(); }

    bool Empty() const { return errors_.empty(); }
    std::size_t Count() const { return errors_.size(); }
    const std::vector<ContentError>& Errors() const { return errors_; }
    /// True when some formatted error line contains `fragment`.
    bool Contains(std::string_view fragment) const;

    /// Writes every error from index `from` on as one log line each.
    void LogAll(std::size_t from = 0, LogLevel level = LogLevel::Error) const;
    /// All errors, one formatted line each, joined by newlines.
    std::string ToString() const;

private:
    std::string file_;
    std::vector<ContentError> errors_;
};

/// Deepest nesting of arrays and objects content may use; the formats need fewer than ten.
inline constexpr std::size_t kMaxJsonDepth = 64;

/// Parses JSON text; on a syntax error, or nesting deeper than kMaxJsonDepth, reports it (with
/// line and column) against the collector's current file and returns nothing.
std::optional<Json> ParseJson(std::string_view text, ContentErrors& errors);

/// "expected an integer, found a string": the message readers use for a value of the wrong kind.
std::string MismatchMessage(std::string_view expected, const Json& found);

// ---------------------------------------------------------------------------------------------
// Value readers. Each reads `value` into `out` and returns true, or reports at `where` and
// returns false leaving `out` unchanged. Add a `bool ReadJson(const Json&, YourType&,
// ContentErrors&, const JsonPointer&)` in your type's namespace to make ReadField and the
// array reader accept nested objects of that type.

bool ReadJson(const Json& value, bool& out, ContentErrors& errors, const JsonPointer& where);
bool ReadJson(const Json& value, std::string& out, ContentErrors& errors, const JsonPointer& where);
/// Accepts [x, y] or {"x": .., "y": ..}.
bool ReadJson(const Json& value, Vector2& out, ContentErrors& errors, const JsonPointer& where);
/// Accepts [x, y, z] or {"x": .., "y": .., "z": ..}.
bool ReadJson(const Json& value, Vector3& out, ContentErrors& errors, const JsonPointer& where);
/// Accepts [r, g, b] or [r, g, b, a] with components in 0..1 (alpha 1 when absent), or a
/// "#RRGGBB" / "#RRGGBBAA" text.
bool ReadJson(const Json& value, Color& out, ContentErrors& errors, const JsonPointer& where);
/// Copies the value as it stands (for fields a reader interprets itself).
bool ReadJson(const Json& value, Json& out, ContentErrors& errors, const JsonPointer& where);

namespace json_detail {
/// Whole numbers only (3 and 3.0, not 3.5), within [min, max].
bool ReadInteger(const Json& value, std::int64_t min, std::uint64_t max, std::int64_t& outSigned,
                 std::uint64_t& outUnsigned, ContentErrors& errors, const JsonPointer& where);
/// Any JSON number whose magnitude does not exceed `maxMagnitude`.
bool ReadNumber(const Json& value, double maxMagnitude, double& out, ContentErrors& errors,
                const JsonPointer& where);
}  // namespace json_detail

/// Integers of any width: whole numbers in the type's range (3.0 counts as 3).
template <std::integral T>
requires(!std::same_as<T, bool>) bool ReadJson(const Json& value, T& out, ContentErrors& errors,
                                               const JsonPointer& where) {
    std::int64_t s = 0;
    std::uint64_t u = 0;
    constexpr auto min = static_cast<std::int64_t>(std::numeric_limits<T>::min());
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (!json_detail::ReadInteger(value, min, max, s, u, errors, where)) return false;
    out = std::is_signed_v<T> ? static_cast<T>(s) : static_cast<T>(u);
    return true;
}

/// float or double: any number that fits the type.
template <std::floating_point T>
bool ReadJson(const Json& value, T& out, ContentErrors& errors, const JsonPointer& where) {
    double d = 0.0;
    if (!json_detail::ReadNumber(value, static_cast<double>(std::numeric_limits<T>::max()), d,
                                 errors, where)) {
        return false;
    }
    out = static_cast<T>(d);
    return true;
}

/// An array whose every element reads as T; errors name each bad element.
template <class T>
bool ReadJson(const Json& value, std::vector<T>& out, ContentErrors& errors,
              const JsonPointer& where) {
    if (!value.is_array()) {
        errors.Add(where, MismatchMessage("an array", value));
        return false;
    }
    std::vector<T> items(value.size());
    bool ok = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        ok = ReadJson(value[i], items[i], errors, where / i) && ok;
    }
    if (ok) out = std::move(items);
    return ok;
}

/// One accepted text of an enumeration and the value it stands for.
template <class E>
using EnumName = std::pair<std::string_view, E>;

namespace json_detail {
std::string UnknownNameMessage(std::string_view found, const std::vector<std::string_view>& known);
}  // namespace json_detail

/// A text that must be one of `names` (exact letters).
template <class E>
bool ReadEnum(const Json& value, E& out, std::initializer_list<EnumName<E>> names,
              ContentErrors& errors, const JsonPointer& where) {
    if (!value.is_string()) {
        errors.Add(where, MismatchMessage("a string", value));
        return false;
    }
    const auto& text = value.get_ref<const std::string&>();
    std::vector<std::string_view> known;
    for (const auto& [name, e] : names) {
        if (name == text) {
            out = e;
            return true;
        }
        known.push_back(name);
    }
    errors.Add(where, json_detail::UnknownNameMessage(text, known));
    return false;
}

// ---------------------------------------------------------------------------------------------
// Field readers. `object` should be a JSON object (check with RequireObject first); `where` is
// the pointer to `object` itself, so errors point at `where/key`.

template <class T>
concept JsonReadable = requires(const Json& j, T& out, ContentErrors& e, const JsonPointer& p) {
    { ReadJson(j, out, e, p) } -> std::same_as<bool>;
};

/// Reports (at `where`) and returns false unless `value` is an object.
bool RequireObject(const Json& value, ContentErrors& errors,
                   const JsonPointer& where = JsonPointer());

/// The member `key` of `object`, or nullptr when absent or `object` is not an object.
const Json* FindField(const Json& object, std::string_view key);

/// Reads the required field `key`. A missing field and a value of the wrong kind are both
/// reported; on failure `out` keeps its value.
template <JsonReadable T>
bool ReadField(const Json& object, std::string_view key, T& out, ContentErrors& errors,
               const JsonPointer& where = JsonPointer()) {
    if (!RequireObject(object, errors, where)) return false;
    const Json* value = FindField(object, key);
    if (value == nullptr) {
        errors.Add(where, fmt::format("missing required field \"{}\"", key));
        return false;
    }
    return ReadJson(*value, out, errors, where / std::string(key));
}

/// Reads the field `key` when present; when absent `out` keeps its value (the default) and
/// nothing is reported. A present value of the wrong kind is reported and `out` is kept.
/// Returns false only on an error.
template <JsonReadable T>
bool ReadOptionalField(const Json& object, std::string_view key, T& out, ContentErrors& errors,
                       const JsonPointer& where = JsonPointer()) {
    if (!RequireObject(object, errors, where)) return false;
    const Json* value = FindField(object, key);
    if (value == nullptr) return true;
    return ReadJson(*value, out, errors, where / std::string(key));
}

/// The field `key`, or `fallback` when it is absent or (reported) invalid:
/// `float speed = FieldOr(obj, "speed", 3.5f, errors, where);`
template <JsonReadable T>
T FieldOr(const Json& object, std::string_view key, T fallback, ContentErrors& errors,
          const JsonPointer& where = JsonPointer()) {
    ReadOptionalField(object, key, fallback, errors, where);
    return fallback;
}

/// Required enumeration field; see ReadEnum.
template <class E>
bool ReadEnumField(const Json& object, std::string_view key, E& out,
                   std::initializer_list<EnumName<E>> names, ContentErrors& errors,
                   const JsonPointer& where = JsonPointer()) {
    if (!RequireObject(object, errors, where)) return false;
    const Json* value = FindField(object, key);
    if (value == nullptr) {
        errors.Add(where, fmt::format("missing required field \"{}\"", key));
        return false;
    }
    return ReadEnum(*value, out, names, errors, where / std::string(key));
}

/// Optional enumeration field: absent keeps `out`.
template <class E>
bool ReadOptionalEnumField(const Json& object, std::string_view key, E& out,
                           std::initializer_list<EnumName<E>> names, ContentErrors& errors,
                           const JsonPointer& where = JsonPointer()) {
    if (!RequireObject(object, errors, where)) return false;
    const Json* value = FindField(object, key);
    if (value == nullptr) return true;
    return ReadEnum(*value, out, names, errors, where / std::string(key));
}

/// The nested object at `key` for reading its own fields, or nullptr (reported) when it is
/// missing or not an object. Its pointer is `where / key`.
const Json* ObjectField(const Json& object, std::string_view key, ContentErrors& errors,
                        const JsonPointer& where = JsonPointer());
/// As ObjectField, but an absent field is not an error.
const Json* OptionalObjectField(const Json& object, std::string_view key, ContentErrors& errors,
                                const JsonPointer& where = JsonPointer());

/// Reports every member of `object` whose name is not in `known` (catches misspelt fields).
bool RejectUnknownFields(const Json& object, std::initializer_list<std::string_view> known,
                         ContentErrors& errors, const JsonPointer& where = JsonPointer());

}  // namespace engine
