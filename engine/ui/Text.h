// A text label. Rich-text tags (<color=#RRGGBB> or a colour name, <b>, <i>, <size=N>)
// are parsed when the text is set into plain text plus styled runs for the renderer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

// clang-format off
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// clang-format on

/// A stretch of plainText() drawn with one style.
struct TextRun {
    int start = 0;
    int length = 0;
    /// Set by a colour tag; otherwise the run uses the label's colour.
    bool hasColor = false;
    Color color = Color::white;
    bool bold = false;
    bool italic = false;
    /// 0 means the label's fontSize.
    int size = 0;
};

class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string_view initial) { SetText(initial); }

    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    /// The text as set, tags included.
    const std::string& text() const { return text_; }
    void SetText(std::string_view value);

    bool supportRichText() const { return supportRichText_; }
    void SetSupportRichText(bool value);

    /// The text without tags (the same as text() when rich text is off).
    const std::string& plainText() const { return plainText_; }
    /// Runs covering plainText() in order; empty text has no runs.
    const std::vector<TextRun>& runs() const { return runs_; }
    /// The colour a run is drawn with, before the graphic's tint.
    Color RunColor(const TextRun& run) const { return run.hasColor ? run.color : color; }

    std::string TypeName() const override { return "Text"; }

private:
    void Parse();

    std::string text_;
    std::string plainText_;
    std::vector<TextRun> runs_;
    bool supportRichText_ = true;
};

}  // namespace engine
