/*
 * Turns mesh, texture and draw requests into OpenGL ES calls. The constructor builds the lit,
 * unlit and background programs and a white fallback texture; meshes then live in a map from
 * handle to GL objects, while a texture handle is the GL name itself. A frame runs BeginFrame,
 * then Draw calls, then EndFrame: BeginFrame stores the setup, and Draw sends its camera, light
 * and fog to a program when it switches to it. Blending, culling and depth writes are set again on
 * every issued draw, so one draw does not inherit them from the last.
 */
#include "engine/render/GlGraphicsDevice.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Debug.h"
#include "engine/render/GlShaders.h"

namespace rf {

namespace {

// Returns 0 on failure, after logging the driver's message (cut at 2047 characters) and deleting
// the shader, so the caller has nothing to clean up.
GLuint Compile(GLenum kind, const char* source, const std::string& name) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError("[GlGraphicsDevice] the " + name + " shader does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vertex, const char* fragment, const std::string& name) {
    // Both stages are compiled before either result is tested, so one run logs the errors of both.
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name + " vertex");
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name + " fragment");
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program, so these
    // two need no further tracking.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Debug::LogError("[GlGraphicsDevice] the " + name + " program does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

GlGraphicsDevice::GlGraphicsDevice() {
    // The && stops at the first failure: if the lit program fails, the unlit one is not built and
    // its id stays 0, which the destructor skips.
    m_Ok = BuildProgram(m_Lit, shaders::kLitFragment, "lit") && BuildProgram(m_Unlit, shaders::kUnlitFragment, "unlit");
    m_Background = Link(shaders::kBackgroundVertex, shaders::kBackgroundFragment, "background");
    m_Ok = m_Ok && m_Background != 0;
    if (m_Background) {
        m_BgTop = glGetUniformLocation(m_Background, "u_Top");
        m_BgBottom = glGetUniformLocation(m_Background, "u_Bottom");
    }
    // The background triangle takes its corners from gl_VertexID, so it needs a vertex array with
    // no attributes enabled.
    glGenVertexArrays(1, &m_EmptyVao);
    // The shaders multiply by the texture colour, so a white texel leaves an untextured draw's
    // colours unchanged.
    const uint8_t white[4] = {255, 255, 255, 255};
    m_White = CreateTexture(1, 1, white);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes wind counter-clockwise in our (left-handed) world; the view's mirror in Z
    // makes that clockwise on screen.
    glFrontFace(GL_CW);
}

// Textures handed out by CreateTexture are not recorded here; they are released through
// DestroyTexture.
GlGraphicsDevice::~GlGraphicsDevice() {
    for (auto& [id, m] : m_Meshes) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    if (m_White) glDeleteTextures(1, &m_White);
    if (m_EmptyVao) glDeleteVertexArrays(1, &m_EmptyVao);
    for (unsigned p : {m_Lit.id, m_Unlit.id, m_Background})
        if (p) glDeleteProgram(p);
}

bool GlGraphicsDevice::BuildProgram(Program& p, const char* fragment, const std::string& name) {
    p.id = Link(shaders::kMeshVertex, fragment, name);
    if (!p.id) return false;
    // A uniform the program does not use gets location -1, and GL ignores writes to -1. Draw can
    // therefore set the same list for both programs, although the unlit fragment shader has no mid
    // colour, for example.
    auto loc = [&](const char* u) { return glGetUniformLocation(p.id, u); };
    p.model = loc("u_Model");
    p.viewProj = loc("u_ViewProj");
    p.normalMatrix = loc("u_NormalMatrix");
    p.colorMain = loc("u_ColorMain");
    p.midColor = loc("u_MidColor");
    p.specColor = loc("u_SpecColor");
    p.alpha = loc("u_Alpha");
    p.texture = loc("u_Texture");
    p.lightDir = loc("u_LightDir");
    p.cameraPos = loc("u_CameraPos");
    p.fogColor = loc("u_FogColor");
    p.fog = loc("u_Fog");
    return true;
}

// Replaces the whole contents of a mesh's buffers. A static mesh gets exactly sized storage on
// each upload; a dynamic one keeps its storage until the data outgrows it. With room for 100
// vertices, 120 give max(120, 200) = 200, and later uploads up to 200 only overwrite.
void GlGraphicsDevice::Upload(GlMesh& m, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices) {
    const GLenum usage = m.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    // Growing buffers double, so a dynamic buffer settles after a few frames.
    if (vertices.size() > m.vertexCapacity || !m.dynamic) {
        m.vertexCapacity = m.dynamic ? std::max(vertices.size(), m.vertexCapacity * 2) : vertices.size();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertexCapacity * sizeof(Vertex)), nullptr, usage);
    }
    if (!vertices.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data());
    // The index buffer binding belongs to the bound vertex array, so the mesh's own array must
    // stay bound until the end of this method.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    if (indices.size() > m.indexCapacity || !m.dynamic) {
        m.indexCapacity = m.dynamic ? std::max(indices.size(), m.indexCapacity * 2) : indices.size();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indexCapacity * sizeof(uint32_t)), nullptr,
                     usage);
    }
    if (!indices.empty())
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                        indices.data());
    glBindVertexArray(0);
}

GpuHandle GlGraphicsDevice::CreateMesh(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                                       bool dynamic) {
    GlMesh m;
    m.dynamic = dynamic;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // Each attribute pointer remembers the buffer bound to GL_ARRAY_BUFFER at this moment. Upload
    // later resizes that same buffer object, so the layout is set up only once. Locations 0 to 3
    // must match kMeshVertex.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    Upload(m, vertices, indices);
    // Handles count up from 1, which leaves 0 to mean no mesh.
    const GpuHandle id = m_NextMesh++;
    m_Meshes.emplace(id, m);
    return id;
}

void GlGraphicsDevice::UpdateMesh(GpuHandle mesh, const std::vector<Vertex>& vertices,
                                  const std::vector<uint32_t>& indices) {
    const auto it = m_Meshes.find(mesh);
    if (it != m_Meshes.end()) Upload(it->second, vertices, indices);
}

void GlGraphicsDevice::DestroyMesh(GpuHandle mesh) {
    const auto it = m_Meshes.find(mesh);
    if (it == m_Meshes.end()) return;
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    glDeleteVertexArrays(1, &it->second.vao);
    m_Meshes.erase(it);
}

GpuHandle GlGraphicsDevice::CreateTexture(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return 0;
    // GL's first row is v = 0, the bottom; our pictures come top row first.
    std::vector<uint8_t> flipped(static_cast<size_t>(width) * height * 4);
    const size_t row = static_cast<size_t>(width) * 4;
    // With height 3, source row 0 lands in row 2, row 1 stays and row 2 lands in row 0.
    for (int y = 0; y < height; ++y) std::memcpy(&flipped[(height - 1 - y) * row], rgba + y * row, row);
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // The minifying filter below reads mipmaps; without a full chain the texture would be
    // incomplete and not sample properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

void GlGraphicsDevice::DestroyTexture(GpuHandle texture) {
    // The white texture is kept even if its handle is passed in, because Draw falls back to it for
    // texture 0.
    if (texture && texture != m_White) glDeleteTextures(1, &texture);
}

void GlGraphicsDevice::BeginFrame(const FrameSetup& setup) {
    // Kept as a copy because Draw reads it later in the frame and ReadPixels takes its size from
    // it.
    m_Setup = setup;
    m_DrawCalls = 0;
    // Forces the first Draw to select its program and send the new camera, even if the last frame
    // ended on that same program.
    m_Current = nullptr;
    m_ViewProj = setup.projection * setup.view;
    glViewport(0, 0, setup.width, setup.height);
    // glClear obeys the depth mask, so with writes still off the old depth would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClearColor(setup.clearColor.r, setup.clearColor.g, setup.clearColor.b, setup.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (setup.gradient && m_Background) {
        // With the depth test off GL writes no depth either, so the gradient leaves the cleared
        // depth for the scene.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        // The last frame may have left back-face culling on; the full-screen triangle's
        // winding must not matter.
        glDisable(GL_CULL_FACE);
        glUseProgram(m_Background);
        glUniform4fv(m_BgTop, 1, glm::value_ptr(setup.backgroundTop));
        glUniform4fv(m_BgBottom, 1, glm::value_ptr(setup.backgroundBottom));
        glBindVertexArray(m_EmptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }
    glEnable(GL_DEPTH_TEST);
}

void GlGraphicsDevice::Draw(const DrawCall& call) {
    if (!m_Ok) return;
    const auto it = m_Meshes.find(call.mesh);
    // An unknown mesh or an empty range is skipped before any state changes and is not counted as
    // a draw call.
    if (it == m_Meshes.end() || call.indexCount == 0) return;
    const Program& p = call.shader == ShaderKind::Lit ? m_Lit : m_Unlit;
    // Uniform values stay with their program, so the per-frame ones are sent only on a switch.
    // Lit, Lit, Unlit sends them twice, not three times.
    if (m_Current != &p) {
        m_Current = &p;
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(m_ViewProj));
        glUniform3fv(p.lightDir, 1, glm::value_ptr(m_Setup.lightDirection));
        glUniform3fv(p.cameraPos, 1, glm::value_ptr(m_Setup.cameraPosition));
        glUniform4fv(p.fogColor, 1, glm::value_ptr(m_Setup.fogColor));
        glUniform2f(p.fog, m_Setup.fogStart, m_Setup.fogEnd);
        glUniform1i(p.texture, 0);
    }
    // Screen-space overlays (the UI) bring their own projection in `model` and ignore depth.
    if (call.screenSpace) {
        // The vertex shader computes u_ViewProj * u_Model * position, so an identity here leaves
        // the mapping to clip space to the model matrix alone.
        const glm::mat4 identity(1.0f);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(identity));
        glDisable(GL_DEPTH_TEST);
        m_Current = nullptr;  // the next scene draw sets the camera again
    }
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(call.model));
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling by (2, 1, 1)
    // multiplies a normal by (0.5, 1, 1). The lit shader restores the length.
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(call.model));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normal));
    glUniform4fv(p.colorMain, 1, glm::value_ptr(call.colorMain));
    glUniform4fv(p.midColor, 1, glm::value_ptr(call.midColor));
    glUniform4fv(p.specColor, 1, glm::value_ptr(call.specColor));
    glUniform1f(p.alpha, call.alpha);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, call.texture ? call.texture : m_White);

    switch (call.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so an opaque target stays opaque: source alpha 0.5 over 1
            // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // The source is scaled by its alpha and the target kept whole, so lowering alpha dims
            // the glow without darkening what is behind.
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
    }
    glDepthMask(call.depthWrite ? GL_TRUE : GL_FALSE);
    if (call.cullBack)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);

    glBindVertexArray(it->second.vao);
    // GL wants a byte offset into the bound index buffer, so firstIndex 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(call.firstIndex) * sizeof(uint32_t)));
    glBindVertexArray(0);
    if (call.screenSpace) glEnable(GL_DEPTH_TEST);
    ++m_DrawCalls;
}

void GlGraphicsDevice::EndFrame() {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The size is that of the last BeginFrame. When the read fails, width and height are already set
// but rgba is untouched.
bool GlGraphicsDevice::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    width = m_Setup.width;
    height = m_Setup.height;
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL hands rows bottom first; pictures are stored top row first.
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
    return true;
}

}  // namespace rf
