// Draws the UI canvases over the 3D frame, in canvas sorting order and, within a canvas,
// in tree order (later siblings and children over earlier ones), as the pointer sees them.
#pragma once

#include <vector>

#include "engine/render/FontAtlas.h"

namespace engine {

class Canvas;
class Image;
class SpriteBatch;
class Text;
class TextureCache;
class Transform;
struct RenderStats;

class UiRenderer {
public:
    /// Draws every enabled root canvas onto a drawable of the screen's size.
    void Draw(SpriteBatch& batch, FontAtlas* fonts, TextureCache& textures, int width, int height,
              RenderStats& stats);

private:
    void Visit(Transform& node, SpriteBatch& batch, FontAtlas* fonts, TextureCache& textures);
    void DrawImage(const Image& image, SpriteBatch& batch, TextureCache& textures);
    void DrawText(const Text& text, SpriteBatch& batch, FontAtlas& fonts);

    std::vector<Canvas*> canvases_;
    std::vector<TextColorRun> runs_;
};

}  // namespace engine
