// Types a text into a label character by character. With rich text, markup tags such as
// <color=red> are copied whole and take no typing time.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/TweenPlugin.h"

namespace engine::tween {

class TextPlugin final : public TweenPlugin {
public:
    using Getter = std::function<std::string()>;
    using Setter = std::function<void(const std::string&)>;

    TextPlugin(Setter setter, std::string endValue, bool richText);

    void Capture() override;
    void Apply(float eased) override;

private:
    Setter setter_;
    std::string end_;
    bool richText_;
    std::vector<std::size_t> cut_;  // byte length of the text with i visible characters
    std::string buffer_;            // reused so typing does not allocate per frame
    std::size_t shown_ = static_cast<std::size_t>(-1);
};

}  // namespace engine::tween
