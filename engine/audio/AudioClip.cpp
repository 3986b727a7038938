/*
 * Turns the bytes of a WAV file into interleaved floats at the rate the caller asks for. Load
 * checks the path, reads the bytes and passes them to ParseWav, which walks the chunks, checks the
 * format, scales each sample, calls Resample when the rates differ and ends in FromSamples, where
 * the clip's fields are filled. ParseWav returns its faults as text and logs nothing; Load does
 * the logging. No state is shared between calls.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/Debug.h"
#include "engine/resources/Resources.h"

namespace rf {

namespace {

// Builds the value byte by byte, so the host's byte order and the alignment of the data do not
// matter. There is no bounds check: the caller must know that at + 4 lies within the view. The
// unsigned cast keeps bytes above 127 from sign-extending into the higher bits.
uint32_t U32(std::string_view b, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(std::string_view b, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// A path inside the shipped data folder: relative, without "..", so authored or remote
// names cannot reach other files.
bool IsSafeAssetPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // Compares whole segments, so "a/../b" is refused at its second segment while "a..b" passes.
    // When no slash is left, find gives npos and min cuts the segment at the end of the string.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

AudioClip::ParseResult AudioClip::ParseWav(std::string_view b, int targetRate, std::string name) {
    auto fail = [&](const std::string& why) {
        return ParseResult{nullptr, "[AudioClip:ParseWav] '" + name + "': " + why};
    };
    // The size test must come first, since compare throws when its start lies beyond the end of
    // the view.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return fail("not a RIFF/WAVE file (the first 12 bytes must read RIFF....WAVE)");

    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    std::string_view pcm;
    bool haveData = false;
    size_t at = 12;
    // Stops at the first data chunk; whatever follows it is not read. Chunks with other ids are
    // skipped by their size.
    while (at + 8 <= b.size() && !haveData) {
        const std::string_view id = b.substr(at, 4);
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        // Written as a subtraction so that a huge size cannot overflow a sum; body is at most
        // b.size() here because of the loop condition.
        if (size > b.size() - body)
            return fail("truncated: chunk '" + std::string(id) + "' runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return fail("the fmt chunk is too short");
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = U32(b, body + 4);
            blockAlign = U16(b, body + 12);
            bits = U16(b, body + 14);
            if (format == kFormatExtensible) {
                // The sub-format tag is the two bytes at offset 24, so the chunk must hold at
                // least 26.
                if (size < 26) return fail("the extensible fmt chunk is too short");
                format = U16(b, body + 24);  // the sub-format GUID starts with the plain tag
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail("the data chunk comes before the fmt chunk");
            pcm = b.substr(body, size);
            haveData = true;
        }
        // A chunk of 5 bytes moves on by 6. If the pad byte is absent at the end of the file, the
        // loop condition simply fails.
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    if (!haveFormat) return fail("no fmt chunk");
    if (!haveData) return fail("truncated: no data chunk");
    if (channels != 1 && channels != 2)
        return fail(std::to_string(channels) + " channels; only mono and stereo are supported");
    // The upper bound also keeps the later casts of rate to int exact.
    if (rate == 0 || rate > 384000) return fail("bad sample rate " + std::to_string(rate));
    const bool pcmOk = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatOk = format == kFormatFloat && bits == 32;
    if (!pcmOk && !floatOk)
        return fail("format " + std::to_string(format) + " with " + std::to_string(bits) +
                    " bits; save as PCM 8/16/24/32-bit or 32-bit float");
    const size_t bytesPerSample = bits / 8u;
    // Stereo 16-bit must give 2 * 2 = 4. Channels and bits were checked above, so passing this
    // test also means blockAlign is not zero in the modulo below.
    if (blockAlign != channels * bytesPerSample)
        return fail("block align " + std::to_string(blockAlign) + " does not match the format");
    if (pcm.size() % blockAlign != 0) return fail("truncated: the data ends inside a frame");

    const size_t count = pcm.size() / bytesPerSample;
    std::vector<float> samples(count);
    const auto* p = reinterpret_cast<const unsigned char*>(pcm.data());
    for (size_t i = 0; i < count; ++i, p += bytesPerSample) {
        switch (bits) {
            case 8:
                // 8-bit samples are unsigned with silence at 128: 0 becomes -1, 128 becomes 0 and
                // 255 becomes about 0.992.
                samples[i] = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
                break;
            case 16:
                // The cast to int16_t restores the sign: bytes 00 80 give -32768, hence -1.
                samples[i] = static_cast<float>(static_cast<int16_t>(p[0] | p[1] << 8)) / 32768.0f;
                break;
            case 24: {
                // The three bytes go into the top of the word so that the shift back down copies
                // the sign bit: FF FF FF becomes 0xFFFFFF00, then -1.
                const int32_t v =
                    static_cast<int32_t>(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
                samples[i] = static_cast<float>(v) / 8388608.0f;
                break;
            }
            default:
                if (format == kFormatFloat) {
                    float f;
                    std::memcpy(&f, p, 4);
                    // NaN and infinities become silence, and louder values are cut to the range
                    // the class promises.
                    samples[i] = std::isfinite(f) ? std::fmax(-1.0f, std::fmin(1.0f, f)) : 0.0f;
                } else {
                    samples[i] = static_cast<float>(static_cast<int32_t>(U32(pcm, i * 4))) / 2147483648.0f;
                }
        }
    }
    const int outRate = targetRate > 0 ? targetRate : static_cast<int>(rate);
    if (outRate != static_cast<int>(rate)) samples = Resample(samples, channels, static_cast<int>(rate), outRate);
    return ParseResult{FromSamples(std::move(name), std::move(samples), channels, outRate), ""};
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& relativePath, int targetRate) {
    if (!IsSafeAssetPath(relativePath)) {
        Debug::LogError("[AudioClip:Load] '" + relativePath +
                        "' is not a path inside the assets folder; use a relative path such as \"sounds/splash.wav\"");
        return nullptr;
    }
    const std::optional<std::string> bytes = Resources::Current().LoadText(relativePath);
    if (!bytes) {
        Debug::LogError("[AudioClip:Load] cannot read '" + Resources::Current().AssetPath(relativePath) +
                        "'; check that the file is shipped in the assets folder");
        return nullptr;
    }
    std::string name = relativePath.substr(relativePath.find_last_of('/') + 1);
    // "sounds/splash.wav" yields "splash"; a dot in first place is kept, so a name such as ".wav"
    // does not become empty.
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    ParseResult r = ParseWav(*bytes, targetRate, name);
    if (!r.clip) Debug::LogError(r.error);
    return r.clip;
}

// Any channel count other than 2 is taken as mono, and a rate of zero or less becomes 44100. A
// trailing partial frame is dropped: 5 stereo samples make 2 frames and the data is cut to 4, so
// data size equals frames times channels.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency) {
    auto clip = std::make_shared<AudioClip>();
    clip->m_Name = std::move(name);
    clip->m_Channels = channels == 2 ? 2 : 1;
    clip->m_Frequency = frequency > 0 ? frequency : 44100;
    clip->m_Frames = static_cast<int>(samples.size() / static_cast<size_t>(clip->m_Channels));
    samples.resize(static_cast<size_t>(clip->m_Frames) * static_cast<size_t>(clip->m_Channels));
    clip->m_Data = std::move(samples);
    return clip;
}

std::vector<float> AudioClip::Resample(const std::vector<float>& in, int channels, int fromRate, int toRate) {
    const size_t frames = in.size() / static_cast<size_t>(channels);
    // Returning early on no frames also protects frames - 1 below from wrapping around. The caller
    // must pass nonzero channels and rates.
    if (frames == 0 || fromRate == toRate) return in;
    const size_t outFrames = static_cast<size_t>(std::llround(static_cast<double>(frames) * toRate / fromRate));
    std::vector<float> out(outFrames * static_cast<size_t>(channels));
    // Input frames per output frame: 22050 to 44100 gives 0.5, so output frame 3 reads position
    // 1.5, halfway between input frames 1 and 2.
    const double step = static_cast<double>(fromRate) / toRate;
    for (size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        const size_t a = std::min(static_cast<size_t>(pos), frames - 1);
        // At the last frame both neighbours are the same, so the final value is held.
        const size_t bIdx = std::min(a + 1, frames - 1);
        const float f = static_cast<float>(pos - static_cast<double>(a));
        for (int c = 0; c < channels; ++c) {
            const float va = in[a * channels + c];
            const float vb = in[bIdx * channels + c];
            out[i * channels + c] = va + (vb - va) * f;
        }
    }
    return out;
}

}  // namespace rf
