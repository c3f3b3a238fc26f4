// Text conversions follow the invariant-culture rules the catalogue files were written for:
// "." is the decimal point whatever the player's locale.
#include "game/utilities/Utilities.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <random>
#include <system_error>
#include <type_traits>

#include "engine/system/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/content/Resources.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace Helio {

namespace {

constexpr std::string_view kDeviceIdKey = "deviceid";

// The white space that number parsing skips around a number (tab to carriage return, space).
bool IsNumberWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimNumberWhite(std::string_view text) {
    while (!text.empty() && IsNumberWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsNumberWhite(text.back())) text.remove_suffix(1);
    return text;
}

// Reads a whole number, or a decimal one for floating-point T, with an optional sign.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    text = TrimNumberWhite(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The sign is ours to read: from_chars would take a second one ("--5").
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    const char* end = text.data() + text.size();
    if constexpr (std::is_integral_v<T>) {
        // Read the magnitude wider than T so that the most negative value still fits.
        std::int64_t magnitude = 0;
        const auto result = std::from_chars(text.data(), end, magnitude);
        if (result.ec != std::errc() || result.ptr != end) return false;
        const std::int64_t value = negative ? -magnitude : magnitude;
        if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) {
            return false;
        }
        out = static_cast<T>(value);
    } else {
        T value{};
        const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
        if (result.ec != std::errc() || result.ptr != end) return false;
        out = negative ? -value : value;
    }
    return true;
}

// `number` is the part of `val` that must be a number; the warning names all of `val`.
template <class T>
T ToNumber(std::string_view val, std::string_view number, std::string_view what) {
    if (val.empty() || val == "-") return T{};
    T value{};
    if (ParseNumber(number, value)) return value;
    engine::Log::Warning("Utilities.{}: \"{}\" is not a number; using 0", what, val);
    return T{};
}

// One code point decoded from UTF-8; malformed bytes come back as themselves, one at a time.
struct CodePoint {
    char32_t value;
    std::size_t length;
};

CodePoint DecodeFront(std::string_view text) {
    const auto b0 = static_cast<unsigned char>(text[0]);
    std::size_t length = b0 < 0x80           ? 1
                         : (b0 >> 5) == 0x6  ? 2
                         : (b0 >> 4) == 0xE  ? 3
                         : (b0 >> 3) == 0x1E ? 4
                                             : 1;
    if (length > text.size()) return {b0, 1};
    char32_t value = length == 1 ? b0 : b0 & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if ((b & 0xC0) != 0x80) return {b0, 1};
        value = (value << 6) | (b & 0x3F);
    }
    return {value, length};
}

CodePoint DecodeBack(std::string_view text) {
    // Step back over at most three continuation bytes to the lead byte.
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 &&
           (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    const CodePoint cp = DecodeFront(text.substr(start));
    if (start + cp.length != text.size()) return {static_cast<unsigned char>(text.back()), 1};
    return cp;
}

// White space as text trimming sees it: ASCII spaces and controls plus the Unicode spaces.
bool IsWhiteSpace(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos)).append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string RandomDeviceId() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(device() & 0xFF);
    return engine::detail::ToHex(bytes.data(), bytes.size());
}

}  // namespace

int Utilities::ToInt(std::string_view val) {
    return ToNumber<int>(val, val.substr(0, val.find('.')), "ToInt");
}

bool Utilities::TryToInt(std::string_view val, int& result) {
    result = 0;
    if (val.empty() || val == "-") return true;
    return ParseNumber(val.substr(0, val.find('.')), result);
}

float Utilities::ToFloat(std::string_view val) {
    return ToNumber<float>(val, val, "ToFloat");
}

double Utilities::ToDouble(std::string_view val) {
    return ToNumber<double>(val, val, "ToDouble");
}

bool Utilities::ToBool(std::string_view booleanString) {
    if (booleanString == "1") return true;
    if (booleanString.size() != 4) return false;
    static constexpr std::string_view kTrue = "TRUE";
    for (std::size_t i = 0; i < kTrue.size(); ++i) {
        char c = booleanString[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != kTrue[i]) return false;
    }
    return true;
}

std::string Utilities::TimeFromSeconds(double seconds) {
    if (!std::isfinite(seconds)) return "00:00";
    // Only the part within the hour is shown, so reduce first: huge durations stay exact
    // enough, and rounding to the millisecond matches how durations are built from seconds.
    const double withinHour = std::fmod(std::fabs(seconds), 3600.0);
    const long long millis = std::llround(withinHour * 1000.0) % 3'600'000;
    return fmt::format("{:02}:{:02}", millis / 60'000, (millis / 1000) % 60);
}

DateTime Utilities::TryParseDateTime(double epochTime) {
    // The clock's span is about ±292 years around 1970; hold times at its ends.
    constexpr double kLimit = 9.0e9;
    if (!std::isfinite(epochTime)) epochTime = 0.0;
    if (epochTime > kLimit) epochTime = kLimit;
    if (epochTime < -kLimit) epochTime = -kLimit;
    const auto offset =
        std::chrono::round<std::chrono::milliseconds>(std::chrono::duration<double>(epochTime));
    return DateTime(std::chrono::duration_cast<DateTime::duration>(offset));
}

std::int32_t Utilities::ConvertDateToEpoch(DateTime dateTime) {
    const auto whole =
        std::chrono::duration_cast<std::chrono::seconds>(dateTime.time_since_epoch()).count();
    if (whole > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (whole < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(whole);
}

std::shared_ptr<const engine::Sprite> Utilities::GetSprite(std::string_view spriteName) {
    std::string path(kIconFolder);
    path.append(spriteName);
    auto sprite = engine::Resources::LoadSprite(path);
    if (!sprite) engine::Log::Error("not found icon {}", spriteName);
    return sprite;
}

std::string Utilities::GetDeviceId() {
    std::string id = engine::PlayerPrefs::GetString(kDeviceIdKey);
    if (!id.empty()) return id;
    try {
        id = engine::SystemInfo::deviceUniqueIdentifier();
    } catch (const std::exception& error) {
        engine::Log::Warning(
            "Utilities.GetDeviceId: no platform device id ({}); using a random one", error.what());
    }
    if (id.empty()) id = RandomDeviceId();
    engine::PlayerPrefs::SetString(kDeviceIdKey, id);
    // Saved at once: an id handed out must survive a crash before the next regular save.
    engine::PlayerPrefs::Save();
    return id;
}

std::string Utilities::ParseImageName(std::string_view val) {
    std::string out;
    out.reserve(val.size());
    for (const char c : val) {
        if (c == ' ') continue;
        out.push_back(c == ':' ? '_' : c);
    }
    return out;
}

std::string Utilities::ParseDialogues(std::string_view val) {
    while (!val.empty()) {
        const CodePoint cp = DecodeFront(val);
        if (!IsWhiteSpace(cp.value)) break;
        val.remove_prefix(cp.length);
    }
    while (!val.empty()) {
        const CodePoint cp = DecodeBack(val);
        if (!IsWhiteSpace(cp.value)) break;
        val.remove_suffix(cp.length);
    }
    return ReplaceAll(val, "\u00D6", ",");
}

engine::Vector2 Utilities::SwitchToRectTransform(const engine::RectTransform& from,
                                                 const engine::RectTransform& to) {
    const engine::Rect fromRect = from.rect();
    const engine::Vector2 fromCentre(fromRect.width * 0.5f + fromRect.xMin(),
                                     fromRect.height * 0.5f + fromRect.yMin());
    const engine::Vector2 screenPoint =
        engine::RectTransformUtility::WorldToScreenPoint(nullptr, from.position()) + fromCentre;
    // A rectangle seen edge-on has no point under the screen point; the offset is then zero.
    engine::Vector2 localPoint;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(to, screenPoint, nullptr,
                                                                     localPoint);
    const engine::Rect toRect = to.rect();
    const engine::Vector2 toCentre(toRect.width * 0.5f + toRect.xMin(),
                                   toRect.height * 0.5f + toRect.yMin());
    return to.anchoredPosition() + localPoint - toCentre;
}

}  // namespace Helio
