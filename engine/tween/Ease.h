#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace rf {

// Easing curves for tweens. The names, as written in data files, are the enumerator names.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for `t`, clamped to [0,1]; 0 maps to exactly 0 and 1 to exactly 1 (NaN reads
// as 0). Back and Elastic leave [0,1] in between.
float Evaluate(Ease ease, float t);

// The ease's name as written in data files ("InOutBack").
const char* EaseName(Ease ease);

// Reads an ease from its name, ignoring case; nullopt for text that names none.
std::optional<Ease> ParseEase(std::string_view name);

// Every ease, in declaration order (editors, tests).
std::span<const Ease> AllEases();

}  // namespace rf
