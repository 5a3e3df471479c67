// Loading resource pictures with stb_image into SDL textures.
#include "platform/render/sprite_cache.h"

#include <SDL.h>
#include <stb_image.h>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace oru::render {

// Loads a named picture as four-channel pixels, copies them into an SDL texture and keeps the
// texture in a map that owns it. A name that failed stays in the map as null and is not tried
// again while the cache lives. Free destroys the textures, so the cache has to go before its
// renderer.
void SpriteCache::Free::operator()(SDL_Texture* t) const {
    SDL_DestroyTexture(t);
}

void* SpriteCache::Get(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    auto& slot = textures_[name];  // a failure is remembered as null, so it is reported once
    Engine* e = Engine::TryCurrent();
    auto path = e ? e->Res().Locate(name) : std::nullopt;
    if (!path) {
        Log::WarningF("Sprite not found: {}", name);
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* pixels = stbi_load(path->string().c_str(), &w, &h, &n, 4);
    if (!pixels) {
        Log::WarningF("Sprite {} cannot be read: {}", name,
                      stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (tex) {
        // The row length is w * 4 bytes because stbi_load was asked for four channels whatever the
        // file holds.
        SDL_UpdateTexture(tex, nullptr, pixels, w * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        slot.reset(tex);
    } else {
        Log::WarningF("Sprite {} cannot be made a texture: {}", name, SDL_GetError());
    }
    stbi_image_free(pixels);
    return slot.get();
}

}  // namespace oru::render
