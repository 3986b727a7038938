#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace rf {

// A line or block of UI text.
class Text : public Component {
public:
    const std::string& text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    glm::vec4 color{1.0f};
    float fontSize = 48.0f;

private:
    std::string m_Text;
};

}  // namespace rf
