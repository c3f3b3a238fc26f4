// UI drawing: images (plain, sprite, filled horizontally, vertically or radially) and
// texts, in screen pixels through an orthographic projection.
#include "engine/render/UiRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// A point of the image's rectangle at fractions (u, v) of its sides.
Vector3 At(const Vector3 c[4], float u, float v) {
    // c: bottom-left, top-left, top-right, bottom-right.
    const Vector3 right = c[3] - c[0];
    // Sides are taken as vectors from the bottom-left corner, so rotated rectangles work too.
    const Vector3 up = c[1] - c[0];
    return c[0] + right * u + up * v;
}

// Keeps only the column of the anchor, as AlignV keeps only the row: MiddleRight gives Right here
// and Middle there. The left column falls to the default.
TextAlignH AlignH(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter:
            return TextAlignH::Center;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextAlignH::Right;
        default:
            return TextAlignH::Left;
    }
}

// The upper row falls to the default.
TextAlignV AlignV(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft:
        case TextAnchor::MiddleCenter:
        case TextAnchor::MiddleRight:
            return TextAlignV::Middle;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            return TextAlignV::Bottom;
        default:
            return TextAlignV::Top;
    }
}

// Where the ray from the centre at `degrees` leaves the unit square [-1, 1]², as (u, v) in 0..1.
Vector2 SquareEdge(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float dx = std::cos(r), dy = std::sin(r);
    // Dividing by the larger component stretches the ray to the square's edge: 0° gives (1, 0.5)
    // and 45° gives (1, 1). For a unit direction it is at least about 0.7, so never zero.
    const float m = std::max(std::abs(dx), std::abs(dy));
    return {0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
}

}  // namespace

// Gathers the root canvases, orders them, sets the GL state for flat blended drawing, then walks
// each canvas tree into one batch pass.
void UiRenderer::Draw(SpriteBatch& batch, FontAtlas* fonts, TextureCache& textures, int width,
                      int height, RenderStats& stats) {
    Canvas::ForceUpdateCanvases();
    canvases_.clear();
    for (Canvas* c : Canvas::allCanvases()) {
        // Nested canvases are reached by Visit through their root; listing them here as well would
        // draw them twice. Their own sortingOrder therefore plays no part.
        if (c->isActiveAndEnabled() && c->isRootCanvas()) canvases_.push_back(c);
    }
    if (canvases_.empty()) return;
    // Lower orders are drawn first and end up underneath. The stable sort keeps canvases of equal
    // order in their listed order, so they do not swap between frames.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });

    // The viewport uses the size passed in while the projection uses Screen's, so if the two
    // differ the UI is scaled to fit the viewport.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Canvas world space is the screen in pixels, origin bottom-left.
    const Matrix4x4 ortho = Matrix4x4::Ortho(0.0f, static_cast<float>(Screen::width()), 0.0f,
                                             static_cast<float>(Screen::height()), -1.0f, 1.0f);
    batch.Begin(ortho, &stats, /*flatOverlap=*/true);
    for (Canvas* canvas : canvases_) Visit(canvas->transform(), batch, fonts, textures);
    // Flushes the collected triangles, so it has to come before blending is switched off.
    batch.End();
    glDisable(GL_BLEND);
}

// Draws a node before its children, and its image before its text, so children cover parents and
// text covers its own background. An inactive object hides its whole subtree; a disabled Image or
// Text hides only itself.
void UiRenderer::Visit(Transform& node, SpriteBatch& batch, FontAtlas* fonts,
                       TextureCache& textures) {
    GameObject& go = node.gameObject();
    if (!go.activeInHierarchy()) return;
    if (const Image* image = go.GetComponent<Image>(); image && image->isActiveAndEnabled()) {
        DrawImage(*image, batch, textures);
    }
    if (const Text* text = go.GetComponent<Text>(); text && fonts && text->isActiveAndEnabled()) {
        DrawText(*text, batch, *fonts);
    }
    const auto& children = node.children();
    for (std::size_t i = 0; i < children.size(); ++i) Visit(*children[i], batch, fonts, textures);
}

// Picks the texture and its coordinates, shrinks the rectangle if the aspect is kept, then emits
// the filled part. All fill methods work in fractions of that rectangle.
void UiRenderer::DrawImage(const Image& image, SpriteBatch& batch, TextureCache& textures) {
    const RectTransform* rt = image.rectTransform();
    if (!rt) return;
    const Color color = image.drawColor();
    if (color.a <= 0.0f) return;
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // A sprite of an atlas is drawn from the atlas, its texture coordinates moved into its part.
    const Sprite* sprite = image.sprite.get();
    const bool fromAtlas = sprite && sprite->atlas && !batch.plainSprites;
    const GlTexture* texture = !sprite ? nullptr : fromAtlas ? textures.Get(sprite->atlas) : textures.Get(image.sprite);
    Vector2 uvOffset{0, 0}, uvScale{1, 1};
    // A 64×32 sprite at (128, 0) in a 256×256 atlas gets scale (0.25, 0.125) and offset (0.5,
    // 0.875). The y offset is measured from the bottom, hence the subtraction. Without an atlas
    // texture the coordinates pass through unchanged.
    if (fromAtlas && texture) {
        const float w = static_cast<float>(sprite->atlas->width), h = static_cast<float>(sprite->atlas->height);
        uvScale = {static_cast<float>(sprite->width) / w, static_cast<float>(sprite->height) / h};
        // Texture rows run bottom first.
        uvOffset = {static_cast<float>(sprite->atlasX) / w,
                    (h - static_cast<float>(sprite->atlasY + sprite->height)) / h};
    }
    const auto uv = [&](Vector2 local) {
        return Vector2{uvOffset.x + local.x * uvScale.x, uvOffset.y + local.y * uvScale.y};
    };
    batch.SetTexture(texture, sprite ? RoundShape{sprite->roundOuter, sprite->roundInner} : RoundShape{});

    // Preserve aspect: shrink the drawn rectangle to the sprite's proportions, centred.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (image.preserveAspect && image.sprite && image.sprite->height > 0) {
        const float rw = (c[3] - c[0]).magnitude(), rh = (c[1] - c[0]).magnitude();
        const float spriteAspect =
            static_cast<float>(image.sprite->width) / static_cast<float>(image.sprite->height);
        if (rw > 0 && rh > 0) {
            // A square sprite in a 200×100 rectangle is limited by height: w is 0.5, so it spans u
            // 0.25 to 0.75. In a 100×200 one the other branch gives the same span in v.
            if (rw / rh > spriteAspect) {
                const float w = rh * spriteAspect / rw;
                u0 = 0.5f - w * 0.5f;
                u1 = 0.5f + w * 0.5f;
            } else {
                const float h = rw / spriteAspect / rh;
                v0 = 0.5f - h * 0.5f;
                v1 = 0.5f + h * 0.5f;
            }
        }
    }
    // Keeps the corner order of c, so At works on r as well and fills are measured within the
    // shrunk rectangle.
    Vector3 r[4] = {At(c, u0, v0), At(c, u0, v1), At(c, u1, v1), At(c, u1, v0)};

    // Quad wants its corners counter-clockwise from bottom-left, while r runs clockwise, hence the
    // order 0, 3, 2, 1.
    if (image.type != Image::Type::Filled || image.fillAmount() >= 1.0f) {
        batch.Quad(r[0], r[3], r[2], r[1], uv({0, 0}), uv({1, 1}), color);
        return;
    }
    const float f = image.fillAmount();
    if (f <= 0.0f) return;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal: {
            // The image is cut off, not squeezed, because position and texture use the same
            // fractions. A quarter filled from the right spans 0.75 to 1. Any origin other than
            // Right counts as left.
            const bool fromLeft = image.fillOrigin != Image::Right;
            const float a = fromLeft ? 0.0f : 1.0f - f, b = fromLeft ? f : 1.0f;
            batch.Quad(At(r, a, 0), At(r, b, 0), At(r, b, 1), At(r, a, 1), uv({a, 0}), uv({b, 1}), color);
            break;
        }
        case Image::FillMethod::Vertical: {
            // As for Horizontal, with any origin other than Top counting as bottom.
            const bool fromBottom = image.fillOrigin != Image::Top;
            const float a = fromBottom ? 0.0f : 1.0f - f, b = fromBottom ? f : 1.0f;
            batch.Quad(At(r, 0, a), At(r, 1, a), At(r, 1, b), At(r, 0, b), uv({0, a}), uv({1, b}), color);
            break;
        }
        case Image::FillMethod::Radial360: {
            static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            // Origins 0 to 3 start at the bottom, right, top and left; other values are clamped to
            // that range.
            const float start = kOriginAngle[std::clamp(image.fillOrigin, 0, 3)];
            // Angles grow counter-clockwise, so a clockwise fill sweeps through negative degrees.
            const float sweep = 360.0f * f * (image.fillClockwise ? -1.0f : 1.0f);
            const float end = start + sweep;
            BatchVertex centre{At(r, 0.5f, 0.5f), uv({0.5f, 0.5f}), {}};
            SpriteBatch::PackColor(color, centre.rgba);
            auto vertexAt = [&](float degrees) {
                // The same edge point serves as position and texture coordinate, which keeps the
                // picture undistorted under the fan.
                const Vector2 edge = SquareEdge(degrees);
                BatchVertex v{At(r, edge.x, edge.y), uv(edge), {}};
                std::copy(centre.rgba, centre.rgba + 4, v.rgba);
                return v;
            };
            // Between consecutive corner angles the edge is straight, so one triangle each.
            float from = start;
            BatchVertex previous = vertexAt(from);
            // Half a clockwise fill from the top goes from 90 to -90 in three triangles: 90 to 45,
            // 45 to -45, -45 to -90. The exact comparison ends the loop because the last step
            // assigns `end` itself.
            while (from != end) {
                // The corner search must move strictly past `from`. When `from` is already a
                // corner, staying on it would give an empty triangle and no progress; the small
                // tolerance also covers rounding.
                const float step = sweep < 0 ? -1.0f : 1.0f;
                // The next corner (odd multiple of 45°) past `from` in the sweep direction.
                float corner = std::floor((from - 45.0f) / 90.0f) * 90.0f + 45.0f;
                while ((corner - from) * step <= 1e-4f) corner += 90.0f * step;
                const float to = (end - corner) * step > 0 ? corner : end;
                BatchVertex next = vertexAt(to);
                batch.Triangle(centre, previous, next);
                previous = next;
                from = to;
            }
            break;
        }
    }
}

// Turns the rectangle into unit directions and a box size in pixels, and the text's coloured runs
// into final colours, for the font atlas to lay out.
void UiRenderer::DrawText(const Text& text, SpriteBatch& batch, FontAtlas& fonts) {
    const RectTransform* rt = text.rectTransform();
    if (!rt || text.plainText().empty()) return;
    const Color color = text.drawColor();
    if (color.a <= 0.0f) return;
    Vector3 c[4];
    rt->GetWorldCorners(c);
    const Vector3 right = c[3] - c[0];
    const Vector3 up = c[1] - c[0];
    const float width = right.magnitude(), height = up.magnitude();
    const Rect local = rt->rect();
    // These lengths are divisors below, so a collapsed rectangle is skipped.
    if (width <= 0.0f || height <= 0.0f || local.height <= 0.0f) return;
    // The canvas scale, taken from the height: a rectangle 50 units high covering 100 pixels gives
    // 2, so font size 14 is drawn at 28.
    const float pixelsPerUnit = height / local.height;

    TextPlacement p;
    p.origin = c[0];
    p.right = right / width;
    p.up = up / height;
    p.boxWidth = width;
    p.boxHeight = height;
    p.size = static_cast<float>(text.fontSize) * pixelsPerUnit;
    p.alignH = AlignH(text.alignment);
    p.alignV = AlignV(text.alignment);
    p.wrap = true;
    runs_.clear();
    // The fading applied beyond the text's own alpha: own alpha 0.8 drawn at 0.4 gives 0.5, which
    // halves each run's alpha too. An own alpha of 0 yields 0 instead of a division by zero.
    const float alphaScale = text.color.a > 0.0f ? color.a / text.color.a : 0.0f;
    for (const TextRun& run : text.runs()) {
        // Only runs with a colour are passed on; the text's general colour is handed to the atlas
        // separately.
        if (!run.hasColor) continue;
        Color rc = text.RunColor(run) * text.tint();
        rc.a *= alphaScale;
        runs_.push_back({run.start, run.length, rc});
    }
    fonts.Draw(batch, text.plainText(), p, color, runs_);
}

}  // namespace engine
