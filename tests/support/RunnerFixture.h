#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace rftest {

// Runs the real `ringfall` binary the way a user or CI would, in a fresh folder per test.
// Nothing listens on port 1, so the remote configuration is refused at once and no run
// reaches beyond the loopback; tests with a server pass --config-uri.
class RunnerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::path(::testing::TempDir()) /
              ("ringfall-" + std::string(info->test_suite_name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ::setenv("RINGFALL_CONFIG_URI", "http://127.0.0.1:1/{0}/config/config_{1}.dat", 1);
        ::setenv("RINGFALL_CONFIG_FALLBACK_URI", "http://127.0.0.1:1/fallback/{0}/config/config_{1}.dat", 1);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Runs the binary with `args`; its output goes to dir/out.txt. Returns the exit code.
    int Run(const std::string& args) {
        const std::string cmd = std::string(RINGFALL_BINARY) + " " + args + " > " + (dir / "out.txt").string() + " 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path dir;
};

}  // namespace rftest
