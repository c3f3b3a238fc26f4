// GPU copies of sprites, made on first use and kept while the sprite lives.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/content/Sprite.h"
#include "engine/render/GlTexture.h"

namespace engine {

class TextureCache {
public:
    /// The texture of `sprite`, uploaded the first time it is asked for; nullptr for an
    /// empty sprite. Entries whose sprite has gone are dropped by Prune.
    const GlTexture* Get(const Sprite* sprite);
    /// Same, keeping a weak reference so a freed sprite's address is never mistaken for it.
    const GlTexture* Get(const std::shared_ptr<const Sprite>& sprite);
    /// Forgets textures of sprites no longer alive (call now and then, not every frame).
    void Prune();
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        std::weak_ptr<const Sprite> owner;
        bool weak = false;
        std::unique_ptr<GlTexture> texture;
    };
    std::unordered_map<const Sprite*, Entry> entries_;
};

}  // namespace engine
