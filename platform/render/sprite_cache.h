// Pictures named by Image.sprite, read from the resources once and kept as renderer textures.
#pragma once

#include <map>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;

namespace oru::render {

class SpriteCache {
  public:
    explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    // The texture of a resource picture ("sprites/heart" finds sprites/heart.png), or null when it is
    // missing or unreadable (said once in the log).
    void* Get(const std::string& name);

  private:
    struct Free {
        void operator()(SDL_Texture* t) const;
    };
    SDL_Renderer* renderer_;
    std::map<std::string, std::unique_ptr<SDL_Texture, Free>> textures_;
};

}  // namespace oru::render
