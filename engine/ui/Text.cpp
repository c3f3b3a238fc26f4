// Rich-text parsing. Tags that are not understood, or close nothing, stay in the text as
// written, so a stray "<" in a message is shown rather than swallowed. Parsing reuses the
// label's buffers, so re-setting texts of similar length allocates nothing.
#include "engine/ui/Text.h"

#include <array>
#include <charconv>

namespace engine {
namespace {

// Splits tagged text into plain text and styled runs in one pass over the string. Parse keeps a
// stack of styles: an opening tag pushes a changed copy of the current style, the matching closing
// tag pops it, and the text between is emitted with the style on top. SetText and
// SetSupportRichText reparse only on a real change, so the runs stay in step with the stored text.
// The depth limit keeps that stack in fixed arrays.
constexpr int kMaxDepth = 8;

struct Style {
    bool hasColor = false;
    Color color = Color::white;
    bool bold = false;
    bool italic = false;
    int size = 0;
};

enum class TagKind { Color, Bold, Italic, Size };

// Matches exactly, in lower case only, and leaves out untouched when the name is not found.
bool NamedColor(std::string_view name, Color& out) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"white", Color::white}, {"black", Color::black},
        {"red", Color::red},     {"green", Color::green},
        {"blue", Color::blue},   {"yellow", Color::yellow},
        {"cyan", Color::cyan},   {"magenta", Color::magenta},
        {"grey", Color::grey},   {"gray", Color::gray},
        {"clear", Color::clear}, {"orange", Color(1.0f, 0.647f, 0.0f, 1.0f)},
    };
    for (const Named& n : kNames) {
        if (n.name == name) {
            out = n.color;
            return true;
        }
    }
    return false;
}

std::string_view Unquote(std::string_view v) {
    // Strips one pair of quotes, and only when both ends use the same mark; the length test keeps
    // a single quote character from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

}  // namespace

void Text::SetText(std::string_view value) {
    if (value == text_) return;
    text_.assign(value.data(), value.size());
    Parse();
}

void Text::SetSupportRichText(bool value) {
    if (value == supportRichText_) return;
    supportRichText_ = value;
    Parse();
}

void Text::Parse() {
    plainText_.clear();
    runs_.clear();
    // Slot 0 is the label's own style and is never popped, hence one slot more than the tag depth.
    std::array<Style, kMaxDepth + 1> styles{};
    std::array<TagKind, kMaxDepth + 1> kinds{};
    int depth = 0;

    // Appends a piece in the current style, extending the last run when the style is equal, so a
    // tag pair around nothing does not split a run. Start and length count bytes of plainText_,
    // not characters.
    auto emit = [&](std::string_view piece) {
        if (piece.empty()) return;
        const Style& st = styles[static_cast<std::size_t>(depth)];
        const int start = static_cast<int>(plainText_.size());
        plainText_.append(piece.data(), piece.size());
        if (!runs_.empty()) {
            TextRun& last = runs_.back();
            if (last.start + last.length == start && last.hasColor == st.hasColor &&
                (!st.hasColor || last.color == st.color) && last.bold == st.bold &&
                last.italic == st.italic && last.size == st.size) {
                last.length += static_cast<int>(piece.size());
                return;
            }
        }
        runs_.push_back({start, static_cast<int>(piece.size()), st.hasColor, st.color, st.bold,
                         st.italic, st.size});
    };

    const std::string_view all = text_;
    if (!supportRichText_) {
        emit(all);
        return;
    }

    std::size_t i = 0;
    while (i < all.size()) {
        const std::size_t open = all.find('<', i);
        if (open == std::string_view::npos) {
            emit(all.substr(i));
            break;
        }
        // Must come before the tag is handled, since the text ahead of it belongs to the old
        // style. In "a<b>c</b>", "a" becomes a plain run at 0 and "c" a bold run at 1.
        emit(all.substr(i, open - i));
        const std::size_t close = all.find('>', open + 1);
        if (close == std::string_view::npos) {
            emit(all.substr(open));
            break;
        }
        const std::string_view tag = all.substr(open + 1, close - open - 1);
        bool understood = false;
        if (!tag.empty() && tag.front() == '/') {
            const std::string_view name = tag.substr(1);
            TagKind kind{};
            bool known = true;
            if (name == "color")
                kind = TagKind::Color;
            else if (name == "b")
                kind = TagKind::Bold;
            else if (name == "i")
                kind = TagKind::Italic;
            else if (name == "size")
                kind = TagKind::Size;
            else
                known = false;
            // Only the innermost open tag can be closed. In "<b><i>x</b>" the top is italic, so
            // "</b>" stays as text and both styles remain on.
            if (known && depth > 0 && kinds[static_cast<std::size_t>(depth)] == kind) {
                --depth;
                understood = true;
            }
        } else if (depth < kMaxDepth) {
            // Starting from the enclosing style lets nested tags add up: "<b><i>" gives bold
            // italic.
            Style next = styles[static_cast<std::size_t>(depth)];
            TagKind kind{};
            if (tag == "b") {
                next.bold = true;
                kind = TagKind::Bold;
                understood = true;
            } else if (tag == "i") {
                next.italic = true;
                kind = TagKind::Italic;
                understood = true;
            } else if (tag.starts_with("color=")) {
                const std::string_view v = Unquote(tag.substr(6));
                Color c;
                // Color::Parse gets the first try, and the name table is consulted only when it
                // fails. If both fail, next is discarded with the tag.
                if (auto parsed = Color::Parse(v)) {
                    c = *parsed;
                    understood = true;
                } else {
                    understood = NamedColor(v, c);
                }
                next.hasColor = true;
                next.color = c;
                kind = TagKind::Color;
            } else if (tag.starts_with("size=")) {
                const std::string_view v = Unquote(tag.substr(5));
                int size = 0;
                const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
                // The whole value must be a positive number that fits an int: "12px" stops at the
                // "p" and fails, as do "0" and "-3".
                understood = ec == std::errc() && end == v.data() + v.size() && size > 0;
                next.size = size;
                kind = TagKind::Size;
            }
            if (understood) {
                ++depth;
                styles[static_cast<std::size_t>(depth)] = next;
                kinds[static_cast<std::size_t>(depth)] = kind;
            }
        }
        // Puts the tag back with its brackets, in the style around it. Opening tags beyond the
        // depth limit also end up here.
        if (!understood) emit(all.substr(open, close - open + 1));
        i = close + 1;
    }
}

}  // namespace engine
