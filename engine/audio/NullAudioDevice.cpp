#include "engine/audio/NullAudioDevice.h"

#include <cmath>

namespace rf {

int NullAudioDevice::FramesWanted(float realDeltaSeconds) {
    if (!(realDeltaSeconds > 0.0f)) return 0;
    m_Owed += static_cast<double>(realDeltaSeconds) * m_Rate;
    // A little slack so that 1/60 s frames at 44.1 kHz give exactly 735 frames each.
    const double whole = std::floor(m_Owed + 1e-6);
    m_Owed -= whole;
    if (m_Owed < 0.0) m_Owed = 0.0;
    return static_cast<int>(whole);
}

}  // namespace rf
