#pragma once
#include <boost/describe/class.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// Scene references of the A/B test builds, set by the authors; the ball controller shows
// `bgPicture` at start when it is set.
class ABTestContent : public rf::Component {
public:
    // The instance registered last, or nullptr when none lives.
    static ABTestContent* Instance() { return s_Instance.Get(); }

    // On creation: becomes the single instance.
    void Awake() override { s_Instance = this; }

    rf::Ref<rf::GameObject> bgPicture;
    std::string newUiFont;  // the font resource of the new UI
    rf::Ref<rf::Text> newUiLevelText;

    // Makes the type addressable by the reflection utility.
    static void RegisterReflection();

private:
    static inline rf::Ref<ABTestContent> s_Instance;

    BOOST_DESCRIBE_CLASS(ABTestContent, (), (newUiFont), (), ())
};
