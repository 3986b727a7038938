#pragma once
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/resources/Resources.h"

// Base of the managers that live for the whole run: the first GetInstance() builds one
// from the resource template named after the class, under the persistent object
// "GameManagers", where it survives every scene load.
template <class T>
class BaseGameManager : public rf::Component {
public:
    // The one T, built on first use; nullptr (with an error) when no template builds one.
    static T* GetInstance() {
        if (T* existing = s_instance.Get()) return existing;
        const std::string name = rf::TypeName<T>();
        const rf::Template* source = rf::Resources::Current().LoadTemplate(name);
        if (!source) {
            rf::Debug::LogError("[BaseGameManager:GetInstance] template for the game manager " + name + " is not found");
            return nullptr;
        }
        rf::GameObject* holder = FindHolder();
        if (!holder) return nullptr;
        rf::GameObject* copy = rf::Instantiate(*source, &holder->transform());
        T* instance = copy ? copy->GetComponent<T>() : nullptr;
        if (!instance) {
            rf::Debug::LogError("[BaseGameManager:GetInstance] template for the game manager " + name +
                                " is not found (it builds no " + name + ")");
            if (copy) rf::Destroy(copy);
            return nullptr;
        }
        s_instance = instance;
        return instance;
    }

private:
    static rf::GameObject* FindHolder() {
        rf::Engine* engine = rf::Engine::Current();
        if (!engine) return nullptr;
        for (rf::Scene* scene : {&engine->scenes().persistentScene(), &engine->scenes().activeScene()}) {
            for (const auto& go : scene->objects()) {
                if (!go->IsDestroying() && !go->transform().parent() && go->name() == "GameManagers") return go.get();
            }
        }
        rf::GameObject* holder = engine->scenes().activeScene().CreateObject("GameManagers");
        engine->scenes().DontDestroyOnLoad(*holder);
        return holder;
    }

    static inline rf::Ref<T> s_instance;
};
