// Conversions the game uses when it reads its shipped data files (numbers and booleans
// written as text, epoch times, icon lookup), plus the per-installation device id.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Sprite.h"
#include "engine/math/Vector2.h"

namespace engine {
class RectTransform;
}

namespace Helio {

/// A point in time with the precision of the platform clock (UTC, no leap seconds).
using DateTime = std::chrono::system_clock::time_point;

class Utilities {
public:
    Utilities() = delete;

    /// The folder under the content root that holds the item icons.
    static constexpr std::string_view kIconFolder = "CollectableIcons/";

    /// 0 for empty text or "-"; otherwise the text before the first "." read as a 32-bit
    /// integer (surrounding white space and a leading sign allowed): "12.9" gives 12.
    /// Text that is still not a number (letters, out of range) gives 0 and a warning naming
    /// it, so one bad row of shipped data never stops the game.
    static int ToInt(std::string_view val);
    /// ToInt without the warning: false when the text is not a number after the cuts.
    static bool TryToInt(std::string_view val, int& result);
    /// 0 for empty text or "-"; otherwise a "."-decimal number; bad text as for ToInt.
    static float ToFloat(std::string_view val);
    static double ToDouble(std::string_view val);
    /// True for "TRUE" (any letter case) and "1"; anything else, including " 1", is false.
    static bool ToBool(std::string_view booleanString);

    /// "mm:ss" of the duration: minutes within the hour and whole seconds, two digits each;
    /// whole hours are dropped (75 gives "01:15", 3725 gives "02:05").
    static std::string TimeFromSeconds(double seconds);
    /// 1970-01-01 00:00:00 UTC plus `epochTime` seconds.
    static DateTime TryParseDateTime(double epochTime);
    /// Whole seconds from 1970-01-01 00:00:00 UTC to `dateTime`, fractions dropped; times
    /// beyond the 32-bit range are held at its ends.
    static std::int32_t ConvertDateToEpoch(DateTime dateTime);

    /// The sprite "CollectableIcons/" + `spriteName`, or nullptr with the error
    /// "not found icon " + `spriteName`.
    static std::shared_ptr<const engine::Sprite> GetSprite(std::string_view spriteName);
    /// The id kept under "deviceid" in the stored preferences; on first use the platform's
    /// device identifier is stored there and saved, so the first value stays for good.
    static std::string GetDeviceId();

    /// `val` with every ":" made "_" and every space removed.
    static std::string ParseImageName(std::string_view val);
    /// `val` trimmed of surrounding white space, with every "Ö" turned back into the ","
    /// it stands for inside comma-separated files.
    static std::string ParseDialogues(std::string_view val);

    /// The anchored position at which `to` sits over the centre of `from`, both on a
    /// screen-space overlay canvas (world units are screen pixels, no camera).
    static engine::Vector2 SwitchToRectTransform(const engine::RectTransform& from,
                                                 const engine::RectTransform& to);
};

}  // namespace Helio
