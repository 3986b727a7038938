#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Find.h"
#include "engine/core/Transform.h"

namespace rf {

glm::mat4 Camera::ViewMatrix() const {
    // Our world is Y up, +Z forward, +X right (left-handed); view space is right-handed
    // looking along -Z, so the camera's forward maps to -Z: a mirror in Z after the inverse
    // pose (scale ignored).
    const Transform& t = transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    const float n = std::max(nearClipPlane, 1e-4f);
    const float f = std::max(farClipPlane, n * 1.001f);
    return glm::perspective(glm::radians(fov), std::max(aspect, 1e-4f), n, f);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, int width, int height) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(static_cast<float>(width) / std::max(height, 1)) * view;
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    const glm::vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height, -view.z};
}

void Camera::OnEnable() {
    for (const Ref<Camera>& c : s_Cameras) {
        if (c.Get() == this) return;
    }
    s_Cameras.emplace_back(this);
}

Camera* Camera::main() {
    // Destroyed cameras read as none and leave the list; disabled ones stay, to be chosen
    // again when re-enabled.
    std::erase_if(s_Cameras, [](const Ref<Camera>& c) { return !c.Get(); });
    Camera* best = nullptr;
    for (const Ref<Camera>& ref : s_Cameras) {
        Camera* c = ref.Get();
        if (!c->isActiveAndEnabled()) continue;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

}  // namespace rf
