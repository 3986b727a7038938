#include "game/config/LzfCodec.h"

#include <lzf.h>

#include <algorithm>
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

namespace {

// The length the raw LZF blocks decode to, read from their control bytes alone (literal
// runs are skipped, back references only counted); 0 when the blocks do not parse.
size_t DecodedLength(std::string_view input) {
    const auto* ip = reinterpret_cast<const unsigned char*>(input.data());
    const auto* end = ip + input.size();
    size_t length = 0;
    while (ip < end) {
        const unsigned int ctrl = *ip++;
        if (ctrl < (1u << 5)) {
            const size_t run = ctrl + 1u;
            if (static_cast<size_t>(end - ip) < run) return 0;
            ip += run;
            length += run;
        } else {
            size_t run = ctrl >> 5;
            if (run == 7) {
                if (ip == end) return 0;
                run += *ip++;
            }
            if (ip == end) return 0;
            ++ip;  // the low byte of the back reference's distance
            length += run + 2;
        }
    }
    return length;
}

}  // namespace

std::optional<std::string> LzfCodec::Decompress(std::string_view input, std::string& error, size_t maxOutput) {
    if (input.empty()) {
        error = "no LZF data to decompress";
        return std::nullopt;
    }
    if (input.size() > UINT_MAX || maxOutput > UINT_MAX) maxOutput = UINT_MAX;
    // Sized from the blocks, so valid data decodes in one pass; the doubling below is for
    // data whose blocks do not parse.
    const size_t decoded = DecodedLength(input);
    size_t size = std::min(decoded > 0 ? decoded : input.size() * 2, maxOutput);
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
