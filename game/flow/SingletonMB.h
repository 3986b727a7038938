#pragma once
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Find.h"
#include "engine/core/Ref.h"

// Base of the scene's one-of-a-kind managers and screens: `T::Instance()` finds the one
// T among the loaded scenes' objects (inactive ones included) and keeps it until it dies;
// after a scene reload the next access finds the new one. Nothing is ever created here.
template <class T>
class SingletonMB : public rf::Component {
public:
    // The one T, or nullptr when the loaded scenes hold none. Warns when there are several
    // and keeps the first found.
    static T* Instance() {
        std::lock_guard<std::mutex> guard(_lock);
        if (T* existing = _instance.Get()) return existing;
        const std::vector<T*> all = rf::FindObjectsOfType<T>(true);
        _instance = all.empty() ? nullptr : all.front();
        if (all.size() > 1) {
            rf::Debug::LogWarning("There is more than one manager of this type in this scene : " + rf::TypeName<T>());
        }
        return _instance.Get();
    }
    // Switches the instance's object on or off (nothing when there is none).
    static void SetActive(bool active) {
        if (T* instance = Instance()) instance->gameObject().SetActive(active);
    }
    static bool IsQuitting() { return _isQuitting; }

    // Overridable set-up, called by concrete classes as they need.
    virtual void Init() {}
    // Clears the manager before a scene reload.
    virtual void ResetManager() {}

protected:
    // Clean-up when destroyed: remove event handlers here.
    virtual void OnDestroySpecific() {}

    void OnDestroy() final { OnDestroySpecific(); }
    void OnApplicationQuit() override { _isQuitting = true; }

private:
    static inline rf::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool _isQuitting = false;
};
