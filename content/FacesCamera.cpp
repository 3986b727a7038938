/*
 * Turns an object about Y by the horizontal direction to the camera.
 */
#include "content/FacesCamera.h"

#include <cmath>
#include <glm/glm.hpp>

#include "content/SceneCamera.h"
#include "engine/core/GameObject.h"

namespace content {

void FacesCamera::Face() {
    const rf::Camera* camera = SceneCamera();
    if (!camera) return;
    const glm::vec3 d = camera->transform().position() - transform().position();
    // Nearly overhead there is no usable heading, so the last rotation stays.
    if (d.x * d.x + d.z * d.z < 1e-8f) return;
    transform().SetEulerAngles({0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f});
}

}  // namespace content
