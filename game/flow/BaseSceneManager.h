#pragma once
#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/Ref.h"

// Base of per-scene managers found on first use: no lock and no duplicate warning.
template <class T>
class BaseSceneManager : public rf::Component {
public:
    // The first T of the loaded scenes (kept until it dies), or nullptr.
    static T* Instance() {
        if (!s_instance) s_instance = rf::FindObjectOfType<T>(true);
        return s_instance.Get();
    }

private:
    static inline rf::Ref<T> s_instance;
};
