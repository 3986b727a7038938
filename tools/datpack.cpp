// ringfall-datpack: converts between the plain JSON documents of the configuration and
// their compressed ".dat" form (LZF raw blocks), as the cloud storage holds them.
//   ringfall-datpack pack config_1.json config_1.dat
//   ringfall-datpack unpack config_1.dat config_1.json
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/config/LzfCodec.h"

namespace {

bool ReadAll(const char* path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool WriteAll(const char* path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[1]) != "pack" && std::string(argv[1]) != "unpack")) {
        std::fprintf(stderr, "usage: ringfall-datpack pack|unpack INPUT OUTPUT\n");
        return 2;
    }
    std::string input;
    if (!ReadAll(argv[2], input)) {
        std::fprintf(stderr, "ringfall-datpack: cannot read %s\n", argv[2]);
        return 1;
    }
    std::string output;
    if (std::string(argv[1]) == "pack") {
        output = LzfCodec::Compress(input);
    } else {
        std::string error;
        auto plain = LzfCodec::Decompress(input, error);
        if (!plain) {
            std::fprintf(stderr, "ringfall-datpack: %s: %s\n", argv[2], error.c_str());
            return 1;
        }
        output = std::move(*plain);
    }
    if (!WriteAll(argv[3], output)) {
        std::fprintf(stderr, "ringfall-datpack: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
