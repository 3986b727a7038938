#pragma once
#include <cstdint>

// How a skin is obtained.
enum class ESkinType : int32_t { CURRENCY = 0, RV = 1, ACHIEVEMENT = 2, TROPHYROAD = 3, DAILYREWARD = 4 };

const char* SkinTypeName(ESkinType type);
