#pragma once
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace rftest {

// A scene with an event system and a 1080×1920 canvas on a screen of the same size (one
// pixel per unit unless a test changes the screen); the pointer is scripted.
class UIFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SetScreen(1080, 1920);
        Make("EventSystem")->AddComponent<rf::EventSystem>();
        canvasObject = Make("Canvas");
        canvasObject->AddComponent<rf::RectTransform>();
        canvas = canvasObject->AddComponent<rf::Canvas>();
    }
    void SetScreen(int w, int h) { engine->input().SetScreenSize(w, h); }
    rf::ScriptedInputSource& pointer() { return *engine->input().scripted(); }
    rf::EventSystem& events() { return *rf::EventSystem::current(); }
    void Layout() { canvas->UpdateLayout(engine->input().screenWidth(), engine->input().screenHeight()); }

    // A rectangle anchored at its parent's centre, `pos` from it, with an image on it.
    rf::GameObject* Box(const std::string& name, glm::vec2 pos, glm::vec2 size, rf::GameObject* parent = nullptr,
                        bool image = true) {
        rf::GameObject* go = Make(name, &(parent ? parent : canvasObject)->transform());
        go->AddComponent<rf::RectTransform>()->Place({0.5f, 0.5f}, pos, size);
        if (image) go->AddComponent<rf::Image>();
        return go;
    }
    static rf::RectTransform& RT(rf::GameObject* go) { return *go->GetComponent<rf::RectTransform>(); }
    // Screen point of a box's centre after the last layout.
    static glm::vec2 Centre(rf::GameObject* go) { return RT(go).screenRect().center(); }

    rf::GameObject* canvasObject = nullptr;
    rf::Canvas* canvas = nullptr;
};

}  // namespace rftest
