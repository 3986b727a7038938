/*
 * Starts the game binary as a separate process and judges it by its exit code, its printed output,
 * its JSON report and the files it leaves in the data folder. FirstEvent picks single analytics
 * events out of the report for both fixtures. RunnerConfigTest adds a loopback server for the
 * configuration download: Serve has to run before Uri, because the port is known only once bound.
 * RunStartUp reuses one data folder within a test, so a second call starts with the cache the
 * first one left.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/config/LzfCodec.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/RunnerFixture.h"

namespace fs = std::filesystem;

namespace {

// Runs the real binary the way a user or CI would.
class RunnerTest : public rftest::RunnerFixture {
protected:
    // The first analytics event of the name in a report, or null.
    static nlohmann::json FirstEvent(const nlohmann::json& report, const std::string& name) {
        for (const auto& e : report["analytics"])
            if (e["name"] == name) return e;
        // Callers index the result directly: a key looked up in this non-const null yields null
        // again, so a missing event shows up as a failed comparison and not as an exception.
        return nullptr;
    }
};

TEST_F(RunnerTest, AFreshHeadlessRunReportsTheMenuAndItsSessionStart) {
    const fs::path data = dir / "data";
    const fs::path report = dir / "r.json";
    ASSERT_EQ(Run("--headless --frames 120 --data-dir " + data.string() + " --report " + report.string()), 0)
        << Slurp(dir / "out.txt");
    const auto r = nlohmann::json::parse(Slurp(report));
    EXPECT_EQ(r["frames"], 120);
    EXPECT_EQ(r["phase"], "MAIN_MENU");
    ASSERT_GE(r["analytics"].size(), 2u);
    EXPECT_EQ(r["analytics"][0]["name"], "config_init") << "the start-up scene runs first";
    EXPECT_EQ(FirstEvent(r, "SessionStart")["params"]["LevelNumber"], 1);

    std::ifstream lines(data / "analytics.jsonl");
    std::string line;
    size_t i = 0;
    while (std::getline(lines, line)) {
        const auto e = nlohmann::json::parse(line);
        // Guards the indexing below when the file holds more lines than the report has events;
        // this must be an ASSERT, as the loop would otherwise read past the end.
        ASSERT_LT(i, r["analytics"].size());
        EXPECT_EQ(e["name"], r["analytics"][i]["name"]);
        EXPECT_EQ(e["params"], r["analytics"][i]["params"]);
        ++i;
    }
    // Catches the opposite case: three reported events but two lines leave i at 2.
    EXPECT_EQ(i, r["analytics"].size());
}

TEST_F(RunnerTest, TheLevelFlagAndTheCohortReachTheGame) {
    const fs::path report = dir / "r.json";
    ASSERT_EQ(Run("--headless --frames 30 --level 7 --cohort CHEST_KEY --data-dir " + (dir / "d").string() +
                  " --report " + report.string()),
              0);
    const auto r = nlohmann::json::parse(Slurp(report));
    EXPECT_EQ(r["cohort"], "CHEST_KEY");
    EXPECT_EQ(FirstEvent(r, "SessionStart")["params"]["LevelNumber"], 7);
}

TEST_F(RunnerTest, TheSameSeedGivesTheSameRun) {
    auto run = [&](const std::string& name) {
        const fs::path report = dir / (name + ".json");
        EXPECT_EQ(Run("--frames 600 --seed 11 --quiet --data-dir " + (dir / name).string() + " --report " +
                      report.string()),
                  0);
        auto r = nlohmann::json::parse(Slurp(report));
        // Timings may differ between equal runs, so they go before the comparison; everything else
        // in the report must match.
        r.erase("timings");
        return r;
    };
    const auto a = run("a");
    const auto b = run("b");
    EXPECT_EQ(a, b);
    EXPECT_GE(a["analytics"].size(), 3u);  // the demo pressed Play and restarted
}

TEST_F(RunnerTest, ACorruptSettingsFileIsMovedAsideAndTheGameStartsFresh) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    {
        // The inner scope closes the stream, so the bytes are on disk before the game opens the
        // file.
        std::ofstream garbage(data / "settings.db", std::ios::binary);
        garbage << "this is not a database, just bytes left by a broken disk";
    }
    const fs::path report = dir / "r.json";
    ASSERT_EQ(Run("--headless --frames 30 --data-dir " + data.string() + " --report " + report.string()), 0)
        << Slurp(dir / "out.txt");
    const auto r = nlohmann::json::parse(Slurp(report));
    EXPECT_EQ(FirstEvent(r, "SessionStart")["params"]["LevelNumber"], 1);
    bool movedAside = false;
    for (const auto& entry : fs::directory_iterator(data)) {
        // rfind from position 0 is a prefix test: "settings.db.corrupt-1" gives 0, plain
        // "settings.db" gives npos. The |= keeps an earlier match when later entries differ.
        movedAside |= entry.path().filename().string().rfind("settings.db.corrupt-", 0) == 0;
    }
    EXPECT_TRUE(movedAside);
}

TEST_F(RunnerTest, BadArgumentsAreRefusedWithUsage) {
    EXPECT_EQ(Run("--frames lots"), 2);
    EXPECT_NE(Slurp(dir / "out.txt").find("--frames needs a whole number"), std::string::npos);
    EXPECT_EQ(Run("--bogus"), 2);
    // Well-formed flags are refused too when the scene they name doesn't exist.
    EXPECT_EQ(Run("--headless --frames 1 --scene Nowhere --data-dir " + (dir / "d").string()), 2);
}

// The start-up against a loopback server holding the ".dat" files, then offline.
class RunnerConfigTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        data = dir / "data";
    }
    void Serve() {
        const fs::path shipped = fs::path(RINGFALL_ASSETS_DIR) / "Data/Config/config_1.json";
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(Slurp(shipped));
        // The port is bound before the document is written out, because the model address inside
        // it must carry the port number.
        const int port = server.server.bind_to_any_port("127.0.0.1");
        doc["items"]["config_model_uri"] = "http://127.0.0.1:" + std::to_string(port) + "/config_model/";
        // The changed model address makes this text differ from the shipped file, so a cache equal
        // to it can only have come from the download.
        served = doc.dump(2);
        const std::string dat = LzfCodec::Compress(served);
        // The handlers hold their bodies by value, since they are called after Serve has returned.
        server.server.Get("/ringfall-live/config/config_1.dat", [dat](const httplib::Request&, httplib::Response& res) {
            res.set_content(dat, "application/octet-stream");
        });
        const std::string model =
            LzfCodec::Compress(Slurp(fs::path(RINGFALL_ASSETS_DIR) / "Data/ConfigModel/config_model_1.json"));
        server.server.Get("/config_model/config_model_1.dat",
                          [this, model](const httplib::Request&, httplib::Response& res) {
                              // Only the model's handler counts hits, so a fetch of the config
                              // itself leaves the counter alone.
                              server.Hit();
                              res.set_content(model, "application/octet-stream");
                          });
        server.StartBound(port);
    }
    nlohmann::json RunStartUp(const std::string& uri) {
        const fs::path report = dir / "r.json";
        // A report from an earlier call must not pass for this run's result.
        fs::remove(report);
        EXPECT_EQ(Run("--headless --frames 600 --data-dir " + data.string() + " --config-uri " + uri + " --report " +
                      report.string()),
                  0)
            << Slurp(dir / "out.txt");
        return nlohmann::json::parse(Slurp(report));
    }
    std::string Uri() const {
        // The game fills the two placeholders; to reach the handler set up in Serve they have to
        // become "ringfall-live" and "1".
        return "'http://127.0.0.1:" + std::to_string(server.port()) + "/{0}/config/config_{1}.dat'";
    }
    fs::path CacheFile() const { return data / "ConfigCache/config_1.json"; }
    void ExpectStartedWithConfig(const nlohmann::json& r) {
        // Each stage must have logged its init event and no error event, so a start that recovered
        // after logging an error fails here.
        EXPECT_FALSE(FirstEvent(r, "config_init").is_null()) << r.dump(2);
        EXPECT_TRUE(FirstEvent(r, "config_error").is_null());
        EXPECT_FALSE(FirstEvent(r, "config_model_init").is_null()) << r.dump(2);
        EXPECT_TRUE(FirstEvent(r, "config_model_error").is_null());
        EXPECT_EQ(r["scene"], "Game");
        EXPECT_EQ(r["config"]["initialised"], true);
        EXPECT_FALSE(FirstEvent(r, "SessionStart").is_null()) << "the game scene started";
    }
    fs::path data;
    rftest::LoopbackServer server;
    std::string served;
};

TEST_F(RunnerConfigTest, TheServedConfigIsLoadedAndCachedThenTheCacheServesOffline) {
    Serve();
    const std::string uri = Uri();
    ExpectStartedWithConfig(RunStartUp(uri));
    EXPECT_EQ(Slurp(CacheFile()), served);
    EXPECT_EQ(server.hits(), 1) << "the model came from the address the config named";

    // The second run asks the same address, now without a server, so the config has to come from
    // the cache file written by the first.
    server.Stop();
    ExpectStartedWithConfig(RunStartUp(uri));
    const std::string log = Slurp(dir / "out.txt");
    EXPECT_NE(log.find("[ConfigManager.LoadLocalConfig] loading cached config"), std::string::npos) << log;
    EXPECT_EQ(Slurp(CacheFile()), served);
}

TEST_F(RunnerConfigTest, AnEmptyDataFolderWithoutServerStartsFromTheShippedFiles) {
    // Port 1 on the loopback address plays the unreachable server. The shipped config is then
    // expected in the cache byte for byte.
    ExpectStartedWithConfig(RunStartUp("'http://127.0.0.1:1/{0}/config/config_{1}.dat'"));
    EXPECT_NE(Slurp(dir / "out.txt").find("[ConfigManager.LoadLocalConfig] loading local config"), std::string::npos);
    EXPECT_EQ(Slurp(CacheFile()), Slurp(fs::path(RINGFALL_ASSETS_DIR) / "Data/Config/config_1.json"));
}

TEST_F(RunnerConfigTest, ACorruptCacheNeverStopsTheStartUp) {
    fs::create_directories(data / "ConfigCache");
    // The temporary stream closes at the end of the statement, so the cut-off JSON is on disk
    // before the start-up reads it. Afterwards the shipped text must have replaced it.
    std::ofstream(CacheFile()) << R"({"name": "Config", "structure": {"config_model_vers)";
    ExpectStartedWithConfig(RunStartUp("'http://127.0.0.1:1/{0}/config/config_{1}.dat'"));
    EXPECT_EQ(Slurp(CacheFile()), Slurp(fs::path(RINGFALL_ASSETS_DIR) / "Data/Config/config_1.json"));
}

}  // namespace
