/*
 * Turns meshes, billboards and UI triangles into GL draws and keeps GPU copies of meshes and
 * textures keyed by their address. Init must succeed first: it builds the two programs and shared
 * buffers and registers the device in g_device, through which the static release functions find
 * it. A frame then runs BeginFrame, SetScene with the mesh and billboard draws for each camera,
 * and BeginUI with the DrawUI calls. Draws pass through Upload and TextureId, which send data
 * again when a version number differs from the stored one. GL state persists between calls, so the
 * methods set the state they depend on instead of assuming it.
 */
#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GLApi.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Set at the end of a successful Init and cleared by that device's destructor. ReleaseTexture and
// ReleaseMesh are static and get no device passed in, so they look here and do nothing while it is
// null.
RenderDevice* g_device = nullptr;

#if ENGINE_GLES
// GLSL ES gives fragment shaders no default float precision, so the precision lines have to stand
// before the first float declaration. Compile puts this text in front of each body because
// #version must come first in a shader.
const char* kVersion = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
const char* kVersion = "#version 330 core\n";
#endif

// Shaders are written in the common subset of GLSL 3.30 and GLSL ES 3.00.
const char* kMeshVS = R"(
in vec3 aPos;
in vec3 aNormal;
in vec2 aUV;
in vec4 aColor;
in mat4 aModel;   // per instance
in vec4 aTint;    // per instance: the material's colour
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vLocal;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vUV = aUV;
    vColor = aColor * aTint;
    vLocal = aPos;
    gl_Position = uViewProj * w;
}
)";

// The scan branch turns the angle from the object's left into an index of uArray. With a
// half-angle of 45, off = -45 gives floor(0.5) - 1 = -1, clamped to 0; off = 0 gives 127; off = 45
// gives 255. Fragments outside the fan or beyond the hit distance are discarded, and alpha falls
// from 1 at the centre to half at full reach. Fog is linear: from 0 to 300, a point 150 units away
// keeps half its own colour. Sampling at 1 - v makes v = 1 read the row uploaded first.
const char* kMeshFS = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vLocal;
out vec4 fragColor;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uMode;          // 0 lit, 1 unlit, 2 scan
uniform vec4 uFog;          // on, start, end
uniform vec3 uFogColor;
uniform vec3 uCamPos;
uniform float uArray[256];  // scan distances, -1 for no hit
uniform vec2 uScan;         // half-angle (degrees), reach (units)
void main() {
    vec4 c = texture(uTex, vec2(vUV.x, 1.0 - vUV.y)) * vColor;
    if (uMode == 0) {
        float d = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c.rgb *= uAmbient + uLightColor * d;
    } else if (uMode == 2) {
        // The fan is centred on the object's left (-x), yaw measured as in the game: (sin, cos).
        float yaw = degrees(atan(vLocal.x, vLocal.z));
        float off = mod(yaw + 90.0 + 180.0, 360.0) - 180.0;
        float r = length(vLocal.xz);
        if (abs(off) > uScan.x || r > uScan.y) discard;
        int k = clamp(int(floor((off / max(uScan.x, 0.001) + 1.0) * 128.0 + 0.5)) - 1, 0, 255);
        float hit = uArray[k];
        if (hit >= 0.0 && r > hit) discard;
        c.a *= 1.0 - 0.5 * r / max(uScan.y, 0.001);
    }
    if (uFog.x > 0.5) {
        float dist = length(vWorld - uCamPos);
        float f = clamp((uFog.z - dist) / max(uFog.z - uFog.y, 0.0001), 0.0, 1.0);
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    fragColor = c;
}
)";

// Maps pixels with a bottom-left origin to clip space: on an 800 pixel wide screen x = 0 gives -1,
// x = 400 gives 0 and x = 800 gives 1. uScreen comes from BeginUI.
const char* kUIVS = R"(
in vec2 aPos;
in vec2 aUV;
in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUIFS = R"(
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() {
    fragColor = texture(uTex, vec2(vUV.x, 1.0 - vUV.y)) * vColor;
}
)";

// Returns 0 after logging the driver's message when compilation fails; the broken shader object is
// deleted first, so the caller has nothing to free for it. `what` serves the log line alone.
GLuint Compile(GLenum type, const char* body, const char* what) {
    GLuint s = glCreateShader(type);
    const char* parts[2] = {kVersion, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024];
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        Log::Error(std::string("GL: the ") + what + " shader does not compile: " + info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

struct Attribute {
    const char* name;
    GLuint location;
};

// Returns a linked program, or 0 after an error has been logged. The attribute slots are fixed by
// the caller, so vertex arrays can be laid out with plain numbers and no lookup by name.
GLuint Link(const char* vs, const char* fs, const char* what, std::initializer_list<Attribute> attributes) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, what), f = Compile(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Attribute locations take effect at the next link, so this has to come before glLinkProgram.
    for (const Attribute& a : attributes) glBindAttribLocation(p, a.location, a.name);
    glLinkProgram(p);
    // A shader attached to a program is only marked for deletion here; GL frees it when the
    // program itself goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024];
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        Log::Error(std::string("GL: the ") + what + " program does not link: " + info);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Init fills this with one brace list in declaration order, so a field added or moved here must be
// added or moved there too. A uniform the driver dropped has location -1, and GL ignores writes to
// that.
struct MeshUniforms {
    GLint viewProj, tex, lightDir, lightColor, ambient, mode, fog, fogColor, camPos, array, scan;
};

// Vertex attribute slots of the mesh program; a mat4 takes four.
constexpr GLuint kModelSlot = 4, kTintSlot = 8;

}  // namespace

// GPU copy of one mesh. The version is the Mesh version last uploaded, and subs gives each
// sub-mesh's range in the shared index buffer, counted in indices and not in bytes.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    unsigned version = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> subs;  // first index, count
};

struct GpuTexture {
    GLuint id = 0;
    unsigned version = 0;
};

// The maps hold raw addresses as keys and own the GL names in their values. An entry must leave
// through ReleaseMesh or ReleaseTexture before its address is used again, or a new object could
// match the old entry's version and be drawn with the old data.
struct RenderDevice::Impl {
    GLuint meshProgram = 0, uiProgram = 0;
    MeshUniforms mu{};
    GLint uiScreen = -1, uiTex = -1;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::shared_ptr<Texture> softDot;  // particles without a texture
    GLuint dynVao = 0, dynVbo = 0;     // billboards
    GLuint uiVao = 0, uiVbo = 0;
    GLuint instanceVbo = 0;      // per-instance model and colour, refilled for each batch
    std::vector<float> scratch;  // reused vertex staging (meshes rebuilt every frame)
    std::vector<std::uint32_t> scratchIndices;
    int width = 0, height = 0;
    SceneConstants scene;
    Matrix4x4 viewProj;

    // Returns the GL name of t, creating it on first use and uploading when the version differs
    // from the stored one. The upload binds the texture to the active unit, but an unchanged
    // texture is not bound at all, so callers select the unit first and bind the returned name
    // themselves.
    GLuint TextureId(Texture* t) {
        GpuTexture& g = textures[t];
        if (!g.id) glGenTextures(1, &g.id);
        if (g.version != t->version()) {
            glBindTexture(GL_TEXTURE_2D, g.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // An empty pixel array passes null, which allocates storage of the given size with
            // undefined contents.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t->pixels().empty() ? nullptr : t->pixels().data());
            // Filter and wrap go up together with the pixels, so a change to either mode reaches
            // the GPU at the next version change. Neither filter uses mipmaps, which matters
            // because just level 0 is supplied and a mipmap filter would leave the texture
            // incomplete.
            GLint filter = t->filterMode == Texture::Filter::Point ? GL_NEAREST : GL_LINEAR;
            GLint wrap = t->wrapMode == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            g.version = t->version();
        }
        return g.id;
    }

    // Interleaved position, normal, uv, colour: 12 floats a vertex.
    GpuMesh& Upload(const Mesh& m) {
        // The first use records the layout in the mesh's own vertex array: attribute pointers
        // remember the buffer bound when they are set. Later uploads and instance refills keep the
        // same buffer names, so the layout never has to be set again. instanceVbo must already
        // exist, which Init sees to.
        GpuMesh& g = meshes[&m];
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            SetMeshLayout();
            SetInstanceLayout(instanceVbo);
        }
        if (g.version == m.version()) return g;
        const auto& v = m.vertices();
        const auto& n = m.normals();
        const auto& uv = m.uv();
        const auto& col = m.colors();
        scratch.resize(v.size() * 12);
        for (size_t i = 0; i < v.size(); ++i) {
            float* o = &scratch[i * 12];
            // Missing attributes get defaults per vertex: normal up, uv zero, colour white. White
            // leaves the instance tint unchanged in the vertex shader, where the two are
            // multiplied.
            Vector3 nn = i < n.size() ? n[i] : Vector3::up();
            Vector2 t = i < uv.size() ? uv[i] : Vector2{};
            Color c = i < col.size() ? col[i] : Color::white();
            float vals[12] = {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, t.x, t.y, c.r, c.g, c.b, c.a};
            std::copy(vals, vals + 12, o);
        }
        // The sub-meshes share one index buffer, laid end to end. Sub-meshes with 6 and 3 indices
        // are recorded as {0, 6} and {6, 3}; an empty one keeps its place with count 0, so
        // sub-mesh numbers stay valid as positions in subs.
        std::vector<std::uint32_t>& idx = scratchIndices;
        idx.clear();
        g.subs.clear();
        for (int s = 0; s < m.subMeshCount(); ++s) {
            const auto& tri = m.GetTriangles(s);
            g.subs.push_back({static_cast<std::uint32_t>(idx.size()), static_cast<std::uint32_t>(tri.size())});
            idx.insert(idx.end(), tri.begin(), tri.end());
        }
        // The element buffer binding belongs to the bound vertex array, so the array is bound
        // first; otherwise the next bind would change whichever array an earlier draw left
        // current.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        g.version = m.version();
        return g;
    }

    // Describes the 48 byte vertex with fields at floats 0, 3, 6 and 8, matching the order in
    // which Upload and DrawBillboards write them. It acts on the vertex array and array buffer
    // bound by the caller.
    static void SetMeshLayout() {
        const GLsizei stride = 12 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    }

    // The instance attributes read the whole instance buffer from its start; each batch refills it.
    static void SetInstanceLayout(GLuint buffer) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        const GLsizei stride = sizeof(Instance);
        // A mat4 attribute is fed as four vec4 columns in slots 4 to 7, 16 bytes apart, so the
        // model matrix must stay the first member of Instance. Divisor 1 moves to the next entry
        // once per instance and not once per vertex.
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(kModelSlot + c);
            glVertexAttribPointer(kModelSlot + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(c * 4 * sizeof(float)));
            glVertexAttribDivisor(kModelSlot + c, 1);
        }
        glEnableVertexAttribArray(kTintSlot);
        glVertexAttribPointer(kTintSlot, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Instance, color)));
        glVertexAttribDivisor(kTintSlot, 1);
    }

    // Sets texture, shader mode, blending and depth writes for one material. The mesh program must
    // be current, because glUniform calls write to the current program. The fallback must not be
    // null when the material has no texture. Face culling is left to the callers.
    void ApplyMaterial(const Material& m, int mode, Texture* fallback) {
        Texture* tex = m.mainTexture ? m.mainTexture.get() : fallback;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureId(tex));
        glUniform1i(mu.mode, mode);
        if (mode == 2) {
            const auto& arr = m.GetFloatArray("_FloatArray");
            float buf[256];
            // The shader array has a fixed length of 256, so a shorter list is padded with -1,
            // which the shader reads as no hit, and entries past 256 are dropped.
            for (int i = 0; i < 256; ++i) buf[i] = i < static_cast<int>(arr.size()) ? arr[i] : -1.0f;
            glUniform1fv(mu.array, 256, buf);
            float angle = m.HasProperty("_Angle") ? m.GetFloat("_Angle") : 45.0f;
            float reach = m.HasProperty("_Range") ? m.GetFloat("_Range") : 2.0f;
            glUniform2f(mu.scan, angle, reach);
        }
        if (m.isTransparent()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces still test depth but do not write it, so they do not hide what
            // is drawn after them.
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }
};

RenderDevice::RenderDevice() : impl_(std::make_unique<Impl>()) {}

RenderDevice::~RenderDevice() {
    // Objects are deleted just for the registered device, and the GL context has to be current
    // here. Clearing g_device at the end makes later release calls return at once, so textures and
    // meshes may outlive the device.
    if (g_device != this) return;
    Impl& m = *impl_;
    for (auto& [k, g] : m.meshes) {
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
        glDeleteVertexArrays(1, &g.vao);
    }
    for (auto& [k, t] : m.textures) glDeleteTextures(1, &t.id);
    if (m.dynVao) {
        glDeleteBuffers(1, &m.dynVbo);
        glDeleteVertexArrays(1, &m.dynVao);
    }
    if (m.instanceVbo) glDeleteBuffers(1, &m.instanceVbo);
    if (m.uiVao) {
        glDeleteBuffers(1, &m.uiVbo);
        glDeleteVertexArrays(1, &m.uiVao);
    }
    if (m.meshProgram) glDeleteProgram(m.meshProgram);
    if (m.uiProgram) glDeleteProgram(m.uiProgram);
    g_device = nullptr;
}

// Creates what the draws rely on. On a false return g_device is untouched, so a device registered
// earlier stays the one the release functions use.
bool RenderDevice::Init() {
    Impl& m = *impl_;
    m.meshProgram =
        Link(kMeshVS, kMeshFS, "mesh",
             {{"aPos", 0}, {"aNormal", 1}, {"aUV", 2}, {"aColor", 3}, {"aModel", kModelSlot}, {"aTint", kTintSlot}});
    m.uiProgram = Link(kUIVS, kUIFS, "screen widget", {{"aPos", 0}, {"aUV", 1}, {"aColor", 2}});
    if (!m.meshProgram || !m.uiProgram) return false;
    auto u = [&](const char* n) { return glGetUniformLocation(m.meshProgram, n); };
    m.mu = {u("uViewProj"), u("uTex"),      u("uLightDir"), u("uLightColor"), u("uAmbient"), u("uMode"),
            u("uFog"),      u("uFogColor"), u("uCamPos"),   u("uArray"),      u("uScan")};
    glGenBuffers(1, &m.instanceVbo);
    m.uiScreen = glGetUniformLocation(m.uiProgram, "uScreen");
    m.uiTex = glGetUniformLocation(m.uiProgram, "uTex");
    // Both samplers read texture unit 0, the unit the draw methods bind to. The value is stored in
    // the program, so setting it once is enough.
    glUseProgram(m.meshProgram);
    glUniform1i(m.mu.tex, 0);
    glUseProgram(m.uiProgram);
    glUniform1i(m.uiTex, 0);

    glGenVertexArrays(1, &m.dynVao);
    glGenBuffers(1, &m.dynVbo);
    glBindVertexArray(m.dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.dynVbo);
    // This vertex array gets no instance arrays. DrawBillboards supplies those slots as constant
    // values instead.
    Impl::SetMeshLayout();

    glGenVertexArrays(1, &m.uiVao);
    glGenBuffers(1, &m.uiVbo);
    glBindVertexArray(m.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
    // UI vertices are 8 floats: position at byte 0, uv at 8 and colour at 16. UIVertex has to keep
    // that order.
    const GLsizei stride = sizeof(UIVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    // A soft round dot: what particles show without a texture.
    const int n = 32;
    std::vector<std::uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres are mapped to -1..1 and alpha is the square root of one minus the
            // distance from the middle. Halfway out that gives 255 * sqrt(0.5), about 180; corners
            // lie beyond distance 1 and clamp to 0. The colour stays white even where alpha is 0,
            // so filtering brings no dark rim into the edge.
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            std::uint8_t* p = &px[(y * n + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(255 * std::sqrt(a)));
        }
    m.softDot = std::make_shared<Texture>();
    m.softDot->name = "particle";
    m.softDot->SetPixels(n, n, px.data());

    if (g_device && g_device != this) Log::Error("GL: a second render device replaces the first");
    g_device = this;
    return true;
}

bool RenderDevice::Alive() { return g_device != nullptr; }

// Drops the GPU copy of a texture. One that was never drawn has no entry and is left alone;
// drawing it again later uploads it afresh.
void RenderDevice::ReleaseTexture(Texture& t) {
    if (!g_device) return;
    auto& map = g_device->impl_->textures;
    auto it = map.find(&t);
    if (it == map.end()) return;
    glDeleteTextures(1, &it->second.id);
    map.erase(it);
}

void RenderDevice::ReleaseMesh(Mesh& mesh) {
    if (!g_device) return;
    auto& map = g_device->impl_->meshes;
    auto it = map.find(&mesh);
    if (it == map.end()) return;
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    glDeleteVertexArrays(1, &it->second.vao);
    map.erase(it);
}

void RenderDevice::Finish() { glFinish(); }

// The size is kept for ReadPixels. The clear uses the frame's colour but a fixed alpha of 1, and
// the UI draw count starts again from zero.
void RenderDevice::BeginFrame(int width, int height, const Color& clear) {
    Impl& m = *impl_;
    m.width = width;
    m.height = height;
    glViewport(0, 0, width, height);
    // glClear respects the depth mask, and a transparent mesh drawn last in the previous frame
    // leaves depth writes off. Without this line the old depth values would survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    uiDraws_ = 0;
}

// Call it before the mesh and billboard draws of each camera. The values are uniforms of the mesh
// program and hold until the next call. Depth testing is switched on here because BeginUI of the
// previous frame turned it off.
void RenderDevice::SetScene(const SceneConstants& c) {
    Impl& m = *impl_;
    m.scene = c;
    m.viewProj = c.projection * c.view;
    glUseProgram(m.meshProgram);
    glUniformMatrix4fv(m.mu.viewProj, 1, GL_FALSE, m.viewProj.m);
    // The light direction is normalised here because the shader uses it directly in a dot product
    // with the unit normal.
    Vector3 l = c.lightDirection.normalized();
    glUniform3f(m.mu.lightDir, l.x, l.y, l.z);
    glUniform3f(m.mu.lightColor, c.lightColor.r, c.lightColor.g, c.lightColor.b);
    glUniform3f(m.mu.ambient, c.ambient.r, c.ambient.g, c.ambient.b);
    glUniform4f(m.mu.fog, c.fog ? 1.0f : 0.0f, c.fogStart, c.fogEnd, 0);
    glUniform3f(m.mu.fogColor, c.fogColor.r, c.fogColor.g, c.fogColor.b);
    glUniform3f(m.mu.camPos, c.cameraPosition.x, c.cameraPosition.y, c.cameraPosition.z);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes wind clockwise seen from the front (left-handed content); the projection keeps the handedness.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
}

// Uploads the mesh if needed, then draws one range of its index buffer `count` times. An empty
// batch, a sub-mesh number out of range or a sub-mesh without indices draws nothing and returns 0.
// The range check follows Upload because that is what fills subs.
int RenderDevice::DrawMeshInstances(Mesh& mesh, int subMesh, const Material& material, const Instance* instances,
                                    int count) {
    Impl& m = *impl_;
    if (count <= 0) return 0;
    GpuMesh& g = m.Upload(mesh);
    if (subMesh < 0 || subMesh >= static_cast<int>(g.subs.size()) || g.subs[subMesh].second == 0) return 0;
    glUseProgram(m.meshProgram);
    const int mode = material.lighting() == Material::Lighting::Unlit  ? 1
                     : material.lighting() == Material::Lighting::Scan ? 2
                                                                       : 0;
    m.ApplyMaterial(material, mode, Texture::White().get());
    // Transparent surfaces (and the scan fan) show both sides.
    if (material.isTransparent()) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
    // Replacing the whole store for each batch lets the driver hand out fresh memory while earlier
    // draws still read the old one. The vertex array refers to the buffer by name, so its pointers
    // stay valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Instance)), instances, GL_STREAM_DRAW);
    // GL wants the start as a byte offset: a sub-mesh whose first index is 36 starts at byte 144.
    // The triangle count returned covers the copies, so 36 indices drawn 10 times give 120.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(g.subs[subMesh].second), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(g.subs[subMesh].first) * sizeof(std::uint32_t)),
                            count);
    return static_cast<int>(g.subs[subMesh].second / 3) * count;
}

int RenderDevice::DrawBillboards(const Billboard* quads, int count, const Material* material, const Vector3& right,
                                 const Vector3& up) {
    Impl& m = *impl_;
    if (count <= 0) return 0;
    // Each quad becomes two triangles of 12-float vertices, so 100 quads take 7200 floats. The
    // staging vector is shared with Upload; that works because glBufferData copies the data before
    // the next use.
    m.scratch.resize(static_cast<size_t>(count) * 6 * 12);
    static const float corner[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (int i = 0; i < count; ++i) {
        const Billboard& b = quads[i];
        for (int k = 0; k < 6; ++k) {
            // Corners lie half the size from the centre along the camera's axes: size 2 reaches 1
            // unit each way. The same -1 or 1 becomes a uv of 0 or 1 below. The normal is a
            // filler, since the unlit mode does not read it.
            Vector3 p = b.center + right * (corner[k][0] * b.size * 0.5f) + up * (corner[k][1] * b.size * 0.5f);
            float* o = &m.scratch[(static_cast<size_t>(i) * 6 + k) * 12];
            float vals[12] = {
                p.x,       p.y,       p.z,       0,        0, -1, (corner[k][0] + 1) * 0.5f, (corner[k][1] + 1) * 0.5f,
                b.color.r, b.color.g, b.color.b, b.color.a};
            std::copy(vals, vals + 12, o);
        }
    }
    glUseProgram(m.meshProgram);
    // Built on the first call and shared afterwards; it stands in when a particle system has no
    // material.
    static const Material kParticle = [] {
        Material p("Particle");
        p.renderQueue = RenderQueue::Transparent;
        return p;
    }();
    const Material& mat = material ? *material : kParticle;
    m.ApplyMaterial(mat, 1, m.softDot.get());
    // ApplyMaterial turns blending off and depth writes on for an opaque material, so the
    // billboard state is set again after it. Culling is off, so the winding of the quads does not
    // matter.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Quads come in world space: the instance slots (no arrays here) read identity and the material colour.
    glBindVertexArray(m.dynVao);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttrib4f(kModelSlot + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f,
                         c == 3 ? 1.0f : 0.0f);
    const Color tint = mat.drawColor();
    // Constant attribute values are context state and not part of the vertex array, so they are
    // set for each draw.
    glVertexAttrib4f(kTintSlot, tint.r, tint.g, tint.b, tint.a);
    glBindBuffer(GL_ARRAY_BUFFER, m.dynVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.scratch.size() * sizeof(float)), m.scratch.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, count * 6);
    // Depth writes are turned back on so that a later draw or clear does not inherit the particle
    // setting.
    glDepthMask(GL_TRUE);
    return count * 2;
}

// Widgets are layered by draw order: with the depth test off, later triangles cover earlier ones.
// DrawUI relies on the blending and screen size set here.
void RenderDevice::BeginUI(int width, int height) {
    Impl& m = *impl_;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m.uiProgram);
    glUniform2f(m.uiScreen, static_cast<float>(width), static_cast<float>(height));
}

// The count is in vertices, three to a triangle. An empty call returns before touching GL state
// and is not counted in uiDraws_.
void RenderDevice::DrawUI(const UIVertex* vertices, int count, Texture* texture) {
    Impl& m = *impl_;
    if (count <= 0) return;
    glUseProgram(m.uiProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.TextureId(texture ? texture : Texture::White().get()));
    glBindVertexArray(m.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(UIVertex)), vertices, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, count);
    ++uiDraws_;
}

// Width and height receive the size given to BeginFrame even when the result is false. It has to
// run before the buffers are swapped, since it reads the back buffer.
bool RenderDevice::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    const Impl& m = *impl_;
    width = m.width;
    height = m.height;
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glFinish();
#if !ENGINE_GLES
    glReadBuffer(GL_BACK);
#endif
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows start at the bottom; files start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Rows are swapped in pairs from the outside in. With height 5, rows 0 and 4 change places,
    // then 1 and 3, and row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &rgba[y * row];
        std::uint8_t* b = &rgba[(height - 1 - y) * row];
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.begin(), tmp.end(), b);
    }
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
