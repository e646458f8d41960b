#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Sprite;
class Texture;

// Named regions of one picture: `Resources::Load<SpriteAtlas>(key)` reads `<key>.atlas.json`:
//   {"texture": "key of a PNG", "sprites": {"name": [x, y, w, h], ...}}   (pixels, origin top-left as
// in an image editor). Bad entries are skipped with an error line naming the file.
class SpriteAtlas {
public:
    std::string name;
    std::shared_ptr<Texture> texture;

    // The region of that name, or null.
    std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const;
    std::vector<std::string> names() const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }

    void Add(std::shared_ptr<Sprite> sprite);

private:
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
