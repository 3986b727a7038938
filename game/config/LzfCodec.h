#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// LZF in liblzf's raw block form (no header, no length prefix): the ".dat" files of the
// configuration, the config model and the newsfeed.
class LzfCodec {
public:
    // The largest output Decompress grows to unless told otherwise (64 MiB).
    static constexpr size_t DefaultMaxOutput = 64u * 1024u * 1024u;

    // The bytes compressed; empty input gives empty output.
    static std::string Compress(std::string_view input);
    // The bytes decompressed into a buffer of the length the blocks announce (else twice
    // the input length, doubled until the whole input fits); none (with `error` set) when
    // the data is corrupt, empty, or would grow past `maxOutput`.
    static std::optional<std::string> Decompress(std::string_view input, std::string& error,
                                                 size_t maxOutput = DefaultMaxOutput);
};
