#include "game/config/LzfCodec.h"

#include <lzf.h>

#include <cerrno>
#include <climits>

std::string LzfCodec::Compress(std::string_view input) {
    if (input.empty()) return {};
    // Incompressible data grows by at most one byte in 32, plus a little.
    std::string out(input.size() + input.size() / 16 + 64, '\0');
    const unsigned int n = lzf_compress(input.data(), static_cast<unsigned int>(input.size()), out.data(),
                                        static_cast<unsigned int>(out.size()));
    out.resize(n);
    return out;
}

std::optional<std::string> LzfCodec::Decompress(std::string_view input, std::string& error, size_t maxOutput) {
    if (input.empty()) {
        error = "no LZF data to decompress";
        return std::nullopt;
    }
    if (input.size() > UINT_MAX || maxOutput > UINT_MAX) maxOutput = UINT_MAX;
    size_t size = std::min(input.size() * 2, maxOutput);
    std::string out;
    while (true) {
        out.resize(size);
        errno = 0;
        const unsigned int n = lzf_decompress(input.data(), static_cast<unsigned int>(input.size()), out.data(),
                                              static_cast<unsigned int>(out.size()));
        if (n > 0) {
            out.resize(n);
            return out;
        }
        if (errno != E2BIG) {
            error = "the data is not LZF (corrupt block)";
            return std::nullopt;
        }
        if (size >= maxOutput) {
            error = "LZF data expands past the limit of " + std::to_string(maxOutput) + " bytes";
            return std::nullopt;
        }
        size = size > maxOutput / 2 ? maxOutput : size * 2;
    }
}
