/*
 * Creates objects from templates. The template overload creates a root object, remembers the
 * recipe on it and runs the build function; the object overload looks that recipe up again, builds
 * a fresh hierarchy and then copies a few root properties over. Changes made to the original's
 * children or components after it was built are therefore not copied.
 */
#include "engine/core/Template.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace rf {

GameObject* Instantiate(const Template& source, Transform* parent) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Debug::LogError("[Instantiate] no engine is running");
        return nullptr;
    }
    if (!source.build) {
        Debug::LogError("[Instantiate] template \"" + source.name + "\" has no build function");
        return nullptr;
    }
    Scene& scene = parent ? parent->gameObject().scene() : engine->scenes().activeScene();
    engine->BeginConstruction();
    GameObject* root = scene.CreateObject(source.name, parent);
    // The object holds its own copy of the recipe, so it can be instantiated again after the
    // caller's Template is gone.
    root->m_SourceTemplate = std::make_shared<const Template>(source);
    source.build(*root);
    engine->EndConstruction();
    return root;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    const Template* source = original.sourceTemplate();
    if (!source) {
        Debug::LogError("[Instantiate] " + original.name() +
                        " was not made from a template and cannot be copied; instantiate its template instead");
        return nullptr;
    }
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // Encloses the inner overload's own construction pair, so name, pose, tag and active state are
    // set before this construction ends.
    engine->BeginConstruction();
    GameObject* copy = Instantiate(*source, parent);
    if (copy) {
        copy->SetName(original.name());
        // Local values are copied as they are: an original at local x 2 under a parent at x 10
        // stands at 12, but its copy without a parent stands at 2.
        copy->transform().SetLocalPosition(original.transform().localPosition());
        copy->transform().SetLocalRotation(original.transform().localRotation());
        copy->transform().SetLocalScale(original.transform().localScale());
        copy->SetTag(original.tag());
        copy->SetActive(original.activeSelf());
    }
    engine->EndConstruction();
    return copy;
}

}  // namespace rf
