/*
 * Runs the config model loader end to end against a loopback HTTP server and a temporary folder,
 * and checks which of three sources, download, cache or shipped file, ends up in the model. The
 * fixture builds the asset tree, the engine and the server for each test. Every launch then picks
 * the server's answer, clears the manager and runs engine frames until an init or error callback
 * arrives. The level of the marker piece tells the sources apart: 1 is shipped, 2 is downloaded
 * and 5 is a cache file planted by hand. Settings and files outlive a launch within a test, so
 * later launches can find what earlier ones stored.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Settings.h"
#include "game/config/CMGamePieces.h"
#include "game/config/ConfigModelManager.h"
#include "game/config/ConfigPaths.h"
#include "game/config/LzfCodec.h"
#include "tests/game/config/ConfigModelTestSupport.h"
#include "tests/support/LoopbackServer.h"

namespace fs = std::filesystem;

namespace {

// What the model address answers.
enum class Answer { Dat, Status500, NotLzf, LzfOfNotJson, ShippedDat };

// A model whose piece "marker" has the level given, so a test sees which source was used.
std::string MarkedModel(int marker) {
    return rftest::Model(rftest::Sheet("GamePieces", R"([{"id":"marker","level":)" + std::to_string(marker) + "}]"));
}

// Binary mode keeps the bytes as they are for exact comparison with the model text. A file that is
// missing yields an empty string, not an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ConfigModelLoading : public ::testing::Test {
protected:
    // The asset files are written before the engine is made, because its options point at them,
    // and the route is registered before the server starts.
    void SetUp() override {
        rf::Debug::SetEcho(false);
        root = folder.Path();
        fs::create_directories(root / "assets/Data/ConfigModel");
        fs::create_directories(root / "assets/config");
        fs::copy_file(fs::path(RINGFALL_ASSETS_DIR) / "config/ConfigAdminModel.json",
                      root / "assets/config/ConfigAdminModel.json");
        // The shipped model in the compressed form the cloud holds, made here from the plain file.
        shippedPlain = ReadAll(fs::path(RINGFALL_ASSETS_DIR) / "Data/ConfigModel/config_model_1.json");
        shippedDat = LzfCodec::Compress(shippedPlain);
        WriteShipped(MarkedModel(1));
        rf::EngineOptions options;
        options.seed = 7;
        options.assetsDir = (root / "assets").string();
        options.dataDir = (root / "data").string();
        engine = std::make_unique<rf::Engine>(options);
        engine->scenes().RegisterScene("Test", [](rf::Scene&) {});
        engine->scenes().LoadSceneImmediate("Test");
        client = std::make_unique<rf::HttpClient>(*engine);
        // The handler runs on a thread of the HTTP server, so it takes the mutex before touching
        // the fixture. The hit is counted before the answer is chosen, so a 500 counts as well.
        server.server.Get(R"(/model/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            ++hits;
            path = req.matches[1];
            switch (answer) {
                case Answer::Dat:
                    res.set_content(LzfCodec::Compress(MarkedModel(2)), "application/octet-stream");
                    break;
                case Answer::Status500:
                    res.status = 500;
                    break;
                case Answer::NotLzf:
                    // The explicit length takes four 0xff bytes and the eight characters of "
                    // garbage", 12 in all.
                    res.set_content(std::string("\xff\xff\xff\xff garbage", 12), "application/octet-stream");
                    break;
                case Answer::LzfOfNotJson:
                    // This body decompresses properly but holds cut-off JSON, so the failure moves
                    // from the decompression step to the parse step.
                    res.set_content(LzfCodec::Compress("[{\"name\": trunc"), "application/octet-stream");
                    break;
                case Answer::ShippedDat:
                    res.set_content(shippedDat, "application/octet-stream");
                    break;
            }
        });
        server.Start();
        subs.push_back(ConfigModelManager::OnInit.Add([this] { ++inits; }));
        subs.push_back(ConfigModelManager::OnError.Add([this](const std::string& m) { errors.push_back(m); }));
    }
    // Callbacks that capture the fixture go first, then the client, which was built on the engine,
    // and the engine goes last.
    void TearDown() override {
        subs.clear();
        client.reset();
        server.Stop();
        engine.reset();
        rf::Debug::SetEcho(true);
    }
    void WriteShipped(const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete on
        // return. The name carries version 3, the default of Launch.
        std::ofstream(root / "assets/Data/ConfigModel/config_model_3.json", std::ios::binary | std::ios::trunc) << text;
    }
    // A launch: the model loader starts afresh (the settings store and files stay) and runs
    // until it reports.
    void Launch(Answer serverAnswer, int version = 3) {
        {
            // The lock ends with this block. If it were held while the frames run, the handler
            // would block on the same mutex and the launch would never get its answer.
            std::lock_guard<std::mutex> lock(mutex);
            answer = serverAnswer;
        }
        // Counters are reset before Init, because a count left from the previous launch would end
        // the wait below at once.
        ConfigModelManager::Clear();
        inits = 0;
        errors.clear();
        ConfigModelManager::Init(server.Url("/model/"), version);
        rftest::RunFramesUntil(*engine, [&] { return inits + static_cast<int>(errors.size()) > 0; });
    }
    int Marker() const {
        // A missing record gives -1, a level that no test writes.
        auto m = ConfigModelManager::GetConfigModelObject<CMGamePieces>("marker");
        return m ? m->Level() : -1;
    }
    int Hits() {
        std::lock_guard<std::mutex> lock(mutex);
        return hits;
    }
    fs::path CachedFile() const { return root / "data/ConfigCache/config_model_3.json"; }

    rftest::ConfigModelScope scope;
    rftest::ConfigTempFolder folder;
    fs::path root;
    std::unique_ptr<rf::Engine> engine;
    std::unique_ptr<rf::HttpClient> client;
    rftest::LoopbackServer server;
    // Taken by the handler, which reads answer and writes hits and path, and by Launch and Hits on
    // the test's side.
    std::mutex mutex;
    Answer answer = Answer::Dat;
    int hits = 0;
    std::string path;
    std::string shippedPlain, shippedDat;
    int inits = 0;
    std::vector<std::string> errors;
    std::vector<rf::Subscription> subs;
};

// No version is stored yet, so the loader compares 3 with 0 and goes to the network. The request
// is for the compressed .dat, while the cache receives the decompressed text.
TEST_F(ConfigModelLoading, FirstLaunchDownloadsTheVersionAndCachesIt) {
    Launch(Answer::Dat);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(path, "config_model_3.dat");
    EXPECT_EQ(Marker(), 2);
    EXPECT_TRUE(ConfigModelManager::IsRemote);
    EXPECT_TRUE(ConfigModelManager::Initialised);
    EXPECT_EQ(rf::Settings::GetInt("zandor:config:model:version"), 3);
    EXPECT_EQ(ReadAll(CachedFile()), MarkedModel(2));
    EXPECT_TRUE(fs::is_directory(root / "data/ConfigModelCache"));
    EXPECT_TRUE(scope.log.Contains(
        "[ConfigModelManager.LoadConfigModel] version 3 is different to current one 0, loading remotely"));
}

// The second launch meets a server that would answer 500, and the hit count staying at 1 shows
// that it was not asked at all.
TEST_F(ConfigModelLoading, AVersionIsDownloadedOnceThenReadFromTheCacheOffline) {
    Launch(Answer::Dat);
    Launch(Answer::Status500);
    EXPECT_EQ(Hits(), 1);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(Marker(), 2);
    EXPECT_FALSE(ConfigModelManager::IsRemote);
    EXPECT_TRUE(scope.log.Contains("version 3 is equal to current one 3, loading locally"));
    EXPECT_TRUE(scope.log.Contains("[ConfigModelManager.LoadLocalConfigModel] loading cached config model"));
    Launch(Answer::Dat, 4);  // a new version is downloaded again
    EXPECT_EQ(Hits(), 2);
}

TEST_F(ConfigModelLoading, NetworkFailureFallsBackToTheCacheThenTheShippedFile) {
    Launch(Answer::Status500);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(Marker(), 1);  // shipped
    EXPECT_TRUE(scope.log.Contains("[ConfigModelManager.LoadRemoteConfigModel] falling back to local config model"));
    EXPECT_TRUE(scope.log.Contains("[ConfigModelManager.LoadLocalConfigModel] loading local config model"));
    EXPECT_EQ(ReadAll(CachedFile()), MarkedModel(1));

    // Level 5 exists only in this planted cache file, so it cannot be mistaken for the shipped
    // level 1 that the first launch cached.
    std::ofstream(CachedFile(), std::ios::binary | std::ios::trunc) << MarkedModel(5);
    rf::Settings::SetInt("zandor:config:model:version", 2);  // so the next launch tries the network
    Launch(Answer::Status500);
    EXPECT_EQ(Marker(), 5);  // the cache comes before the shipped copy
    EXPECT_EQ(Hits(), 2);
}

TEST_F(ConfigModelLoading, BodiesThatDoNotDecompressOrParseFallBackAndNeverReachTheCache) {
    for (Answer bad : {Answer::NotLzf, Answer::LzfOfNotJson}) {
        // Both the cache file and the stored version go before each round. Otherwise the second
        // bad body could be hidden by what the first round's fallback left behind.
        fs::remove(CachedFile());
        rf::Settings::DeleteKey("zandor:config:model:version");
        scope.log.Clear();
        Launch(bad);
        EXPECT_EQ(inits, 1);
        EXPECT_EQ(Marker(), 1);
        EXPECT_EQ(ReadAll(CachedFile()), MarkedModel(1));
        EXPECT_TRUE(scope.log.Contains("falling back to local config model"));
    }
    // The log is cleared at the start of each round, so this looks only at the last one, where the
    // body decompressed but did not parse.
    EXPECT_TRUE(scope.log.Contains("unusable remote config model"));
}

TEST_F(ConfigModelLoading, MissingOrEmptyLocalFilesReportTheirError) {
    fs::remove(root / "assets/Data/ConfigModel/config_model_3.json");
    Launch(Answer::Status500);
    EXPECT_EQ(errors, std::vector<std::string>{"missing streaming assets config model file"});
    EXPECT_EQ(rf::Settings::GetInt("zandor:config:model:version"), 0);  // the next launch tries again
    EXPECT_TRUE(
        scope.log.Contains("[ConfigModelManager.LoadLocalConfigModel] missing streaming assets config model file"));

    // The failed launch cached nothing, so this one reaches the shipped file again. An empty file
    // has a different error from a missing one, and "[7]" below is valid JSON whose element is not
    // a sheet.
    WriteShipped("");
    Launch(Answer::Status500);
    EXPECT_EQ(errors, std::vector<std::string>{"null or empty streaming assets config model data"});

    WriteShipped("[7]");
    Launch(Answer::Status500);
    EXPECT_EQ(errors, std::vector<std::string>{"error processing config model data"});
    EXPECT_FALSE(ConfigModelManager::Initialised);
}

TEST_F(ConfigModelLoading, TheShippedModelDownloadsInItsCompressedForm) {
    Launch(Answer::ShippedDat);
    ASSERT_EQ(inits, 1);
    EXPECT_TRUE(ConfigModelManager::IsRemote);
    // Equality with the original text shows that compressing, downloading and decompressing lose
    // no byte.
    EXPECT_EQ(ReadAll(CachedFile()), shippedPlain);
    for (const auto& type : ConfigModelTypeRegistry::All()) {
        if (type.reflected->module != ReflectionRegistry::GameModule) continue;  // a test's own record type
        EXPECT_TRUE(ConfigModelManager::GetConfigModel(type.fullName)) << type.name;
    }
    EXPECT_GT(shippedPlain.size(), 2 * shippedDat.size());  // so decompression had to grow its buffer
}

}  // namespace
