/*
 * Keeps a list of playing voices and sums them into one float buffer. Play adds a voice with
 * cleaned settings, and Mix runs MixVoice on each one, which reads the clip at a fractional
 * position, adds into m_Sum and stores the new position. Only after all voices are summed does
 * SoftClip shape the result into the caller's buffer. The list stays in starting order, and ids
 * rather than pointers identify voices because erasing moves them.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace rf {

namespace {
constexpr float kMaxPitch = 8.0f;

// Finiteness is tested before clamping because clamp lets NaN through. A bad volume becomes
// silence and a bad pitch becomes normal speed.
VoiceSettings Sanitized(VoiceSettings s) {
    s.volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
    s.pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.0f, kMaxPitch) : 1.0f;
    return s;
}
}  // namespace

Mixer::Mixer(int sampleRate, int channels, int maxVoices)
    : m_SampleRate(sampleRate > 0 ? sampleRate : 44100),
      m_Channels(channels == 1 ? 1 : 2),
      m_MaxVoices(std::max(1, maxVoices)) {}

Mixer::VoiceId Mixer::Play(AudioClipPtr clip, const VoiceSettings& settings, double startSeconds) {
    if (!clip || clip->samples() == 0) return 0;
    // New voices are appended, so the front is the oldest.
    if (static_cast<int>(m_Voices.size()) >= m_MaxVoices) m_Voices.erase(m_Voices.begin());
    // Clamped in seconds, then converted to clip frames, the unit of Voice::position.
    const double start = std::clamp(startSeconds, 0.0, static_cast<double>(clip->length())) * clip->frequency();
    const VoiceId id = m_NextId++;
    // Skips 0 when the counter wraps, since 0 means no voice.
    if (m_NextId == 0) m_NextId = 1;
    m_Voices.push_back(Voice{id, std::move(clip), Sanitized(settings), start});
    return id;
}

void Mixer::Stop(VoiceId id) {
    std::erase_if(m_Voices, [id](const Voice& v) { return v.id == id; });
}

void Mixer::Set(VoiceId id, const VoiceSettings& settings) {
    for (Voice& v : m_Voices)
        if (v.id == id) v.settings = Sanitized(settings);
}

bool Mixer::IsPlaying(VoiceId id) const {
    if (id == 0) return false;
    return std::any_of(m_Voices.begin(), m_Voices.end(), [id](const Voice& v) { return v.id == id; });
}

double Mixer::TimeOf(VoiceId id) const {
    for (const Voice& v : m_Voices)
        if (v.id == id) return v.position / v.clip->frequency();
    return 0.0;
}

float Mixer::SoftClip(float x) {
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    // u / (1 + u) leaves the knee with the identity's slope (no audible corner) and
    // approaches 1; it costs one division where tanh would cost far more per sample.
    const float u = (a - kKnee) / (1.0f - kKnee);
    // With the knee at 0.75, an input of 1.0 gives u = 1 and an output of 0.875; an input of 1.2
    // gives u = 1.8 and about 0.91.
    const float bent = kKnee + (1.0f - kKnee) * (u / (1.0f + u));
    return std::copysign(std::fmin(bent, 1.0f), x);
}

namespace {

// Interpolated frame of a clip at `pos` (< total); past the last frame comes the first
// when looping and silence otherwise, so a loop joins up and a one-shot fades into its end.
inline void Fetch(const float* data, int inCh, int total, bool loop, double pos, float& l, float& r) {
    const int a = static_cast<int>(pos);
    const float f = static_cast<float>(pos - a);
    // -1 marks a missing neighbour, which is read as silence.
    const int b = a + 1 < total ? a + 1 : (loop ? 0 : -1);
    if (inCh == 1) {
        const float sa = data[a];
        const float sb = b >= 0 ? data[b] : 0.0f;
        l = r = sa + (sb - sa) * f;
    } else {
        const float la = data[2 * a], ra = data[2 * a + 1];
        const float lb = b >= 0 ? data[2 * b] : 0.0f, rb = b >= 0 ? data[2 * b + 1] : 0.0f;
        l = la + (lb - la) * f;
        r = ra + (rb - ra) * f;
    }
}

inline void Put(float* out, int outCh, float l, float r, float gain) {
    if (outCh == 2) {
        out[0] += l * gain;
        out[1] += r * gain;
    } else {
        // Averages the two sides so that a centred sound keeps its level in mono.
        out[0] += 0.5f * (l + r) * gain;
    }
}

}  // namespace

bool Mixer::MixVoice(Voice& v, int frames, float gain) {
    const AudioClip& clip = *v.clip;
    const float* data = clip.data().data();
    const int total = clip.samples();
    const int inCh = clip.channels();
    const int outCh = m_Channels;
    // Clip frames per output frame: a 22050 Hz clip at pitch 2 in a 44100 Hz mixer steps by
    // exactly 1.
    const double step = v.settings.pitch * static_cast<double>(clip.frequency()) / m_SampleRate;
    const bool loop = v.settings.loop;
    double pos = v.position;
    float* out = m_Sum.data();
    int i = 0;
    while (i < frames) {
        if (pos >= total) {
            if (!loop) {
                v.position = pos;
                return false;
            }
            // Keeps the part beyond the end, so position 10.5 in a 10-frame loop resumes at 0.5
            // and the loop does not drift.
            pos = std::fmod(pos, static_cast<double>(total));
        }
        // The run of frames whose both neighbours lie inside the clip: no end checks there.
        const double safeEnd = total - 1;
        int run = 0;
        if (pos < safeEnd) {
            run = frames - i;
            // Counts the steps that start before safeEnd: from 7.5 with step 0.5 and safeEnd 9 the
            // run is 3 frames (7.5, 8, 8.5). At pitch 0 the position stands still, so the whole
            // rest is in bounds and the division must be skipped.
            if (step > 0.0) run = static_cast<int>(std::min<double>(run, std::ceil((safeEnd - pos) / step)));
        }
        if (run > 0) {
            const double start = pos;
            if (inCh == 1 && outCh == 2) {
                // The common case (mono effects, stereo out) in a loop the compiler can keep
                // in registers: the clip and the sum never overlap.
                const float* __restrict src = data;
                float* __restrict dst = out;
                for (int k = 0; k < run; ++k) {
                    // Computed from the start of the run instead of by repeated adding, so
                    // rounding errors do not build up within it.
                    const double p = start + k * step;
                    const int a = static_cast<int>(p);
                    const float f = static_cast<float>(p - a);
                    const float s = (src[a] + (src[a + 1] - src[a]) * f) * gain;
                    dst[2 * k] += s;
                    dst[2 * k + 1] += s;
                }
                out += 2 * run;
            } else {
                for (int k = 0; k < run; ++k) {
                    float l, r;
                    Fetch(data, inCh, total, loop, start + k * step, l, r);
                    Put(out, outCh, l, r, gain);
                    out += outCh;
                }
            }
            pos = start + run * step;
            i += run;
        } else {
            float l, r;
            // Handles a single frame between the last sample and the end, where Fetch picks the
            // loop start or silence as the neighbour.
            Fetch(data, inCh, total, loop, pos, l, r);
            Put(out, outCh, l, r, gain);
            out += outCh;
            pos += step;
            ++i;
        }
    }
    v.position = pos;
    // Reports the end at once when the last step lands on or past it, so the voice does not linger
    // until the next call.
    return !(pos >= total && !loop);
}

void Mixer::Mix(float* out, int frames, float masterVolume) {
    if (frames <= 0) return;
    const size_t n = static_cast<size_t>(frames) * static_cast<size_t>(m_Channels);
    m_Sum.assign(n, 0.0f);
    const float master = std::isfinite(masterVolume) ? std::clamp(masterVolume, 0.0f, 1.0f) : 0.0f;
    // Mixing happens inside the removal test, so a voice that ends in this buffer still adds its
    // last frames before being dropped. A muted voice runs with gain 0 and so keeps advancing.
    std::erase_if(m_Voices, [&](Voice& v) {
        const float gain = v.settings.mute ? 0.0f : v.settings.volume * master;
        return !MixVoice(v, frames, gain);
    });
    for (size_t i = 0; i < n; ++i) out[i] = SoftClip(m_Sum[i]);
}

}  // namespace rf
