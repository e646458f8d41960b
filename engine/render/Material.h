#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class Texture;

// Render queues: lower draws earlier; 3000 and above is the transparent pass (drawn back to front).
struct RenderQueue {
    static constexpr int Background = 1000;
    static constexpr int Geometry = 2000;
    static constexpr int AlphaTest = 2450;
    static constexpr int Transparent = 3000;
    static constexpr int Overlay = 4000;
};

// How a surface is drawn, with named properties for its shader. `Resources::Load<Material>(key)` reads
// `<key>.mat.json`:
//   {"shader": "Standard" | "Unlit" | "Transparent" | "Particle" | "Scan", "color": [r, g, b, a] or "#hex",
//    "mainTexture": "key of a PNG" or "", "renderQueue": 2000, "floats": {"_Name": v},
//    "floatArrays": {"_FloatArray": [..]}, "colors": {"_TintColor": [..]}}
// A copy (`std::make_shared<Material>(*shared)`) is an independent instance. Loaded materials are shared
// by everyone holding the key: change a copy when only one object should change.
class Material {
public:
    // How the shader lights a surface; decided when the shader is set, so drawing compares no names.
    enum class Lighting { Lit, Unlit, Scan };

    Material() = default;
    explicit Material(std::string shader) { SetShader(std::move(shader)); }
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    Color color = Color::white();

    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader);
    Lighting lighting() const { return lighting_; }
    std::shared_ptr<Texture> mainTexture;
    // [Limit: 0..5000] see RenderQueue.
    int renderQueue = RenderQueue::Geometry;

    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    // 0 when the property was never set.
    float GetFloat(const std::string& property) const;
    void SetFloatArray(const std::string& property, const std::vector<float>& values) {
        floatArrays_[property] = values;
    }
    void SetFloatArray(const std::string& property, const float* values, int count);
    // Empty when the property was never set.
    const std::vector<float>& GetFloatArray(const std::string& property) const;
    void SetColor(const std::string& property, const Color& value);
    // "_Color" is `color`; others are white when never set.
    Color GetColor(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    // Drawn in the transparent pass (queue >= 3000, or a blending shader).
    bool isTransparent() const { return renderQueue >= RenderQueue::Transparent || blending_; }
    // `color` times the "_TintColor" property (white when unset): what the surface is drawn with.
    Color drawColor() const { return hasTint_ ? color * tint_ : color; }

    // Parses the JSON text of a material file; problems go to the log naming `file`, valid parts are kept.
    static std::shared_ptr<Material> FromJsonText(const std::string& text, const std::string& file,
                                                  const std::string& name);
    // The shared fallback: white Standard.
    static std::shared_ptr<Material> Default();

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, std::vector<float>>& floatArrays() const { return floatArrays_; }
    const std::map<std::string, Color>& colors() const { return colors_; }

private:
    std::string shader_ = "Standard";
    Lighting lighting_ = Lighting::Lit;
    bool blending_ = false;
    bool hasTint_ = false;
    Color tint_ = Color::white();
    std::map<std::string, float> floats_;
    std::map<std::string, std::vector<float>> floatArrays_;
    std::map<std::string, Color> colors_;
};

}  // namespace engine
