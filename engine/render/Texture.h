#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 picture: `Resources::Load<Texture>(key)` reads `<key>.png`. Pixels stay in memory (rows from the
// top); the renderer uploads them on first use and again after Apply(). A file that cannot be read gives
// an error line and the shared magenta fallback.
class Texture {
public:
    enum class Filter { Point, Bilinear };
    enum class Wrap { Clamp, Repeat };

    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    Filter filterMode = Filter::Bilinear;
    Wrap wrapMode = Wrap::Clamp;

    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA, 4 bytes per pixel, row 0 at the top.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void SetPixels(int width, int height, const std::uint8_t* rgba);
    // Marks the pixels changed so the next draw uploads them again.
    void Apply() { ++version_; }
    unsigned version() const { return version_; }

    // Reads a PNG (or any format stb_image knows); null with an error line naming the file.
    static std::shared_ptr<Texture> LoadFile(const std::string& path);
    // 2×2 magenta: what a missing picture shows.
    static std::shared_ptr<Texture> Missing();
    static std::shared_ptr<Texture> White();

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    unsigned version_ = 1;
};

}  // namespace engine
