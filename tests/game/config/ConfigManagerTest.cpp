/*
 * Drives ConfigManager through its whole chain of sources against a real HTTP server on the
 * loopback address: primary address, fallback address, cached file, shipped file, and at last
 * OnError. The documents carry different config_model_version markers, so a test can tell from the
 * loaded value which source was used. Init starts the work and engine frames carry it on, so the
 * tests run frames until OnInit or OnError has fired. The server answers on its own threads, and
 * what it shares with the test is guarded by a mutex.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "game/config/ConfigManager.h"
#include "game/config/ConfigPaths.h"
#include "game/config/ConfigUtils.h"
#include "game/config/LzfCodec.h"
#include "game/flow/RoutineManager.h"
#include "tests/game/config/ConfigTestSupport.h"
#include "tests/support/LoopbackServer.h"

namespace fs = std::filesystem;

namespace {

// What a download address answers.
enum class Answer { Dat, Status500, Status404, Empty, NotLzf, LzfOfNotJson, Slow };

class ConfigManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rf::Debug::SetEcho(false);
        // The process id and the test name keep test processes that run at the same time out of
        // each other's folders.
        root = fs::path(::testing::TempDir()) / ("ringfall-config-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "assets/config");
        fs::create_directories(root / "assets/Data/Config");
        // Copies, so that tests can delete or overwrite the settings record and the shipped config
        // without touching the real assets.
        fs::copy_file(fs::path(RINGFALL_ASSETS_DIR) / "config/ConfigAdminModel.json",
                      root / "assets/config/ConfigAdminModel.json");
        fs::copy_file(fs::path(RINGFALL_ASSETS_DIR) / "Data/Config/config_1.json",
                      root / "assets/Data/Config/config_1.json");

        rf::EngineOptions options;
        options.seed = 7;
        options.assetsDir = (root / "assets").string();
        options.dataDir = (root / "data").string();
        engine = std::make_unique<rf::Engine>(options);
        engine->scenes().RegisterScene("Test", [](rf::Scene&) {});
        engine->scenes().RegisterScene("Other", [](rf::Scene&) {});
        // The runner that carries the download lives in a scene, so a scene is loaded before any
        // test calls Init.
        engine->scenes().LoadSceneImmediate("Test");
        client = std::make_unique<rf::HttpClient>(*engine);

        // The first group of the pattern tells which address was asked, the second keeps the rest
        // of the path for checking.
        server.server.Get(R"(/(primary|fallback)/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string which = req.matches[1];
            Answer answer;
            {
                // The handler runs on a server thread while the test reads and writes these maps.
                // The lock ends with this block, before the answer is made; otherwise a held Slow
                // answer would keep Hits and Answers waiting.
                std::lock_guard<std::mutex> lock(mutex);
                answer = answers[which];
                hits[which] += 1;
                paths[which] = req.matches[2];
            }
            switch (answer) {
                case Answer::Dat:
                    // 11 marks the primary and 22 the fallback.
                    res.set_content(rf_dat(which == "primary" ? 11 : 22), "application/octet-stream");
                    break;
                case Answer::Status500:
                    res.status = 500;
                    break;
                case Answer::Status404:
                    res.status = 404;
                    break;
                case Answer::Empty:
                    res.set_content("", "application/octet-stream");
                    break;
                case Answer::NotLzf:
                    res.set_content(std::string("\xff\xff\xff\xff garbage", 12), "application/octet-stream");
                    break;
                case Answer::LzfOfNotJson:
                    // This unpacks without trouble, but the JSON inside is cut short, so the
                    // failure comes one step later, in parsing.
                    res.set_content(LzfCodec::Compress("{\"structure\": {\"a\": \"int\"}, \"items\": [trunc"),
                                    "application/octet-stream");
                    break;
                case Answer::Slow:
                    server.Hold();
                    // A marker that no test expects, so a late answer that was wrongly used would
                    // show.
                    res.set_content(rf_dat(99), "application/octet-stream");
                    break;
            }
        });
        server.Start();
        // ConfigManager fills {0} with the bucket and {1} with the config version; the first part
        // of the path is what the handler tells the addresses apart by.
        ConfigUtils::SetUriOverrides(server.Url("/primary/{0}/config/config_{1}.dat"),
                                     server.Url("/fallback/{0}/config/config_{1}.dat"));
        // ConfigManager keeps its state in statics, so what an earlier test loaded has to be
        // dropped.
        ConfigManager::Reset();
        subs.push_back(ConfigManager::OnInit.Add([this] { ++inits; }));
        subs.push_back(ConfigManager::OnError.Add([this](const std::string& m) { errors.push_back(m); }));
    }
    void TearDown() override {
        // The callbacks point into this fixture, so they are removed before anything else is taken
        // down. The client goes before the engine it was built on.
        subs.clear();
        client.reset();  // closes kept-alive connections, so the server stops at once
        server.Stop();
        engine.reset();
        ConfigManager::Reset();
        // The overrides are static too and would leave later tests with the addresses of a stopped
        // server.
        ConfigUtils::SetUriOverrides("", "");
        fs::remove_all(root);
        rf::Debug::SetEcho(true);
    }
    static std::string rf_dat(int marker) { return LzfCodec::Compress(rftest::ConfigDocument(marker)); }
    void Answers(Answer primary, Answer fallback) {
        std::lock_guard<std::mutex> lock(mutex);
        answers["primary"] = primary;
        answers["fallback"] = fallback;
    }
    int Hits(const std::string& which) {
        std::lock_guard<std::mutex> lock(mutex);
        // An address that was never asked reads as 0, because the map adds the missing entry.
        return hits[which];
    }
    // Init, then frames until one of the events fired.
    void InitAndWait(int maxFrames = 600) {
        ConfigManager::Init();
        // The counts run on from earlier calls, so a test that calls this twice has to zero inits
        // and errors first, or the wait ends at once. Reaching maxFrames is not reported here; the
        // caller checks inits or errors itself.
        rftest::RunFramesUntil(
            *engine, [&] { return inits + static_cast<int>(errors.size()) > 0; }, maxFrames);
    }
    fs::path CacheFile() const { return root / "data/ConfigCache/config_1.json"; }
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static void Write(const fs::path& p, const std::string& text) {
        // Opening a file for writing does not create its folders, and the cache folder may not
        // exist yet.
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

    fs::path root;
    std::unique_ptr<rf::Engine> engine;
    std::unique_ptr<rf::HttpClient> client;
    rftest::LoopbackServer server;
    std::mutex mutex;
    std::map<std::string, Answer> answers{{"primary", Answer::Dat}, {"fallback", Answer::Dat}};
    std::map<std::string, int> hits;
    std::map<std::string, std::string> paths;
    std::vector<rf::Subscription> subs;
    int inits = 0;
    std::vector<std::string> errors;
    rf::LogCapture log;
};

TEST_F(ConfigManagerTest, ThePrimaryAddressServesTheConfigAndTheCacheKeepsItsText) {
    InitAndWait();
    ASSERT_EQ(inits, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(ConfigManager::Initialised());
    EXPECT_EQ(ConfigManager::Version(), 1);
    EXPECT_EQ(ConfigManager::GetConfigProperty<int>("config_model_version"), 11);
    EXPECT_TRUE(ConfigManager::GetConfigProperty<bool>("daily_reward"));
    EXPECT_EQ(Hits("fallback"), 0);
    EXPECT_EQ(paths["primary"], "ringfall-live/config/config_1.dat") << "bucket and version fill the pattern";
    // The cache holds the unpacked JSON text, not the compressed bytes that were downloaded.
    EXPECT_EQ(Slurp(CacheFile()), rftest::ConfigDocument(11));
    EXPECT_TRUE(log.Contains("[ConfigManager.LoadRemoteConfig] loading remote config from " +
                             server.Url("/primary/ringfall-live/config/config_1.dat")));
    EXPECT_TRUE(log.Contains("<color=cyan>[ConfigManager:LoadConfig] vsrsion 1</color>"));
}

TEST_F(ConfigManagerTest, EachFailingPrimaryFallsBackToTheFallbackAddress) {
    struct Case {
        Answer primary;
        const char* logged;
    };
    // An empty body and one that cannot be unpacked log the same line, since both leave no text to
    // work on. Broken JSON gets past that point and is refused by the parsing step.
    const Case cases[] = {{Answer::Status500, "[ConfigManager.LoadRemoteConfig] HTTP error 500"},
                          {Answer::Status404, "[ConfigManager.LoadRemoteConfig] HTTP error 404"},
                          {Answer::Empty, "[ConfigManager.LoadRemoteConfig] null or empty remote config data"},
                          {Answer::NotLzf, "[ConfigManager.LoadRemoteConfig] null or empty remote config data"},
                          {Answer::LzfOfNotJson, "[ConfigManager.ProcessConfigData] wrong config data format"}};
    for (const Case& c : cases) {
        // Reset drops the loaded config but leaves the subscriptions from SetUp in place, so inits
        // and errors go on counting.
        ConfigManager::Reset();
        inits = 0;
        errors.clear();
        log.Clear();
        Answers(c.primary, Answer::Dat);
        InitAndWait();
        ASSERT_EQ(inits, 1) << c.logged;
        EXPECT_TRUE(errors.empty());
        // 22 proves that the fallback's document was loaded, where 11 would be the primary's.
        EXPECT_EQ(ConfigManager::GetConfigProperty<int>("config_model_version"), 22) << c.logged;
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        EXPECT_EQ(Slurp(CacheFile()), rftest::ConfigDocument(22));
    }
}

TEST_F(ConfigManagerTest, BothAddressesFailingUseTheCacheRewrittenUnchanged) {
    // Neither address serves 33, so this marker can only come from the cached file.
    const std::string cached = rftest::ConfigDocument(33);
    Write(CacheFile(), cached);
    Answers(Answer::Status500, Answer::Status404);
    InitAndWait();
    ASSERT_EQ(inits, 1);
    EXPECT_EQ(ConfigManager::GetConfigProperty<int>("config_model_version"), 33);
    // A config read from the cache is written back to it, and the text must come through
    // unchanged.
    EXPECT_EQ(Slurp(CacheFile()), cached);
    EXPECT_TRUE(log.Contains("[ConfigManager.LoadRemoteConfig] falling back to local config"));
    EXPECT_TRUE(log.Contains("[ConfigManager.LoadLocalConfig] loading cached config"));
    EXPECT_TRUE(log.Contains("[ConfigManager.CacheConfigData] caching config data"));
    // One request per address: a failure moves on to the next source instead of trying again.
    EXPECT_EQ(Hits("primary"), 1);
    EXPECT_EQ(Hits("fallback"), 1);
}

TEST_F(ConfigManagerTest, FirstLaunchOfflineUsesTheShippedFileAndCopiesItToTheCache) {
    server.Stop();  // nothing listens: both addresses are refused
    InitAndWait();
    ASSERT_EQ(inits, 1);
    // There is no cached file on a first launch, so the shipped file, whose marker is 1, is next
    // in line.
    EXPECT_EQ(ConfigManager::GetConfigProperty<int>("config_model_version"), 1);
    EXPECT_EQ(Slurp(CacheFile()), Slurp(root / "assets/Data/Config/config_1.json"));
    EXPECT_TRUE(log.Contains("[ConfigManager.LoadLocalConfig] loading local config"));
}

TEST_F(ConfigManagerTest, ADamagedCacheGivesWayToTheShippedFile) {
    Write(CacheFile(), rftest::ConfigDocument(33).substr(0, 40));  // truncated JSON
    server.Stop();
    InitAndWait();
    ASSERT_EQ(inits, 1);
    // A damaged cache is not reported through OnError while the shipped file can still take its
    // place.
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ConfigManager::GetConfigProperty<int>("config_model_version"), 1);
    EXPECT_EQ(Slurp(CacheFile()), Slurp(root / "assets/Data/Config/config_1.json")) << "the cache is repaired";
}

TEST_F(ConfigManagerTest, LocalFailuresRaiseOnErrorWithTheirMessage) {
    struct Case {
        const char* shipped;  // nullptr: no shipped file
        const char* message;
    };
    // The last two are valid JSON of the wrong shape: an array instead of an object, and structure
    // and items with their array and object swapped.
    const Case cases[] = {{nullptr, "missing streaming assets config file"},
                          {"", "null or empty streaming assets config data"},
                          {"[1, 2, 3]", "error processing config data"},
                          {R"({"structure": [], "items": {}})", "error processing config data"}};
    server.Stop();
    for (const Case& c : cases) {
        ConfigManager::Reset();
        inits = 0;
        errors.clear();
        // The cache is read before the shipped file, so a copy left there would hide the failure
        // under test.
        fs::remove(CacheFile());
        const fs::path shipped = root / "assets/Data/Config/config_1.json";
        fs::remove(shipped);
        if (c.shipped) Write(shipped, c.shipped);
        InitAndWait();
        EXPECT_EQ(inits, 0) << c.message;
        ASSERT_EQ(errors.size(), 1u) << c.message;
        EXPECT_EQ(errors[0], c.message);
        EXPECT_FALSE(ConfigManager::Initialised());
    }
}

TEST_F(ConfigManagerTest, ASilentPrimaryTimesOutAtThreeSecondsOfFrameTime) {
    Answers(Answer::Slow, Answer::Dat);
    // Measured on the engine's unscaled clock, which moves with the frames, so the speed of the
    // machine does not matter.
    const double asked = engine->clock().unscaledTime;
    ConfigManager::Init();
    const char* timeout = "[ConfigManager.LoadRemoteConfig] Request timeout";
    rftest::RunFramesUntil(*engine, [&] { return log.Contains(timeout); }, 1000);
    // The time-out counts the frames' time from the request, whatever the server does.
    const double waited = engine->clock().unscaledTime - asked;
    // The small margin covers rounding in the summed frame times. The upper bound allows two more
    // frames of 1/60 s, about 3.033 s in all.
    EXPECT_GE(waited, 3.0 - 1e-3);
    EXPECT_LE(waited, 3.0 + 2.0 / 60.0);
    // The wait ended as soon as the time-out was logged, before a request reached the fallback.
    EXPECT_EQ(Hits("fallback"), 0);
    rftest::RunFramesUntil(*engine, [&] { return inits > 0; }, 1000);
    ASSERT_EQ(inits, 1);
    // The fallback's 22, not the 99 of the answer still held by the primary.
    EXPECT_EQ(ConfigManager::GetConfigProperty<int>("config_model_version"), 22);
}

TEST_F(ConfigManagerTest, ASceneChangeCancelsTheDownloadAndItsCallbacksNeverFire) {
    Answers(Answer::Slow, Answer::Slow);
    ConfigManager::Init();
    // Waits until the request has reached the server, so the scene change meets a download in
    // progress.
    rftest::RunFramesUntil(*engine, [&] { return Hits("primary") > 0; });
    // This reference does not keep the runner alive; it turns false once the runner is destroyed,
    // which is checked at the end.
    rf::Ref<RoutineManager> before(RoutineManager::Instance());
    ASSERT_TRUE(before);
    engine->scenes().LoadScene("Other");
    // LoadScene does not switch at once; the change takes place during the following frames.
    engine->RunFrame(1.0f / 60.0f);
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(client->InFlight(), 0u);
    server.Release();
    // 400 frames of 1/60 s are about 6.7 s, well past the 3 s time-out, so a late answer or a
    // time-out still waiting to act would show up here.
    for (int i = 0; i < 400; ++i) engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(inits, 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Hits("fallback"), 0) << "the chain stopped with its runner";
    // With the old runner gone, Instance supplies a new one in the new scene.
    RoutineManager* after = RoutineManager::Instance();
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(before) << "the old runner went with its scene";
    EXPECT_EQ(after->gameObject().name(), "[RoutineManager]");
}

TEST_F(ConfigManagerTest, AMissingSettingsRecordIsReportedNotThrown) {
    fs::remove(root / "assets/config/ConfigAdminModel.json");
    ConfigManager::Init();
    // No frame has run since Init, so this error is raised inside the call itself, before any
    // download.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "missing ConfigAdminModel resource");
    EXPECT_TRUE(log.Contains("missing resource ConfigAdminModel"));
}

}  // namespace
