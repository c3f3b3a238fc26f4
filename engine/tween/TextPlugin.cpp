// Visible characters are UTF-8 code points outside markup tags.
#include "engine/tween/TextPlugin.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine::tween {

TextPlugin::TextPlugin(Setter setter, std::string endValue, bool richText)
    : setter_(std::move(setter)), end_(std::move(endValue)), richText_(richText) {}

void TextPlugin::Capture() {
    cut_.clear();
    cut_.push_back(0);
    std::size_t i = 0;
    while (i < end_.size()) {
        if (richText_ && end_[i] == '<') {
            std::size_t close = end_.find('>', i);
            if (close != std::string::npos) {
                i = close + 1;
                cut_.back() = i;  // a tag belongs to the characters before it
                continue;
            }
        }
        auto lead = static_cast<unsigned char>(end_[i]);
        std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        i = std::min(i + len, end_.size());
        cut_.push_back(i);
    }
    buffer_.reserve(end_.size());
    shown_ = static_cast<std::size_t>(-1);
}

void TextPlugin::Apply(float eased) {
    const std::size_t visible = cut_.size() - 1;
    auto n =
        static_cast<std::size_t>(std::lround(Mathf::Clamp01(eased) * static_cast<float>(visible)));
    if (n > visible) n = visible;
    if (n == shown_) return;
    shown_ = n;
    // Tags that open right at the first character are shown as soon as it is.
    std::size_t bytes = n == 0 ? 0 : cut_[n];
    buffer_.assign(end_, 0, bytes);
    setter_(buffer_);
}

}  // namespace engine::tween
