// Ringfall's runner: sets up the engine, the SDK stand-in and the game's scenes, then
// plays frames and writes the run's report.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/ringfall/RunnerOptions.h"
// Autoplay and the report's level log.
#include "apps/ringfall/Autoplay.h"
#include "content/GameScene.h"
#include "content/PreloadScene.h"
// Window, renderer and screenshots.
#include "content/RenderDemo.h"
// UI: the widget gallery scene and the UI's drawing pass.
#include "content/UIGallery.h"
#include "engine/ui/UIRenderer.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/Screenshot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/SqliteSettingsStore.h"
#include "game/config/ConfigManager.h"
#include "game/config/ConfigUtils.h"
#include "engine/ui/Button.h"
#include "game/flow/FSMManager.h"
#include "game/flow/GameManager.h"
#include "game/screens/MainMenuView.h"
#include "game/tower/Base.h"  // the report's "tower" key
#include "game/tower/mc.h"    // the report's "levels" key
#include "sdk/Gravlin.h"

namespace fs = std::filesystem;

namespace {

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/ringfall";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/ringfall";
    return "ringfall-data";
}

std::string DefaultAssetsDir(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::path(argv0);
    for (const fs::path& candidate : {exe.parent_path() / "assets", exe.parent_path() / "../../assets", fs::path("assets")}) {
        if (fs::exists(candidate / "scenes", ec)) return candidate.lexically_normal().string();
    }
    return "assets";
}

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

nlohmann::ordered_json Report(rf::Engine& engine, double wallSeconds) {
    nlohmann::ordered_json r;
    r["frames"] = engine.clock().frameCount;
    r["scene"] = engine.scenes().activeScene().name();
    FSMManager* fsm = FSMManager::Instance();
    r["phase"] = fsm ? GamePhaseName(fsm->CurrentPhase) : "NONE";
    r["cohort"] = Gravlin::GetPlayerCohort();
    r["config"] = {{"initialised", ConfigManager::Initialised()}, {"version", ConfigManager::Version()}};
    auto events = nlohmann::ordered_json::array();
    for (const TrackedEvent& e : Gravlin::TrackedEvents()) {
        events.push_back({{"name", e.name}, {"params", e.params.ToJson()}});
    }
    r["analytics"] = events;
    // The tower built for the level.
    if (Base* base = Base::Instance()) {
        const auto& pools = base->poolCounts();
        r["tower"] = {{"levelIndex", Base::currentLevel},
                      {"kind", base->levelKind()},
                      {"layers", base->platforms.size() > 0 ? base->platforms.size() - 1 : 0},
                      {"pools", {{"begin", pools[0]}, {"easy", pools[1]}, {"mid", pools[2]}, {"hard", pools[3]}}}};
    }
    r["timings"] = {{"wallSeconds", wallSeconds}, {"simulatedSeconds", engine.clock().unscaledTime}};
    return r;
}

// The headless demo: what a player would do in the first minute, driven by the script.
void RunDemoStep(rf::Engine& engine) {
    const uint64_t frame = engine.clock().frameCount;
    if (frame == 90) {
        if (MainMenuView* menu = MainMenuView::Instance(); menu && menu->m_PlayButton) {
            rf::Debug::Log("[Demo] pressing Play");
            menu->m_PlayButton->Click();
        }
    } else if (frame == 300) {
        if (GameManager* gm = GameManager::Instance()) {
            rf::Debug::Log("[Demo] restarting the level");
            gm->RestartGame();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto parsed = ParseRunnerOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::fprintf(stderr, "ringfall: %s\n%s", error.c_str(), RunnerUsage());
        return 2;
    }
    RunnerOptions opts = *parsed;
    if (opts.help) {
        std::fputs(RunnerUsage(), stdout);
        return 0;
    }
    rf::Debug::SetEcho(!opts.quiet);

    bool demo = false;
    if (!opts.headless && !opts.frames && !HasDisplay() && !std::getenv("SDL_VIDEODRIVER")) {
        // Nobody could see or close an offscreen window: draw a bounded run instead.
        std::fprintf(stderr, "ringfall: no display found; drawing 600 frames offscreen (--frames N to choose)\n");
        opts.frames = 600;
    }

    rf::EngineOptions engineOptions;
    engineOptions.seed = opts.seed;
    engineOptions.dataDir = opts.dataDir.empty() ? DefaultDataDir() : opts.dataDir;
    engineOptions.assetsDir = opts.assetsDir.empty() ? DefaultAssetsDir(argv[0]) : opts.assetsDir;
    std::error_code ec;
    fs::create_directories(engineOptions.dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "ringfall: cannot create the data folder %s: %s\n", engineOptions.dataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    rf::Engine engine(engineOptions);
    engine.SetSettings(std::make_unique<rf::SqliteSettingsStore>(
        engineOptions.dataDir, [](const std::string& line) { rf::Debug::LogWarning(line); }));

    GravlinOptions sdk;
    sdk.store = &engine.settings();
    sdk.dataDir = engineOptions.dataDir;
    sdk.forcedCohort = opts.cohort;
    sdk.seed = opts.seed;
    Gravlin::Init(sdk);
    engine.AddHook(rf::FramePhase::AfterRoutines, [](float dt) { Gravlin::Update(dt); });

    // Downloads; their time-outs count wall time, since headless frames outrun the clock.
    rf::HttpClient http(engine);
    http.SetClock([] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    });
    // RINGFALL_NETWORK=loopback keeps a run on this machine (the test suite sets it).
    if (const char* net = std::getenv("RINGFALL_NETWORK"); net && std::string(net) == "loopback") {
        http.SetLoopbackOnly(true);
    }
    ConfigUtils::SetUriOverrides(opts.configUri, opts.configFallbackUri);

    content::RegisterGame(engine);
    content::RegisterRenderDemo(engine);
    content::RegisterUIGallery(engine);  // UI
    if (opts.level) engine.settings().SetInt("currentLevel", *opts.level - 1);
    const std::string scene = opts.scene.empty() ? content::kPreloadScene : opts.scene;
    if (!engine.scenes().LoadSceneImmediate(scene)) {
        std::fprintf(stderr, "ringfall: there is no scene named \"%s\"\n", scene.c_str());
        Gravlin::Shutdown();
        return 2;
    }

    // Window and renderer: the SDL window with GL ES, or the null device (--headless, or
    // when no GL context can be made, which the window logs).
    std::unique_ptr<rf::SdlWindow> window;
    if (!opts.headless) {
        window = rf::SdlWindow::Create(rf::WindowOptions{});
        if (!window) {
            std::fprintf(stderr, "ringfall: no window could be opened; running the headless demo instead\n");
            demo = true;
            if (!opts.frames) opts.frames = 600;
        }
    }
    // A counted run without --headless plays the scripted demo in the window, as it did
    // before there was one (repeatable runs and pictures of the game scene).
    if (window && opts.frames) demo = true;
    if (opts.autoplay) demo = false;  // the bot plays instead of the script
    if (window && !opts.autoplay) {
        auto input = std::make_unique<rf::SdlInputSource>();
        window->SetInputSource(input.get());
        engine.input().SetSource(std::move(input));
    }
    // Sound plays in interactive window runs; counted runs (tests, pictures) and headless
    // ones mix into the silent device, which keeps the same timing.
    rf::AudioSystem::Open(window && !opts.frames ? rf::AudioBackend::Device : rf::AudioBackend::Null);
    rf::NullGraphicsDevice nullDevice;
    rf::RenderPipeline pipeline(window ? window->device() : nullDevice);
    pipeline.Attach(engine);
    rf::UIRenderer uiRenderer(pipeline);  // UI: canvases draw over the scene
    bool shotFailed = false;
    auto screenshot = [&] {
        if (opts.screenshotPath.empty()) return;
        shotFailed = !rf::Screenshot::Capture(pipeline.device(), opts.screenshotPath);
    };

    AutoplaySession autoplay(engine, opts);

    const auto wallStart = std::chrono::steady_clock::now();
    constexpr float kFrame = 1.0f / 60.0f;
    int frames = 0;
    if (window) {
        rf::LoopOptions loop;
        loop.frames = opts.frames.value_or(-1);
        // A counted run is a scripted one: fixed frames, so its pictures repeat exactly.
        if (opts.frames) loop.fixedDelta = kFrame;
        frames = rf::GameLoop(engine, *window, pipeline).Run(
            loop, [&] { if (demo) RunDemoStep(engine); }, screenshot);
    } else {
        frames = AutoplaySession::FrameBudget(opts);
        for (int i = 0; i < frames && !engine.IsQuitRequested(); ++i) {
            if (demo) RunDemoStep(engine);
            // While downloads run, a frame lasts at most its real 1/60 s, so the network keeps pace.
            http.WaitForActivity(16);
            engine.RunFrame(kFrame);
        }
        screenshot();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    auto report = Report(engine, wall);
    autoplay.AddToReport(report);
    report["render"] = {{"backend", window ? "gl" : "null"},
                        {"width", pipeline.width()},
                        {"height", pipeline.height()},
                        {"drawCalls", pipeline.stats().drawCalls}};
    if (!opts.reportPath.empty()) {
        std::ofstream out(opts.reportPath);
        if (!out) {
            std::fprintf(stderr, "ringfall: cannot write the report %s\n", opts.reportPath.c_str());
            Gravlin::Shutdown();
            return 1;
        }
        out << report.dump(2) << "\n";
    }
    if (demo) {
        std::printf("ringfall demo: %d frames, phase %s, %zu analytics events, %.2f s\n", frames,
                    report["phase"].get<std::string>().c_str(), report["analytics"].size(), wall);
    }
    engine.Quit();
    Gravlin::Shutdown();
    return shotFailed ? 1 : 0;
}
