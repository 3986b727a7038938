#pragma once
#include <vector>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace rf {

// A perspective camera at its object's position, looking along the object's forward (+Z)
// with the object's up. The frame is drawn from the main camera.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Among enabled cameras the lowest depth is the main one.
    float depth = 0.0f;

    // Behind the scene: the clear colour, or a vertical gradient from bottom to top.
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    bool gradientBackground = false;
    glm::vec4 backgroundTop{0.19f, 0.3f, 0.47f, 1.0f};
    glm::vec4 backgroundBottom{0.19f, 0.3f, 0.47f, 1.0f};
    // Lit surfaces fade to fogColor between these view distances (off when fogEnd <= fogStart).
    glm::vec4 fogColor{0.0f};
    float fogStart = 0.0f, fogEnd = 0.0f;

    // World to view: view space looks along -Z with +X to the right and +Y up.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // A world point in pixels from the bottom-left of a width x height screen; z is the
    // distance in front of the camera (negative: behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, int width, int height) const;

    // The enabled camera of the loaded scenes with the lowest depth, or nullptr. Cheap:
    // it looks only at cameras, which register themselves when enabled (billboards and
    // the renderer ask every frame).
    static Camera* main();

protected:
    // Joins the cameras main() chooses from.
    void OnEnable() override;

private:
    static inline std::vector<Ref<Camera>> s_Cameras;
};

}  // namespace rf
