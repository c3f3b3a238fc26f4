// Error collection and the non-template readers for JSON content fields.
#include "engine/content/JsonFields.h"

#include <array>
#include <cmath>

namespace engine {

std::string ContentError::ToString() const {
    if (pointer.empty()) return fmt::format("{}: {}", file, message);
    return fmt::format("{}: {}: {}", file, pointer, message);
}

// The error takes the file name current at the moment of the call, so SetFile has to come before
// the reads it should label; changing it later does not relabel stored errors. A root pointer
// converts to an empty string, which ToString then leaves out of the line.
void ContentErrors::Add(const JsonPointer& where, std::string message) {
    errors_.push_back({file_, where.to_string(), std::move(message)});
}

// Bypasses the collector's current file and takes the pointer as ready text. ParseJson passes an
// empty pointer here, because text that failed to parse has no JSON value to point at.
void ContentErrors::Add(std::string file, std::string pointer, std::string message) {
    errors_.push_back({std::move(file), std::move(pointer), std::move(message)});
}

// Appended errors keep the file they were recorded with; this collector's own current file is not
// applied to them.
void ContentErrors::Append(const ContentErrors& other) {
    errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
}

// Matches against the formatted line, so a fragment may span the file, pointer and message, such
// as "/0/speed: expected". Each call formats the errors again until one matches.
bool ContentErrors::Contains(std::string_view fragment) const {
    for (const auto& e : errors_) {
        if (e.ToString().find(fragment) != std::string::npos) return true;
    }
    return false;
}

// A caller can note Count() before a step and pass it as `from` to log only what that step added.
// A `from` at or past the end logs nothing.
void ContentErrors::LogAll(std::size_t from, LogLevel level) const {
    for (std::size_t i = from; i < errors_.size(); ++i) Log::Write(level, errors_[i].ToString());
}

std::string ContentErrors::ToString() const {
    std::string out;
    for (const auto& e : errors_) {
        if (!out.empty()) out += '\n';
        out += e.ToString();
    }
    return out;
}

namespace {

// Where nesting first goes deeper than kMaxJsonDepth, as a line and column, or nothing.
// Scanned before parsing because a parsed value that deep is copied and compared recursively
// and would overflow the stack.
std::optional<std::pair<std::size_t, std::size_t>> TooDeepAt(std::string_view text) {
    std::size_t depth = 0, line = 1, column = 0;
    bool inString = false, escaped = false;
    // Walks bytes, so a multi-byte UTF-8 character advances the column by more than one. Lines and
    // columns are 1-based: a newline sets the column to 0 and the next byte makes it 1.
    for (const char c : text) {
        ++column;
        if (c == '\n') {
            ++line;
            column = 0;
        }
        // Brackets inside a string are text and must not change the depth. The escape flag covers
        // exactly one following character, so \" does not end the string, while in \\" the second
        // backslash is consumed and the quote does end it.
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Counts before comparing, so 64 open levels pass and the bracket that opens the 65th
            // is the position reported.
            if (++depth > kMaxJsonDepth) return std::pair{line, column};
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closer at depth 0 is ignored, since decrementing the unsigned depth would
            // wrap to a huge value and make the next opener look too deep. The parser reports the
            // imbalance itself.
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, ContentErrors& errors) {
    if (const auto at = TooDeepAt(text)) {
        errors.Add(errors.File(), "",
                   fmt::format("not valid content: arrays and objects nest deeper than {} levels "
                               "at line {}, column {}",
                               kMaxJsonDepth, at->first, at->second));
        return std::nullopt;
    }
    // Catching the library's base exception covers more than syntax errors: a number too large for
    // a double, such as 1e999, raises its out_of_range type and is reported the same way.
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // nlohmann prefixes "[json.exception.parse_error.101] "; the rest names line and column.
        std::string_view what = e.what();
        // Text without the bracketed prefix is kept whole. An empty message fails the find first,
        // so front() is never called on it.
        if (auto close = what.find("] "); close != std::string_view::npos && what.front() == '[') {
            what.remove_prefix(close + 2);
        }
        errors.Add(errors.File(), "", fmt::format("not valid JSON: {}", what));
        return std::nullopt;
    }
}

namespace {

// The three number kinds share one wording because the distinction is internal to the JSON
// library. The default covers binary and discarded values.
std::string_view Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

// Reads up to names.size() float components from an array or an object; the first
// `required` are mandatory, the rest keep what `out` holds.
bool ReadComponents(const Json& value, std::initializer_list<const char*> names,
                    std::size_t required, float* const* out, std::string_view expected,
                    ContentErrors& errors, const JsonPointer& where) {
    // Components are gathered in a local copy so that a failure halfway leaves the targets
    // untouched. The array holds four, so `names` may have at most four entries, and `out` must
    // supply one pointer for each.
    std::array<float, 4> parts{};
    const std::size_t count = names.size();
    for (std::size_t i = 0; i < count; ++i) parts[i] = *out[i];

    bool ok = true;
    if (value.is_array()) {
        // For a colour, with 3 required of 4 names, arrays of 3 or 4 entries pass and 2 or 5 are
        // refused. For vectors both numbers are equal, so the length must match exactly.
        if (value.size() < required || value.size() > count) {
            errors.Add(where,
                       fmt::format("expected {}, found an array of {}", expected, value.size()));
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The read stands left of && so it runs even after an earlier failure, and one pass
            // reports every bad component. Swapping the operands would stop at the first.
            ok = ReadJson(value[i], parts[i], errors, where / i) && ok;
        }
    } else if (value.is_object()) {
        std::size_t i = 0;
        // Names are matched by position to `parts`, so the caller's name list and pointer list
        // must be in the same order. Members with other names are not looked at here.
        for (const char* name : names) {
            if (i < required) {
                ok = ReadField(value, name, parts[i], errors, where) && ok;
            } else {
                ok = ReadOptionalField(value, name, parts[i], errors, where) && ok;
            }
            ++i;
        }
    } else {
        errors.Add(where, MismatchMessage(expected, value));
        return false;
    }
    if (!ok) return false;
    for (std::size_t i = 0; i < count; ++i) *out[i] = parts[i];
    return true;
}

}  // namespace

std::string MismatchMessage(std::string_view expected, const Json& found) {
    return fmt::format("expected {}, found {}", expected, Describe(found));
}

bool ReadJson(const Json& value, bool& out, ContentErrors& errors, const JsonPointer& where) {
    if (!value.is_boolean()) {
        errors.Add(where, MismatchMessage("true or false", value));
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool ReadJson(const Json& value, std::string& out, ContentErrors& errors,
              const JsonPointer& where) {
    if (!value.is_string()) {
        errors.Add(where, MismatchMessage("a string", value));
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool ReadJson(const Json& value, Vector2& out, ContentErrors& errors, const JsonPointer& where) {
    float* parts[] = {&out.x, &out.y};
    return ReadComponents(value, {"x", "y"}, 2, parts, "an array of 2 numbers", errors, where);
}

bool ReadJson(const Json& value, Vector3& out, ContentErrors& errors, const JsonPointer& where) {
    float* parts[] = {&out.x, &out.y, &out.z};
    return ReadComponents(value, {"x", "y", "z"}, 3, parts, "an array of 3 numbers", errors, where);
}

bool ReadJson(const Json& value, Color& out, ContentErrors& errors, const JsonPointer& where) {
    constexpr std::string_view kExpected = "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])";
    if (value.is_string()) {
        auto parsed = Color::Parse(value.get_ref<const std::string&>());
        if (!parsed) {
            errors.Add(where, fmt::format("expected {}, found \"{}\"", kExpected,
                                          value.get_ref<const std::string&>()));
            return false;
        }
        out = *parsed;
        return true;
    }
    // Works on a copy because alpha is preset before the read is known to succeed; otherwise a bad
    // array would still change the caller's alpha.
    Color c = out;
    c.a = 1.0f;  // [r, g, b] means opaque, whatever `out` held
    float* parts[] = {&c.r, &c.g, &c.b, &c.a};
    if (!ReadComponents(value, {"r", "g", "b", "a"}, 3, parts, kExpected, errors, where)) {
        return false;
    }
    out = c;
    return true;
}

bool ReadJson(const Json& value, Json& out, ContentErrors&, const JsonPointer&) {
    out = value;
    return true;
}

namespace json_detail {

bool ReadInteger(const Json& value, std::int64_t min, std::uint64_t max, std::int64_t& outSigned,
                 std::uint64_t& outUnsigned, ContentErrors& errors, const JsonPointer& where) {
    // Prints the value as written with the limits of the target type: 300 read into an 8-bit
    // unsigned field gives "300 is out of range (0 to 255)".
    auto outOfRange = [&] {
        errors.Add(where, fmt::format("{} is out of range ({} to {})", value.dump(), min, max));
        return false;
    };
    constexpr auto kInt64Max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // Must be tested before is_number_integer, which is also true for unsigned values; reading one
    // above the int64 maximum as signed would change it. `min` needs no check here, as no integer
    // type has a minimum above zero.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > max) return outOfRange();
        outUnsigned = v;
        // The 0 is never used as a result: a signed target has a `max` within int64, so such a
        // value was refused above, and an unsigned target takes outUnsigned.
        outSigned = v <= kInt64Max ? static_cast<std::int64_t>(v) : 0;
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        // The v > 0 test guards the cast: -1 as unsigned becomes 18446744073709551615, which would
        // exceed `max` and refuse a valid negative number.
        if (v < min || (v > 0 && static_cast<std::uint64_t>(v) > max)) return outOfRange();
        outSigned = v;
        outUnsigned = v >= 0 ? static_cast<std::uint64_t>(v) : 0;
        return true;
    }
    if (value.is_number_float()) {
        // Writers that only know doubles emit 3.0 for 3; a fraction is a real mistake.
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) {
            errors.Add(where, fmt::format("expected a whole number, found {}", value.dump()));
            return false;
        }
        constexpr double kTwoTo63 = 9223372036854775808.0;
        constexpr double kTwoTo64 = 18446744073709551616.0;
        // Checked before the casts because converting a double outside the integer's range is
        // undefined behaviour. The bounds are asymmetric: -2^63 fits int64 exactly, while 2^64 is
        // one more than the uint64 maximum, hence >=.
        if (d < -kTwoTo63 || d >= kTwoTo64) return outOfRange();
        if (d < 0) {
            const auto v = static_cast<std::int64_t>(d);
            // For an unsigned target `min` is 0, so -1.0 is refused here and the zero stored in
            // outUnsigned is never taken for a real value.
            if (v < min) return outOfRange();
            outSigned = v;
            outUnsigned = 0;
        } else {
            const auto v = static_cast<std::uint64_t>(d);
            if (v > max) return outOfRange();
            outUnsigned = v;
            outSigned = v <= kInt64Max ? static_cast<std::int64_t>(v) : 0;
        }
        return true;
    }
    errors.Add(where, MismatchMessage("an integer", value));
    return false;
}

bool ReadNumber(const Json& value, double maxMagnitude, double& out, ContentErrors& errors,
                const JsonPointer& where) {
    if (!value.is_number()) {
        errors.Add(where, MismatchMessage("a number", value));
        return false;
    }
    const double d = value.get<double>();
    // The finite test is needed as well as the limit, since every comparison with NaN is false and
    // it would slip past. For a float field the limit is about 3.4e38, so 1e39 is reported instead
    // of being narrowed.
    if (!std::isfinite(d) || std::fabs(d) > maxMagnitude) {
        errors.Add(where, fmt::format("{} is out of range", value.dump()));
        return false;
    }
    out = d;
    return true;
}

std::string UnknownNameMessage(std::string_view found, const std::vector<std::string_view>& known) {
    return fmt::format("unknown value \"{}\"; expected one of: {}", found, fmt::join(known, ", "));
}

}  // namespace json_detail

bool RequireObject(const Json& value, ContentErrors& errors, const JsonPointer& where) {
    if (value.is_object()) return true;
    errors.Add(where, MismatchMessage("an object", value));
    return false;
}

// The result points into `object`, so it is valid only while that object lives and the member is
// not removed.
const Json* FindField(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// nullptr means either absent, with nothing reported, or wrong kind, with an error added; a caller
// that must tell them apart has to look at `errors`.
const Json* OptionalObjectField(const Json& object, std::string_view key, ContentErrors& errors,
                                const JsonPointer& where) {
    if (!RequireObject(object, errors, where)) return nullptr;
    const Json* value = FindField(object, key);
    if (value == nullptr) return nullptr;
    if (!value->is_object()) {
        errors.Add(where / std::string(key), MismatchMessage("an object", *value));
        return nullptr;
    }
    return value;
}

const Json* ObjectField(const Json& object, std::string_view key, ContentErrors& errors,
                        const JsonPointer& where) {
    if (!RequireObject(object, errors, where)) return nullptr;
    // Only absence is handled here, reported at the parent because the field has no value to point
    // at. A present value of the wrong kind is left to OptionalObjectField, which reports it at
    // the field's own pointer.
    if (FindField(object, key) == nullptr) {
        errors.Add(where, fmt::format("missing required field \"{}\"", key));
        return nullptr;
    }
    return OptionalObjectField(object, key, errors, where);
}

bool RejectUnknownFields(const Json& object, std::initializer_list<std::string_view> known,
                         ContentErrors& errors, const JsonPointer& where) {
    if (!RequireObject(object, errors, where)) return false;
    bool ok = true;
    // Goes through all members without stopping, so several misspelt fields are reported together.
    // With `where` at /0, an unlisted "sped" is reported at /0/sped.
    for (const auto& [key, value] : object.items()) {
        bool isKnown = false;
        for (std::string_view k : known) isKnown = isKnown || k == key;
        if (!isKnown) {
            errors.Add(where / key, fmt::format("unknown field \"{}\"", key));
            ok = false;
        }
    }
    return ok;
}

}  // namespace engine
