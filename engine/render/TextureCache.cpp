// Sprite textures, smooth-filtered (UI icons are scaled freely).
#include "engine/render/TextureCache.h"

namespace engine {

// Pixel data shorter than four bytes per pixel is refused before the upload reads it. The width is
// widened first so the product is not computed in int.
const GlTexture* TextureCache::Get(const Sprite* sprite) {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
        sprite->rgba.size() < static_cast<std::size_t>(sprite->width) * sprite->height * 4) {
        return nullptr;
    }
    auto it = entries_.find(sprite);
    if (it != entries_.end()) {
        // An expired owner means this address now belongs to a different sprite, so the old
        // texture is dropped and a new one uploaded.
        if (!it->second.weak || !it->second.owner.expired()) return it->second.texture.get();
        entries_.erase(it);
    }
    Entry entry;
    entry.texture = std::make_unique<GlTexture>();
    entry.texture->Upload(sprite->width, sprite->height, sprite->rgba.data(), true);
    const GlTexture* result = entry.texture.get();
    entries_.emplace(sprite, std::move(entry));
    return result;
}

// Finds or uploads through the raw pointer, then ties the entry to its owner once.
const GlTexture* TextureCache::Get(const std::shared_ptr<const Sprite>& sprite) {
    const GlTexture* texture = Get(sprite.get());
    if (texture) {
        Entry& entry = entries_[sprite.get()];
        if (!entry.weak) {
            entry.owner = sprite;
            entry.weak = true;
        }
    }
    return texture;
}

// Drops only entries with an owner; those made from raw pointers stay until Clear. Texture
// pointers handed out for dropped entries become invalid.
void TextureCache::Prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.weak && it->second.owner.expired()) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
