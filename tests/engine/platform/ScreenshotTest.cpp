#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "content/RenderDemo.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

// Runs the real binary on the RenderDemo scene for 60 frames and checks where the shot
// shows the sky, the ball and the first ring, against the scene's own camera.
class ScreenshotTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("ringfall-shot-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static bool Have(const std::string& tool) {
        return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
    }
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    Rgb At(int x, int yFromBottom) const {
        const int y = h - 1 - yFromBottom;
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
        const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * w + x) * 4;
        return {p[0], p[1], p[2]};
    }

    fs::path dir;
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
};

// Where the scene puts things after 60 frames, from an in-process run of the same scene.
struct Expected {
    glm::vec3 ball, ring, sky;
};

Expected Project(int width, int height) {
    rf::Debug::SetEcho(false);
    rf::Engine engine;
    content::RegisterRenderDemo(engine);
    engine.scenes().LoadSceneImmediate(content::kRenderDemoScene);
    engine.RunFrames(60);
    using L = content::RenderDemoLayout;
    const rf::Camera* cam = rf::Camera::main();
    const rf::GameObject* ball = rf::GameObject::Find("Ball");
    const rf::GameObject* tower = rf::GameObject::Find("Tower");
    // The first ring's platform facing the camera: tower angle 180 degrees, near the rim.
    const glm::vec3 ringPoint =
        tower->transform().TransformPoint({0.0f, L::kThickness * 0.5f, -(L::kOuterRadius - 0.3f)});
    Expected e{cam->WorldToScreenPoint(ball->transform().position(), width, height),
               cam->WorldToScreenPoint(ringPoint, width, height),
               {width * 0.5f, height - 12.0f, 1.0f}};
    rf::Debug::SetEcho(true);
    return e;
}

TEST_P(ScreenshotTest, TheRenderDemoShowsSkyBallAndRingWhereTheSceneHasThem) {
    const std::string mode = GetParam();
    std::string prefix;
    if (mode == "xvfb") {
        if (!Have("xvfb-run") || !Have("Xvfb"))
            GTEST_SKIP() << "xvfb-run or Xvfb is not installed (apt-get install xvfb xauth)";
        prefix = "xvfb-run -a -s '-screen 0 1280x1024x24' ";
    } else {
        prefix = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ";
    }
    const fs::path shot = dir / "shot.png";
    const std::string cmd = prefix + RINGFALL_BINARY + " --scene RenderDemo --frames 60 --data-dir " +
                            (dir / "data").string() + " --screenshot " + shot.string() + " > " +
                            (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string out = Slurp(dir / "out.txt");
    // Skip only where the machine has no GL; shaders that fail to build are a fault.
    for (const char* noGl : {"cannot start SDL video", "cannot create an OpenGL ES 3.0 context", "is not OpenGL ES 3.0"})
        if (out.find(noGl) != std::string::npos)
            GTEST_SKIP() << "no OpenGL ES context in " << mode << " mode here:\n" << out;
    if (mode == "xvfb" && out.find("xvfb-run: error") != std::string::npos)
        GTEST_SKIP() << "Xvfb does not start here:\n" << out;
    ASSERT_EQ(WEXITSTATUS(status), 0) << out;
    ASSERT_TRUE(fs::exists(shot)) << out;

    int n = 0;
    pixels.reset(stbi_load(shot.string().c_str(), &w, &h, &n, 4));
    ASSERT_TRUE(pixels) << "the shot is not a readable PNG";
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);

    const Expected e = Project(w, h);
    const Rgb sky = At(static_cast<int>(e.sky.x), static_cast<int>(e.sky.y));
    EXPECT_GT(sky.b, 200) << "sky " << sky.r << "," << sky.g << "," << sky.b;
    EXPECT_GT(sky.b, sky.r + 40) << "sky " << sky.r << "," << sky.g << "," << sky.b;

    ASSERT_GT(e.ball.z, 0.0f);
    // Just below the ball's centre, clear of its highlight: warm yellow under a thin shield.
    const Rgb ball = At(static_cast<int>(e.ball.x), static_cast<int>(e.ball.y) - 6);
    EXPECT_GT(ball.r, 180) << "ball " << ball.r << "," << ball.g << "," << ball.b;
    EXPECT_GT(ball.r, ball.b + 50) << "ball " << ball.r << "," << ball.g << "," << ball.b;

    const Rgb ring = At(static_cast<int>(e.ring.x), static_cast<int>(e.ring.y));
    EXPECT_GT(ring.g, ring.r + 40) << "ring " << ring.r << "," << ring.g << "," << ring.b;
    EXPECT_GT(ring.b, ring.r + 20) << "ring " << ring.r << "," << ring.g << "," << ring.b;
}

// A video driver without GL (SDL's dummy one) must not crash the runner: it says why, draws
// with the null renderer and reports the screenshot it could not take.
TEST_F(ScreenshotTest, WithoutAGlContextTheRunnerFallsBackToNullRenderingAndSaysSo) {
    const fs::path shot = dir / "shot.png";
    const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy ") + RINGFALL_BINARY +
                            " --scene RenderDemo --frames 5 --data-dir " + (dir / "data").string() + " --screenshot " +
                            shot.string() + " > " + (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string out = Slurp(dir / "out.txt");
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    EXPECT_NE(out.find("falling back to null rendering"), std::string::npos) << out;
    EXPECT_NE(out.find("[Screenshot] no pixels"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(shot));
}

INSTANTIATE_TEST_SUITE_P(Drivers, ScreenshotTest, ::testing::Values("xvfb", "offscreen"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
