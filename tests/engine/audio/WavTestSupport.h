/*
 * Builds WAV files in memory for the audio tests. Bytes() assembles the header, fmt chunk,
 * optional extra chunks and data from the current fields, so a test changes what it needs first
 * and calls it last.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace rftest {

// Little-endian WAV bytes, built field by field so tests can break any of them.
struct WavBuilder {
    uint16_t format = 1, channels = 1, bits = 16;
    uint32_t rate = 44100;
    int blockAlignOverride = -1;
    std::string data;         // raw sample bytes
    std::string extraChunks;  // inserted between fmt and data

    static void Put16(std::string& s, uint32_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    }
    static void Put32(std::string& s, uint32_t v) {
        Put16(s, v & 0xFFFF);
        Put16(s, v >> 16);
    }
    std::string Fmt() const {
        std::string f = "fmt ";
        Put32(f, 16);
        Put16(f, format);
        Put16(f, channels);
        Put32(f, rate);
        // A negative override means the correct value, e.g. 2 × 16 / 8 = 4 for 16-bit stereo.
        const uint32_t align =
            blockAlignOverride >= 0 ? static_cast<uint32_t>(blockAlignOverride) : channels * bits / 8u;
        Put32(f, rate * align);
        Put16(f, align);
        Put16(f, bits);
        return f;
    }
    std::string Bytes() const {
        std::string body = "WAVE" + Fmt() + extraChunks + "data";
        Put32(body, static_cast<uint32_t>(data.size()));
        body += data;
        std::string riff = "RIFF";
        // The RIFF size counts from "WAVE" on, so it is 8 less than the whole file.
        Put32(riff, static_cast<uint32_t>(body.size()));
        return riff + body;
    }
    void AddPcm16(const std::vector<float>& samples) {
        // Samples must lie within -1 to 1 to fit 16 bits; 1 becomes 32767 and -1 becomes -32767.
        for (float v : samples) Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0f))));
    }
};

}  // namespace rftest
