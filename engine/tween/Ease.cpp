/*
 * Turns an easing curve and a progress value into eased progress, and converts curves to and from
 * text. One constexpr table pairs enumerators with names, and compile-time checks keep each row at
 * its enumerator's own index. Name lookup indexes that table, parsing scans it, and the list given
 * to callers is copied from it during compilation. Evaluation bypasses the table: a switch picks
 * the matching tweeny curve and runs it from 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cstdint>

// tweeny's headers use the fixed-width integer types without including <cstdint> themselves.
// clang-format off
#include <tweeny/easing.h>
// clang-format on

namespace rf {

namespace {

struct EaseEntry {
    Ease ease;
    const char* name;
};

// The explicit size catches both kinds of slip: an extra row doesn't compile, and a missing one
// leaves a zero-filled last entry whose ease is Linear, so index 30 fails the order check.
constexpr std::array<EaseEntry, 31> kEases{{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

// The list above doubles as the name table, so it must stay in declaration order.
constexpr bool InDeclarationOrder() {
    for (size_t i = 0; i < kEases.size(); ++i) {
        if (static_cast<size_t>(kEases[i].ease) != i) return false;
    }
    return true;
}
static_assert(InDeclarationOrder());
static_assert(static_cast<size_t>(Ease::InOutBounce) + 1 == kEases.size());

// AllEases returns a span, which needs the Ease values side by side; in kEases they alternate with
// name pointers, so they get an array of their own.
constexpr std::array<Ease, kEases.size()> MakeEaseList() {
    std::array<Ease, kEases.size()> list{};
    for (size_t i = 0; i < kEases.size(); ++i) list[i] = kEases[i].ease;
    return list;
}
constexpr std::array<Ease, kEases.size()> kEaseList = MakeEaseList();

template <class Curve>
float Run(float t) {
    // With start 0 and end 1, the library's interpolated value is the eased progress itself.
    return Curve::template run<float>(t, 0.0f, 1.0f);
}

// Maps only ASCII A to Z, whatever the locale: 'Q' is 81, and 81 - 65 + 97 gives 113, 'q'.
char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths let one index serve both views and rule out prefix matches such as "InOut" for
    // "InOutSine".
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The library's exponential curves stop a hair short of the ends; pin them so a finished
    // tween lands exactly on its end value.
    if (!(t > 0.0f)) return 0.0f;
    // NaN never gets here, because t > 0 is false for it and the negated test catches it. Past
    // this line the curves see only values strictly between 0 and 1.
    if (t >= 1.0f) return 1.0f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return Run<E::linearEasing>(t);
        case Ease::InSine:
            return Run<E::sinusoidalInEasing>(t);
        case Ease::OutSine:
            return Run<E::sinusoidalOutEasing>(t);
        case Ease::InOutSine:
            return Run<E::sinusoidalInOutEasing>(t);
        case Ease::InQuad:
            return Run<E::quadraticInEasing>(t);
        case Ease::OutQuad:
            return Run<E::quadraticOutEasing>(t);
        case Ease::InOutQuad:
            return Run<E::quadraticInOutEasing>(t);
        case Ease::InCubic:
            return Run<E::cubicInEasing>(t);
        case Ease::OutCubic:
            return Run<E::cubicOutEasing>(t);
        case Ease::InOutCubic:
            return Run<E::cubicInOutEasing>(t);
        case Ease::InQuart:
            return Run<E::quarticInEasing>(t);
        case Ease::OutQuart:
            return Run<E::quarticOutEasing>(t);
        case Ease::InOutQuart:
            return Run<E::quarticInOutEasing>(t);
        case Ease::InQuint:
            return Run<E::quinticInEasing>(t);
        case Ease::OutQuint:
            return Run<E::quinticOutEasing>(t);
        case Ease::InOutQuint:
            return Run<E::quinticInOutEasing>(t);
        case Ease::InExpo:
            return Run<E::exponentialInEasing>(t);
        case Ease::OutExpo:
            return Run<E::exponentialOutEasing>(t);
        case Ease::InOutExpo:
            return Run<E::exponentialInOutEasing>(t);
        case Ease::InCirc:
            return Run<E::circularInEasing>(t);
        case Ease::OutCirc:
            return Run<E::circularOutEasing>(t);
        case Ease::InOutCirc:
            return Run<E::circularInOutEasing>(t);
        case Ease::InBack:
            return Run<E::backInEasing>(t);
        case Ease::OutBack:
            return Run<E::backOutEasing>(t);
        case Ease::InOutBack:
            return Run<E::backInOutEasing>(t);
        case Ease::InElastic:
            return Run<E::elasticInEasing>(t);
        case Ease::OutElastic:
            return Run<E::elasticOutEasing>(t);
        case Ease::InOutElastic:
            return Run<E::elasticInOutEasing>(t);
        case Ease::InBounce:
            return Run<E::bounceInEasing>(t);
        case Ease::OutBounce:
            return Run<E::bounceOutEasing>(t);
        case Ease::InOutBounce:
            return Run<E::bounceInOutEasing>(t);
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it eases
    // linearly, matching the "Linear" that EaseName gives for it.
    return t;
}

const char* EaseName(Ease ease) {
    // A negative value becomes a huge size_t, so the single bound check below rejects it as well.
    const auto index = static_cast<size_t>(ease);
    return index < kEases.size() ? kEases[index].name : "Linear";
}

// Tries the rows in order and needs the whole name to match, so "outquad" finds OutQuad while an
// empty or space-padded text finds nothing.
std::optional<Ease> ParseEase(std::string_view name) {
    for (const EaseEntry& entry : kEases) {
        if (SameIgnoringCase(name, entry.name)) return entry.ease;
    }
    return std::nullopt;
}

std::span<const Ease> AllEases() {
    return kEaseList;
}

}  // namespace rf
