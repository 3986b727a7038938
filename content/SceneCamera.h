#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace content {

// The main camera, remembered between calls: rf::Camera::main() walks every object, which
// adds up when each pickup icon and coin asks once a frame. Found again once the remembered
// one is destroyed or disabled.
inline rf::Camera* SceneCamera() {
    static rf::Ref<rf::Camera> cached;
    rf::Camera* camera = cached.Get();
    if (!camera || !camera->enabled() || !camera->gameObject().activeInHierarchy()) {
        camera = rf::Camera::main();
        cached = camera;
    }
    return camera;
}

}  // namespace content
