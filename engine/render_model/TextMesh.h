// A text label placed in the world (price tags, floating values), drawn by the front end.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/objects/Component.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component {
public:
    /// Height of one line in world units.
    float fontSize = 0.25f;
    TextAlignment alignment = TextAlignment::Center;
    /// Markup such as <color=#FF0000>, <b> is interpreted, not shown.
    bool richText = true;
    bool billboard = true;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    std::string TypeName() const override { return "TextMesh"; }

private:
    std::string text_;
    Color color_ = Color::white;
};

}  // namespace engine
