/*
 * Stores a material's shader name, colours, floats and texture, and reads them from JSON. Setters
 * keep derived state next to the raw values: SetShader works out lighting and blending, and
 * SetColor mirrors the tint, so later reads need no string lookups. FromJsonText starts from a
 * default material and overwrites what is valid, logging the rest, so it returns a usable object
 * even for broken text. A loader registered at start-up connects it to Resources.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"
#include "engine/content/Resources.h"
#include "engine/content/TextFile.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// GetFloatArray returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<float> kNoArray;

bool IsBlendingShader(const std::string& shader) {
    return shader == "Transparent" || shader == "Particle" || shader == "Scan" || shader == "UnlitTransparent";
}
}  // namespace

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

// Copies the values, so the caller's buffer may go away afterwards. A count of 0 or less stores an
// empty array, and HasProperty then still reports the property.
void Material::SetFloatArray(const std::string& property, const float* values, int count) {
    auto& v = floatArrays_[property];
    v.assign(values, values + (count > 0 ? count : 0));
}

const std::vector<float>& Material::GetFloatArray(const std::string& property) const {
    auto it = floatArrays_.find(property);
    return it == floatArrays_.end() ? kNoArray : it->second;
}

void Material::SetColor(const std::string& property, const Color& value) {
    // "_Color" lives in the public color field and not in the map, so the field and the property
    // cannot disagree; GetColor makes the same exception.
    if (property == "_Color") {
        color = value;
        return;
    }
    colors_[property] = value;
    if (property == "_TintColor") {
        hasTint_ = true;
        tint_ = value;
    }
}

// Lighting and blending are separate choices: "Transparent" is lit and blends, "UnlitTransparent"
// is unlit and blends, "Unlit" is unlit and opaque. An unknown name ends up lit and opaque.
void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    lighting_ = shader_ == "Unlit" || shader_ == "Particle" || shader_ == "UnlitTransparent" ? Lighting::Unlit
                : shader_ == "Scan"                                                          ? Lighting::Scan
                                                                                             : Lighting::Lit;
    blending_ = IsBlendingShader(shader_);
}

Color Material::GetColor(const std::string& property) const {
    if (property == "_Color") return color;
    auto it = colors_.find(property);
    // An unset colour reads as white, which leaves a product unchanged, while an unset float reads
    // as 0.
    return it == colors_.end() ? Color::white() : it->second;
}

// "_Color" and "_MainTex" are reported even when no texture is set.
bool Material::HasProperty(const std::string& property) const {
    return property == "_Color" || property == "_MainTex" || floats_.count(property) || floatArrays_.count(property) ||
           colors_.count(property);
}

// One instance is shared by its users, so a change to it shows up in each of them. Copy it first
// to get a material to modify.
std::shared_ptr<Material> Material::Default() {
    static const auto m = [] {
        auto d = std::make_shared<Material>();
        d->name = "Default-Material";
        return d;
    }();
    return m;
}

std::shared_ptr<Material> Material::FromJsonText(const std::string& text, const std::string& file,
                                                 const std::string& name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    nlohmann::json j;
    // Unlike the animator controller's reader, this gives back a default material with the
    // requested name, not null.
    if (!ParseJsonText(text, file, j)) return m;
    if (!j.is_object()) {
        Log::Error(file + ": not a JSON object; using the default material");
        return m;
    }
    auto fail = [&](const std::string& what) { Log::Error(file + ": " + what); };
    if (j.contains("shader")) {
        if (j["shader"].is_string()) m->SetShader(j["shader"].get<std::string>());
        else fail("\"shader\" must be a name");
    }
    if (j.contains("color") && !ReadColor(j["color"], m->color)) fail("\"color\" must be [r, g, b, a] or \"#hex\"");
    // Clamped while still a double, because converting a double outside int's range is undefined:
    // 1e12 becomes 10000 and -5 becomes 0. Fractions are cut off.
    if (j.contains("renderQueue")) {
        if (j["renderQueue"].is_number())
            m->renderQueue = static_cast<int>(std::clamp(j["renderQueue"].get<double>(), 0.0, 10000.0));
        else fail("\"renderQueue\" must be a number");
    }
    if (j.contains("mainTexture")) {
        const auto& t = j["mainTexture"];
        if (t.is_string()) {
            std::string key = t.get<std::string>();
            // An empty key means no texture, just like null, and is not an error.
            if (!key.empty()) {
                // The typeid and the cast must name the same type, since a static pointer cast is
                // not checked.
                m->mainTexture =
                    std::static_pointer_cast<Texture>(Resources::Cache().LoadTyped(typeid(Texture), key, true));
                if (!m->mainTexture) {
                    fail("main texture \"" + key + "\" not found; drawing it magenta");
                    m->mainTexture = Texture::Missing();
                }
            }
        } else if (!t.is_null()) {
            fail("\"mainTexture\" must be a resource key");
        }
    }
    if (j.contains("floats")) {
        if (j["floats"].is_object()) {
            for (auto it = j["floats"].begin(); it != j["floats"].end(); ++it)
                if (it.value().is_number() && NumberFits<float>(it.value().get<double>()))
                    m->floats_[it.key()] = it.value().get<float>();
                else fail("float \"" + it.key() + "\" must be a number");
        } else fail("\"floats\" must be an object");
    }
    if (j.contains("floatArrays")) {
        if (j["floatArrays"].is_object()) {
            for (auto it = j["floatArrays"].begin(); it != j["floatArrays"].end(); ++it) {
                // Filled on the side and moved in once the whole list has passed, so one bad
                // element drops the array instead of leaving a shortened one.
                std::vector<float> v;
                bool ok = it.value().is_array();
                if (ok)
                    for (const auto& e : it.value()) {
                        if (!e.is_number() || !NumberFits<float>(e.get<double>())) {
                            ok = false;
                            break;
                        }
                        v.push_back(e.get<float>());
                    }
                if (ok) m->floatArrays_[it.key()] = std::move(v);
                else fail("float array \"" + it.key() + "\" must be a list of numbers");
            }
        } else fail("\"floatArrays\" must be an object");
    }
    if (j.contains("colors")) {
        if (j["colors"].is_object()) {
            for (auto it = j["colors"].begin(); it != j["colors"].end(); ++it) {
                Color c;
                // Goes through SetColor so that "_TintColor" also sets the tint, and a "_Color"
                // entry here replaces the top-level "color" read earlier.
                if (ReadColor(it.value(), c)) m->SetColor(it.key(), c);
                else fail("colour \"" + it.key() + "\" must be [r, g, b, a] or \"#hex\"");
            }
        } else fail("\"colors\" must be an object");
    }
    return m;
}

namespace {
// "props/rock" gives "rock"; a key without a slash is returned whole.
std::string BaseName(const std::string& key) {
    auto slash = key.find_last_of('/');
    return slash == std::string::npos ? key : key.substr(slash + 1);
}
const bool kMaterialLoader = [] {
    Resources::RegisterLoader<Material>({".mat.json"}, [](const std::string& path, const std::string& key) {
        std::string text, error;
        if (!ReadTextFile(path, text, &error)) {
            Log::Error(error + "; using the default material");
            // A copy, because setting the name on the shared default would rename it for its other
            // users.
            auto m = std::make_shared<Material>(*Material::Default());
            m->name = BaseName(key);
            return m;
        }
        return Material::FromJsonText(text, path, BaseName(key));
    });
    return true;
}();
}  // namespace

}  // namespace engine
