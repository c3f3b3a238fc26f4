// Screen size state shared by cameras, canvases and the input front end.
#include "engine/camera/Screen.h"

#include <algorithm>

namespace engine {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
unsigned g_version = 1;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
unsigned Screen::version() {
    return g_version;
}

void Screen::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == g_width && height == g_height) return;
    g_width = width;
    g_height = height;
    ++g_version;
}

}  // namespace engine
