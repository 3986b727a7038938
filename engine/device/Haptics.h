#pragma once
#include <array>

namespace rf {

// The phone's vibration motor: three strengths of a short impact. Desktop and headless
// runs have no motor, so each impact is logged ("[Haptics] light impact") and counted;
// a phone backend plugs in behind the same calls.
class Haptics {
public:
    enum class Impact { Light = 0, Medium = 1, Heavy = 2 };

    static void LightImpact() { Play(Impact::Light); }
    static void MediumImpact() { Play(Impact::Medium); }
    static void HeavyImpact() { Play(Impact::Heavy); }
    static void Play(Impact impact);
    // Impacts of a strength since the last ResetCounts (tests and reports).
    static int Count(Impact impact) { return s_Counts[static_cast<int>(impact)]; }
    static void ResetCounts() { s_Counts = {}; }

private:
    static inline std::array<int, 3> s_Counts{};
};

}  // namespace rf
