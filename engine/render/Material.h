#pragma once
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"

namespace rf {

// How a material is drawn.
enum class RenderMode : uint8_t {
    Opaque,       // lit, depth-written, drawn front to back and batched
    Transparent,  // lit, blended by "_Alpha" and the main colour's alpha, drawn back to front
    Additive,     // lit colour added to what is behind (glows), drawn back to front
};

// A shader choice and its named properties. Renderers hold a MaterialPtr, so one material
// is shared by every renderer that uses it and a change repaints all of them at once.
// Known properties: colours "_ColorMain", "_MidColor", "_SpecColor"; float "_Alpha";
// texture "_Texture". Any other name is kept, and read back, like these.
class Material {
public:
    explicit Material(std::string name = "Material", ShaderKind shader = ShaderKind::Lit,
                      RenderMode mode = RenderMode::Opaque);
    // A material with the three colours of the lit look.
    static std::shared_ptr<Material> Lit(std::string name, glm::vec4 main, glm::vec4 mid, glm::vec4 spec);
    static std::shared_ptr<Material> Unlit(std::string name, glm::vec4 color);

    const std::string& name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    ShaderKind shader() const { return m_Shader; }
    void SetShader(ShaderKind shader) { m_Shader = shader; }
    RenderMode renderMode() const { return m_Mode; }
    void SetRenderMode(RenderMode mode) { m_Mode = mode; }
    bool IsTransparent() const { return m_Mode != RenderMode::Opaque; }

    // A missing colour reads as white, a missing float as 0 ("_Alpha" starts at 1), a
    // missing texture as none.
    glm::vec4 GetColor(const std::string& property) const;
    void SetColor(const std::string& property, glm::vec4 color);
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    TexturePtr GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, TexturePtr texture);
    bool HasProperty(const std::string& property) const;

    // The main colour and texture ("_ColorMain", "_Texture").
    glm::vec4 color() const { return GetColor("_ColorMain"); }
    void SetColor(glm::vec4 c) { SetColor("_ColorMain", c); }
    TexturePtr mainTexture() const { return GetTexture("_Texture"); }
    void SetMainTexture(TexturePtr t) { SetTexture("_Texture", std::move(t)); }

    // Copies every property, the shader and the mode of `source` (not the name).
    void CopyPropertiesFrom(const Material& source);
    // An independent copy (what giving one renderer its own material means).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    std::string m_Name;
    ShaderKind m_Shader;
    RenderMode m_Mode;
    std::map<std::string, glm::vec4> m_Colors;
    std::map<std::string, float> m_Floats;
    std::map<std::string, TexturePtr> m_Textures;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace rf
