/*
 * Stores a material's shader, render mode and named properties. Colours, floats and textures sit
 * in three separate maps, so one name can exist in each kind at once. The constructor seeds the
 * lit defaults, and the factories then overwrite them through the setters.
 */
#include "engine/render/Material.h"

namespace rf {

Material::Material(std::string name, ShaderKind shader, RenderMode mode)
    : m_Name(std::move(name)), m_Shader(shader), m_Mode(mode) {
    m_Colors["_ColorMain"] = glm::vec4(1.0f);
    m_Colors["_MidColor"] = glm::vec4(0.6f, 0.6f, 0.6f, 1.0f);
    m_Colors["_SpecColor"] = glm::vec4(1.0f);
    m_Floats["_Alpha"] = 1.0f;
}

// The shader and mode come from the constructor's defaults, lit and opaque.
std::shared_ptr<Material> Material::Lit(std::string name, glm::vec4 main, glm::vec4 mid, glm::vec4 spec) {
    auto m = std::make_shared<Material>(std::move(name));
    m->SetColor("_ColorMain", main);
    m->SetColor("_MidColor", mid);
    m->SetColor("_SpecColor", spec);
    return m;
}

std::shared_ptr<Material> Material::Unlit(std::string name, glm::vec4 color) {
    auto m = std::make_shared<Material>(std::move(name), ShaderKind::Unlit);
    m->SetColor("_ColorMain", color);
    return m;
}

// Looks up with find, since operator[] would insert the missing name and make HasProperty report
// it.
glm::vec4 Material::GetColor(const std::string& property) const {
    const auto it = m_Colors.find(property);
    return it == m_Colors.end() ? glm::vec4(1.0f) : it->second;
}

void Material::SetColor(const std::string& property, glm::vec4 color) {
    m_Colors[property] = color;
}

float Material::GetFloat(const std::string& property) const {
    const auto it = m_Floats.find(property);
    return it == m_Floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& property, float value) {
    m_Floats[property] = value;
}

TexturePtr Material::GetTexture(const std::string& property) const {
    const auto it = m_Textures.find(property);
    return it == m_Textures.end() ? nullptr : it->second;
}

void Material::SetTexture(const std::string& property, TexturePtr texture) {
    // Setting a null texture still stores an entry, so HasProperty answers true for it.
    m_Textures[property] = std::move(texture);
}

bool Material::HasProperty(const std::string& property) const {
    return m_Colors.count(property) || m_Floats.count(property) || m_Textures.count(property);
}

// Whole maps are replaced, so a property only this material had is gone afterwards.
void Material::CopyPropertiesFrom(const Material& source) {
    if (&source == this) return;
    m_Shader = source.m_Shader;
    m_Mode = source.m_Mode;
    m_Colors = source.m_Colors;
    m_Floats = source.m_Floats;
    m_Textures = source.m_Textures;
}

}  // namespace rf
