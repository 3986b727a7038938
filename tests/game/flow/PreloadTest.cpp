/*
 * Runs the start-up sequence on a real engine: the configuration loads first, then the config
 * model whose version it names, then the A/B groups, while Preload picks a scene by cohort and
 * loads it after its loading time. A test fills the scene table, and a cached configuration if it
 * wants one, before Boot, which brings up engine, SDK and start scene in that order. It then steps
 * frames and reads the outcome from the active scene, the tracked events and the log. The
 * configuration classes keep static state, so tests that boot more than once reset it between
 * passes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/config/ABTManager.h"
#include "game/config/ConfigManager.h"
#include "game/config/ConfigModelManager.h"
#include "game/config/ConfigUtils.h"
#include "game/flow/CheckAndStartCorrectScene.h"
#include "game/flow/EventManager.h"
#include "game/flow/Preload.h"
#include "game/flow/RelaunchSceneButton.h"
#include "game/screens/LoadingView.h"
#include "sdk/Gravlin.h"

namespace fs = std::filesystem;

namespace {

// A start-up scene with an authored table on a fresh engine; the remote addresses are
// refused, so the configuration comes from the data folder's cache or the shipped file.
class PreloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        rf::Debug::SetEcho(false);
        // The process id and the test name keep runs side by side out of each other's data folder,
        // and whatever an earlier run left there is removed next.
        root = fs::path(::testing::TempDir()) / ("ringfall-preload-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        ConfigManager::Reset();
        ConfigModelManager::Clear();
        ABTManager::Initialised = false;
        EventManager::events.clear();
        ConfigUtils::SetUriOverrides("http://127.0.0.1:1/{0}/{1}", "http://127.0.0.1:1/fallback/{0}/{1}");
    }
    // The order matters: the SDK takes its store from the engine, and the start scene is loaded
    // last because its components expect the SDK and the registered scenes to be there.
    void Boot(const std::string& cohort, const std::string& assetsDir = RINGFALL_ASSETS_DIR) {
        rf::EngineOptions options;
        options.seed = 3;
        options.assetsDir = assetsDir;
        options.dataDir = (root / "data").string();
        engine = std::make_unique<rf::Engine>(options);
        // Registered first, which gives it build index 0, the scene that the relaunch button
        // loads.
        engine->scenes().RegisterScene("Start", [this](rf::Scene& scene) { BuildStart(scene); });
        // These scenes stay empty, since the tests only look at which one became active.
        for (const char* name : {"Base", "A", "B"}) engine->scenes().RegisterScene(name, [](rf::Scene&) {});
        engine->scenes().RegisterScene("Preload", [](rf::Scene&) {});
        GravlinOptions sdk;
        // The SDK is handed a pointer into the engine's settings, so the SDK is shut down before
        // the engine is released, both in TearDown and in the loops below.
        sdk.store = &engine->settings();
        sdk.forcedCohort = cohort;
        Gravlin::Init(sdk);
        engine->scenes().LoadSceneImmediate("Start");
    }
    void BuildStart(rf::Scene& scene) {
        rf::GameObject* window = scene.CreateObject("LoadingView");
        window->AddComponent<rf::CanvasGroup>();
        view = window->AddComponent<LoadingView>();
        trail = rf::GameObject::Create("Trail", &window->transform());
        view->m_TrailParticles.emplace_back(trail.Get());
        fill = scene.CreateObject("Fill")->AddComponent<LoadingFillImage>();
        preload = scene.CreateObject("Preload")->AddComponent<Preload>();
        preload->m_BaseLoadingData = {0.0f, "Base"};
        // The table is read at this point, while Boot runs, so a test has to fill it beforehand;
        // later changes would not reach Preload.
        preload->m_LoadingScenes = table;
        preload->m_LoadingFillImage = fill;
        preload->m_MainCanvasWindow = view;
    }
    void TearDown() override {
        Gravlin::Shutdown();
        engine.reset();
        ConfigManager::Reset();
        ConfigModelManager::Clear();
        ABTManager::Initialised = false;
        ConfigUtils::SetUriOverrides("", "");
        EventManager::events.clear();
        fs::remove_all(root);
        rf::Debug::SetEcho(true);
    }
    // Call it before Boot, with a name that needs no JSON escaping, because the text is pasted in
    // as it is. The folder lies under the data directory that Boot passes to the engine.
    void CacheConfig(const std::string& activeEvent) {
        fs::create_directories(root / "data/ConfigCache");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine can read it.
        std::ofstream(root / "data/ConfigCache/config_1.json")
            << R"({"structure": {"active_event": "string", "config_model_version": "int"},
                   "items": {"active_event": ")"
            << activeEvent << R"(", "config_model_version": 4}})";
    }
    // Frames until the active scene is `name`; the count run.
    int FramesUntilScene(const std::string& name, int max = 600) {
        // Gives 0 if the scene is already active and max if it never came up. The default of 600
        // frames is 10 s of game time, far above the bounds the callers compare with, so a start
        // that hangs fails those checks instead of looping forever.
        int n = 0;
        while (n < max && engine->scenes().activeScene().name() != name) {
            engine->RunFrame(1.0f / 60.0f);
            ++n;
        }
        return n;
    }
    int Count(const std::string& event) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& e : Gravlin::TrackedEvents()) n += e.name == event;
        return n;
    }

    fs::path root;
    std::vector<LoadingData> table;
    std::unique_ptr<rf::Engine> engine;
    rf::Ref<Preload> preload;
    rf::Ref<LoadingView> view;
    rf::Ref<LoadingFillImage> fill;
    rf::Ref<rf::GameObject> trail;
    // As a member it is constructed before SetUp, so messages logged during Boot are captured too.
    rf::LogCapture log;
};

TEST_F(PreloadTest, TheFirstEntryOfTheCohortLoadsAfterItsLoadingTimeInRealTime) {
    // Two rows match the cohort and the first one wins: A after 1 s. Had a B row been taken, its
    // zero loading time would have changed the scene within the next few frames.
    table = {{{1.0f, "A"}, "CHEST_KEY"}, {{0.0f, "B"}, "CHEST_KEY"}, {{0.0f, "B"}, "GAME_LOADING"}};
    Boot("CHEST_KEY");
    EXPECT_TRUE(log.Contains("<color=cyan>[AppManager:Init] message</color>"));
    EXPECT_TRUE(log.Contains("<color=cyan>[AppManager:InitializeConfig] message</color>"));
    rf::Time::SetTimeScale(0.0f);  // a paused game clock does not hold the start-up
    // 30 frames of 1/60 s are 0.5 s, half of the 1 s loading time, so the bar should stand near
    // 0.5. About 30 more frames remain, and the limit of 40 leaves some slack.
    for (int i = 0; i < 30; ++i) engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Count("config_init"), 1);
    EXPECT_TRUE(log.Contains("<color=cyan>[AppManager:OnConfigManagerInit] message</color>"));
    EXPECT_EQ(engine->scenes().activeScene().name(), "Start");
    ASSERT_TRUE(fill);
    EXPECT_GT(fill->fillAmount, 0.3f);
    EXPECT_LT(fill->fillAmount, 0.7f);
    EXPECT_LE(FramesUntilScene("A"), 40);
    EXPECT_EQ(engine->scenes().activeScene().name(), "A");
    // The time scale is set through a static call, so it is put back to normal at the end.
    rf::Time::SetTimeScale(1.0f);
}

TEST_F(PreloadTest, ACohortWithoutEntryLoadsTheBaseSceneAtOnceAndAZeroTimeOnTheNextUpdate) {
    struct Case {
        const char* cohort;
        const char* scene;
        int maxFrames;
    };
    // The table has a row for GAME_LOADING only, so GAME_NORMAL falls back to the base entry,
    // which has no loading time either.
    const Case cases[] = {{"GAME_NORMAL", "Base", 6}, {"GAME_LOADING", "B", 6}};
    for (const Case& c : cases) {
        // Without the reset the second pass would find the configuration ready and skip the load,
        // as a second start-up does.
        ConfigManager::Reset();
        table = {{{0.0f, "B"}, "GAME_LOADING"}};
        Boot(c.cohort);
        EXPECT_LE(FramesUntilScene(c.scene), c.maxFrames) << c.cohort;
        EXPECT_EQ(engine->scenes().activeScene().name(), c.scene) << c.cohort;
        Gravlin::Shutdown();
        engine.reset();
    }
}

TEST_F(PreloadTest, OnlyTheNewUiCohortSeesTheLoadingScreen) {
    for (const char* cohort : {"GAME_NEW_UI", "GAME_NORMAL"}) {
        ConfigManager::Reset();
        // The row matches the cohort of the pass, and its 1 s outlasts the ten frames (about 0.17
        // s), so the start scene and its view still exist when they are checked.
        table = {{{1.0f, "A"}, cohort}};
        Boot(cohort);
        for (int i = 0; i < 10; ++i) engine->RunFrame(1.0f / 60.0f);
        const bool shown = std::string(cohort) == "GAME_NEW_UI";
        ASSERT_TRUE(view);
        EXPECT_EQ(view->IsVisible(), shown) << cohort;
        EXPECT_EQ(trail->activeSelf(), shown) << cohort;
        Gravlin::Shutdown();
        engine.reset();
    }
}

TEST_F(PreloadTest, AnActiveEventIsRegisteredUnlessBlank) {
    // A name made only of spaces counts as blank, just like an empty one.
    const std::pair<const char*, bool> cases[] = {{"halloween", true}, {"   ", false}, {"", false}};
    for (const auto& [name, registered] : cases) {
        ConfigManager::Reset();
        EventManager::events.clear();
        // The same file is overwritten on each pass and has to be in place before Boot.
        CacheConfig(name);
        Boot("GAME_NORMAL");
        FramesUntilScene("Base");
        // Version 4 is what CacheConfig writes, so this shows that the event name came from there
        // too. Otherwise the blank cases could pass without having been tested.
        EXPECT_EQ(ConfigManager::GetConfigProperty<int>("config_model_version"), 4) << "the cache was read";
        EXPECT_EQ(EventManager::events.size(), registered ? 1u : 0u) << '"' << name << '"';
        if (registered) {
            EXPECT_TRUE(EventManager::HasEvent(name));
        }
        Gravlin::Shutdown();
        engine.reset();
    }
}

TEST_F(PreloadTest, TheConfigModelFollowsTheConfigAndItsGroupsAreApplied) {
    Boot("GAME_NORMAL");
    EXPECT_LE(FramesUntilScene("Base"), 10);
    std::vector<std::string> names;
    for (const auto& e : Gravlin::TrackedEvents()) names.push_back(e.name);
    // The whole list is compared: the model event must follow the configuration event, and nothing
    // else may be tracked on the way to the base scene.
    EXPECT_EQ(names, (std::vector<std::string>{"config_init", "config_model_init"}));
    EXPECT_TRUE(ConfigModelManager::Initialised);
    EXPECT_EQ(ConfigModelManager::Version, ConfigManager::GetConfigProperty<int>("config_model_version"));
    EXPECT_TRUE(log.Contains("[AppManager.OnConfigModelManagerInit]"));
    EXPECT_TRUE(ABTManager::Initialised) << "the A/B groups ran on the loaded model";
}

TEST_F(PreloadTest, AConfigModelErrorIsTrackedAndTheStartGoesOnWithoutGroups) {
    CacheConfig("");  // names model version 4, which is neither cached nor shipped
    Boot("GAME_NORMAL");
    EXPECT_LE(FramesUntilScene("Base"), 10);
    ASSERT_EQ(Count("config_model_error"), 1);
    EXPECT_EQ(Count("config_model_init"), 0);
    EXPECT_EQ(log.Count("[AppManager.OnConfigModelManagerError] ", rf::LogLevel::Error), 1);
    // The groups are applied from a loaded model only, so after an error they stay uninitialised
    // while the scene change still takes place.
    EXPECT_FALSE(ABTManager::Initialised);
}

TEST_F(PreloadTest, AConfigErrorIsTrackedAndTheStartGoesOn) {
    // This assets folder gets the admin model and nothing else, which leaves the configuration
    // itself without any source.
    const fs::path assets = root / "assets";
    fs::create_directories(assets / "config");
    fs::copy_file(fs::path(RINGFALL_ASSETS_DIR) / "config/ConfigAdminModel.json",
                  assets / "config/ConfigAdminModel.json");
    Boot("GAME_NORMAL", assets.string());  // no shipped configuration, no cache
    EXPECT_LE(FramesUntilScene("Base"), 10);
    // Asserting exactly one such event guarantees that the loop below finds it and that the
    // pointer is set before it is used.
    ASSERT_EQ(Count("config_error"), 1);
    const TrackedEvent* error = nullptr;
    for (const auto& e : Gravlin::TrackedEvents())
        if (e.name == "config_error") error = &e;
    ASSERT_NE(error->params.Find("error"), nullptr);
    EXPECT_EQ(error->params.ToJson()["error"], "missing streaming assets config file");
    EXPECT_EQ(log.Count("[AppManager:OnConfigManagerError] missing streaming assets config file", rf::LogLevel::Error),
              1);
    EXPECT_EQ(Count("config_init"), 0);
}

TEST_F(PreloadTest, ASecondStartUpFindsTheConfigReadyAndDownloadsNothing) {
    Boot("GAME_NORMAL");
    FramesUntilScene("Base");
    ASSERT_EQ(Count("config_init"), 1);
    // Drops the messages of the first start-up, so the checks below speak for the second one
    // alone.
    log.Clear();
    engine->scenes().LoadScene("Start");
    // LoadScene takes effect with a frame. Without this one, FramesUntilScene would still see the
    // old Base scene and return 0 at once.
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_LE(FramesUntilScene("Base"), 5);
    EXPECT_EQ(Count("config_init"), 1);
    EXPECT_FALSE(log.Contains("[ConfigManager:Init]"));
    EXPECT_TRUE(log.Contains("[AppManager:Init]"));
}

TEST_F(PreloadTest, TheGuardSendsAGameSceneWithoutTheSdkBackAndTheButtonRelaunches) {
    Boot("GAME_NORMAL");
    FramesUntilScene("Base");
    engine->scenes().RegisterScene("Guarded", [](rf::Scene& scene) {
        rf::GameObject* go = scene.CreateObject("Managers");
        go->AddComponent<CheckAndStartCorrectScene>();
        go->AddComponent<RelaunchSceneButton>();
    });
    engine->scenes().LoadSceneImmediate("Guarded");
    engine->RunFrame(1.0f / 60.0f);
    // With the SDK running the guard leaves the scene alone; once it is shut down below, the same
    // scene is sent to Preload within one frame.
    EXPECT_EQ(engine->scenes().activeScene().name(), "Guarded") << "the SDK is up";

    log.Clear();
    // The builder creates a single object, so the front one carries the button.
    engine->scenes().activeScene().objects().front()->GetComponent<RelaunchSceneButton>()->RelaunchScene();
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("[SceneManager:LoadScene] Start")) << "build index 0";
    EXPECT_TRUE(log.Contains("[AppManager:Init]"));

    Gravlin::Shutdown();
    engine->scenes().LoadSceneImmediate("Guarded");
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(engine->scenes().activeScene().name(), "Preload");
}

}  // namespace
