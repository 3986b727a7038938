// The widget gallery scene, headless: its list and pager are built, the popup opens over a
// blocker and closes on a tap outside, and the whole screen draws in one call.
#include <gtest/gtest.h>

#include "content/UIGallery.h"
#include "engine/core/Find.h"
#include "engine/input/Input.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/ui/Blocker.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollPager.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace rf;

// The registered gallery scene is loaded into a real engine and drawn through a null graphics
// device, then inspected by looking up objects by path. SetUp registers and loads the scene, sizes
// the screen, attaches the pipeline and runs two frames, so each test starts with a laid-out,
// drawn page. Object names and counts come from the scene, so a change to the gallery may need one
// here.
class UIGalleryTest : public rftest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterUIGallery(*engine);
        engine->scenes().LoadSceneImmediate(content::kUIGalleryScene);
        engine->input().SetScreenSize(540, 960);
        pipeline.SetViewport(540, 960);
        pipeline.Attach(*engine);
        Frames(2);
    }
    void TearDown() override {
        // The renderer was built on the pipeline, so it goes first. The pipeline then detaches
        // before the base class tears down the engine.
        ui.reset();
        pipeline.Detach();
        EngineFixture::TearDown();
    }
    glm::vec2 CentreOf(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        // EXPECT rather than ASSERT, because gtest's fatal checks need a function that returns
        // void. A missing object fails the test and yields (0, 0) instead of dereferencing null.
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<RectTransform>()->screenRect().center() : glm::vec2(0.0f);
    }
    // Declaration order matters: the pipeline is built from the device and the renderer from the
    // pipeline.
    NullGraphicsDevice device;
    RenderPipeline pipeline{device};
    std::unique_ptr<UIRenderer> ui = std::make_unique<UIRenderer>(pipeline);
};

TEST_F(UIGalleryTest, EveryWidgetIsBuiltAndTheScreenDrawsInOneCall) {
    GameObject* content = GameObject::Find("Canvas/Column/Scroll list and pager/Body/List/Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->transform().childCount(), 50u);
    EXPECT_EQ(FindObjectsOfType<ScrollRect>().size(), 2u);
    ASSERT_NE(FindObjectOfType<ScrollPager>(), nullptr);
    EXPECT_EQ(FindObjectOfType<ScrollPager>()->pageCount, 3);
    EXPECT_EQ(ui->stats().batches, 1);
    // One batch alone would also fit a nearly empty screen; this shows that the single draw holds
    // the whole gallery.
    EXPECT_GT(ui->stats().graphics, 300);
}

TEST_F(UIGalleryTest, ThePageFitsTallPhonesAndTablets) {
    // Width over height runs from about 0.46 (1170×2532) to 0.75 (1536×2048).
    const std::pair<int, int> screens[] = {{540, 960}, {1170, 2532}, {1536, 2048}, {720, 1280}};
    GameObject* column = GameObject::Find("Canvas/Column");
    ASSERT_NE(column, nullptr);
    for (auto [w, h] : screens) {
        // Build lays the canvas out for the given size directly, with no frame or change of input
        // screen size.
        ui->Build(w, h);
        const UIRect screen{{0.0f, 0.0f}, {static_cast<float>(w), static_cast<float>(h)}};
        for (Transform* card : column->transform().children()) {
            const UIRect r = card->gameObject().GetComponent<RectTransform>()->screenRect();
            EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max))
                << card->gameObject().name() << " on " << w << "x" << h;
        }
    }
}

TEST_F(UIGalleryTest, ThePopupOpensOverABlockerThatSwallowsTapsAndClosesIt) {
    GameObject* popup = GameObject::Find("Canvas/Popup");
    EXPECT_EQ(popup, nullptr) << "hidden at start";
    engine->input().scripted()->Tap(CentreOf("Canvas/Column/Buttons, toggles, input/Body/Buttons/POPUP"));
    Frames(3);
    popup = GameObject::Find("Canvas/Popup");
    ASSERT_NE(popup, nullptr);
    // A tap on the page behind (the PLAY button) lands on the blocker and closes the popup.
    int plays = 0;
    Button* play = GameObject::Find("Canvas/Column/Buttons, toggles, input/Body/Buttons/PLAY")->GetComponent<Button>();
    Subscription s = play->onClick.Add([&] { ++plays; });
    engine->input().scripted()->Tap(CentreOf("Canvas/Column/Buttons, toggles, input/Body/Buttons/PLAY"));
    Frames(3);
    // Zero clicks shows that the blocker took the tap, though it was aimed at the centre of PLAY.
    EXPECT_EQ(plays, 0);
    EXPECT_EQ(GameObject::Find("Canvas/Popup"), nullptr);
    // With the popup gone the same tap plays.
    engine->input().scripted()->Tap(CentreOf("Canvas/Column/Buttons, toggles, input/Body/Buttons/PLAY"));
    Frames(3);
    // The same point now reaches the button, so the earlier zero was not just a tap that missed.
    EXPECT_EQ(plays, 1);
}
