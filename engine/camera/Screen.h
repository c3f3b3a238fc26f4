// The size of the drawable screen in pixels. The desktop front end sets it from its
// window; headless runs use the configured size (1920×1080 unless told otherwise), so
// cameras and the UI work the same with or without a window.
#pragma once

namespace engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    static int width();
    static int height();
    /// Sizes below one pixel are raised to one so aspect ratios stay finite.
    static void SetSize(int width, int height);
    /// Back to the headless default.
    static void ResetSize() { SetSize(kDefaultWidth, kDefaultHeight); }
    /// Grows on every size change, so layouts can notice a resize cheaply.
    static unsigned version();
};

}  // namespace engine
