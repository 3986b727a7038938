/*
 * Converts reflection values from one kind to another, all or nothing: the caller gets a complete
 * result or nullopt. Convert settles object kinds first, then equal kinds, then array targets,
 * then array sources, and leaves single values to ConvertScalar. For an array target, Pieces takes
 * the source apart into scalars and BuildArray converts and collects them. The Parse functions and
 * ToText cover the two directions of text. No state is kept between calls.
 */
#include "game/config/ReflectionConvert.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "game/config/ReflectionRegistry.h"

// Undoes ArrayKindOf for the array kinds. A scalar kind gives None, not itself.
ValueKind ElementKind(ValueKind arrayKind) {
    switch (arrayKind) {
        case ValueKind::BoolArray:
            return ValueKind::Bool;
        case ValueKind::IntArray:
            return ValueKind::Int;
        case ValueKind::FloatArray:
            return ValueKind::Float;
        case ValueKind::StringArray:
            return ValueKind::String;
        case ValueKind::ObjectArray:
            return ValueKind::Object;
        default:
            return ValueKind::None;
    }
}

ValueKind ArrayKindOf(ValueKind elementKind) {
    switch (elementKind) {
        case ValueKind::Bool:
            return ValueKind::BoolArray;
        case ValueKind::Int:
            return ValueKind::IntArray;
        case ValueKind::Float:
            return ValueKind::FloatArray;
        case ValueKind::String:
            return ValueKind::StringArray;
        case ValueKind::Object:
            return ValueKind::ObjectArray;
        default:
            return ValueKind::None;
    }
}

namespace ReflectionConvert {
namespace {

// The result is a view into the caller's text, so it must not outlive that text. The unsigned char
// casts are needed because isspace is undefined for negative char values.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string FloatText(float f) {
    char buf[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same float,
    // whatever the locale: 0.1f gives "0.1". It writes no terminator, so the string has to end at
    // res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
}

// One scalar (bool, int, float, string) to another scalar kind.
std::optional<ReflectionValue> ConvertScalar(const ReflectionValue& v, ValueKind target) {
    if (KindOf(v) == target) return v;
    switch (target) {
        case ValueKind::String: {
            // ToText has words for none and for objects, but those only describe the value, so
            // they are refused here instead of ending up in a text field.
            if (IsNone(v) || KindOf(v) == ValueKind::Object || KindOf(v) == ValueKind::ObjectArray) return std::nullopt;
            return ReflectionValue(ToText(v));
        }
        case ValueKind::Bool:
            if (auto* s = std::get_if<std::string>(&v)) {
                if (auto b = ParseBool(*s)) return ReflectionValue(*b);
                return std::nullopt;
            }
            // Numbers are compared with zero and not rounded first: 0.5f is true, although the
            // same value converts to the int 0.
            if (auto* i = std::get_if<int>(&v)) return ReflectionValue(*i != 0);
            if (auto* f = std::get_if<float>(&v)) return ReflectionValue(*f != 0.0f);
            return std::nullopt;
        case ValueKind::Int:
            if (auto* s = std::get_if<std::string>(&v)) {
                if (auto i = ParseInt(*s)) return ReflectionValue(*i);
                return std::nullopt;
            }
            if (auto* b = std::get_if<bool>(&v)) return ReflectionValue(*b ? 1 : 0);
            // Fractions round to the nearest integer with halves to even, so 2.5f gives 2 and 3.5f
            // gives 4. Out of range or not finite drops through to none.
            if (auto* f = std::get_if<float>(&v)) {
                if (auto i = FloatToInt(*f)) return ReflectionValue(*i);
            }
            return std::nullopt;
        case ValueKind::Float:
            if (auto* s = std::get_if<std::string>(&v)) {
                if (auto f = ParseFloat(*s)) return ReflectionValue(*f);
                return std::nullopt;
            }
            if (auto* b = std::get_if<bool>(&v)) return ReflectionValue(*b ? 1.0f : 0.0f);
            // A float holds integers exactly only up to 2^24 in magnitude; beyond that the value
            // may round, as 16777217 becomes 16777216.
            if (auto* i = std::get_if<int>(&v)) return ReflectionValue(static_cast<float>(*i));
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// E must be the C++ type the variant stores for `element`, or std::get throws. One piece that
// fails discards the whole array: "1,x,3" as integers gives none, not [1, 3].
template <class E>
std::optional<ReflectionValue> BuildArray(const std::vector<ReflectionValue>& pieces, ValueKind element) {
    std::vector<E> out;
    out.reserve(pieces.size());
    for (const auto& p : pieces) {
        auto c = ConvertScalar(p, element);
        if (!c) return std::nullopt;
        out.push_back(std::get<E>(*c));
    }
    return ReflectionValue(std::move(out));
}

// The elements of a value as separate scalars: an array's elements, a text's pieces, or
// the value itself.
std::vector<ReflectionValue> Pieces(const ReflectionValue& v) {
    std::vector<ReflectionValue> out;
    std::visit(
        [&](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::string>) {
                for (auto& s : SplitList(x)) out.emplace_back(std::move(s));
            } else if constexpr (std::is_same_v<X, std::vector<bool>>) {
                // Taken by value as a plain bool, since vector<bool> hands out proxy objects that
                // are not a variant alternative.
                for (bool b : x) out.emplace_back(b);
            } else if constexpr (std::is_same_v<X, std::vector<int>> || std::is_same_v<X, std::vector<float>> ||
                                 std::is_same_v<X, std::vector<std::string>>) {
                // Strings inside an array are not split again, so the single element "1,2" stays
                // one piece and fails as an integer.
                for (const auto& e : x) out.emplace_back(e);
            } else if constexpr (!std::is_same_v<X, std::monostate> && !std::is_same_v<X, ObjectRef> &&
                                 !std::is_same_v<X, std::vector<ObjectRef>>) {
                // A lone bool, int or float is its own single piece, so 5 to a float array becomes
                // [5.0]. None and the object kinds add nothing.
                out.emplace_back(x);
            }
        },
        v);
    return out;
}

}  // namespace

// Unlike the number parsers this does not trim, so " true" gives none. Neither "1" nor "0" is
// accepted as text.
std::optional<bool> ParseBool(const std::string& text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

std::optional<int> ParseInt(const std::string& text) {
    std::string_view s = TrimBlanks(text);
    // from_chars takes a leading minus but no plus, so the plus is removed by hand.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int value = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    // Overflow shows up in ec, trailing characters in ptr: "12abc" parses 12 but stops early, so
    // it gives none.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(const std::string& text) {
    std::string_view s = TrimBlanks(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    float value = 0.0f;
    auto res = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which is why a finite result is checked for
    // separately. Exponents are fine: "1e3" gives 1000.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> FloatToInt(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = std::nearbyint(value);  // the default rounding mode: halves to even
    // Both int limits are exact as doubles, so the comparison is exact too. It must come before
    // the cast, which is undefined for values outside the range.
    if (r < static_cast<double>(std::numeric_limits<int>::min()) ||
        r > static_cast<double>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(r);
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            // Whatever follows the last comma is a piece even when nothing is there: "1," gives
            // "1" and an empty piece, which then fails as a number.
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

std::string ToText(const ReflectionValue& value) {
    return std::visit(
        [](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<X, bool>) {
                return x ? "True" : "False";
            } else if constexpr (std::is_same_v<X, int>) {
                return std::to_string(x);
            } else if constexpr (std::is_same_v<X, float>) {
                return FloatText(x);
            } else if constexpr (std::is_same_v<X, std::string>) {
                return x;
            } else if constexpr (std::is_same_v<X, ObjectRef>) {
                return x ? x.type->fullName : "null";
            } else {
                std::string out;
                for (size_t i = 0; i < x.size(); ++i) {
                    // Commas inside elements are not escaped, so ["a,b", "c"] becomes "a,b,c" and
                    // would split back into three pieces.
                    if (i) out += ",";
                    using E = typename X::value_type;
                    // E(...) turns the vector<bool> proxy into a real bool, and the recursive call
                    // then formats the element as a single value.
                    out += ToText(ReflectionValue(E(x[i])));
                }
                return out;
            }
        },
        value);
}

std::optional<ReflectionValue> Convert(const ReflectionValue& value, ValueKind target,
                                       const ReflectedType* objectType) {
    const ValueKind from = KindOf(value);
    if (target == ValueKind::Object) {
        const auto* o = std::get_if<ObjectRef>(&value);
        if (!o) return std::nullopt;
        // Types match by address of their registry entry, so a derived type is not accepted. A
        // null object fits every type, and without objectType every object passes.
        if (!*o || !objectType || o->type == objectType) return value;
        return std::nullopt;
    }
    if (target == ValueKind::ObjectArray) {
        const auto* list = std::get_if<std::vector<ObjectRef>>(&value);
        if (!list) return std::nullopt;
        for (const auto& o : *list)
            if (o && objectType && o.type != objectType) return std::nullopt;
        return value;
    }
    // Comes after the object branches, because objects of equal kind still need their type
    // checked.
    if (from == target) return value;
    if (IsArrayKind(target)) {
        // Pieces would return an empty list for these, and the conversion would then succeed with
        // an empty array.
        if (IsNone(value) || from == ValueKind::Object || from == ValueKind::ObjectArray) return std::nullopt;
        const auto pieces = Pieces(value);
        const ValueKind element = ElementKind(target);
        switch (target) {
            case ValueKind::BoolArray:
                return BuildArray<bool>(pieces, element);
            case ValueKind::IntArray:
                return BuildArray<int>(pieces, element);
            case ValueKind::FloatArray:
                return BuildArray<float>(pieces, element);
            // Only StringArray is left at this point, as ObjectArray returned earlier.
            default:
                return BuildArray<std::string>(pieces, element);
        }
    }
    if (IsArrayKind(from)) {
        // An array only goes to text (joined with ","), never to a single number.
        if (target == ValueKind::String && from != ValueKind::ObjectArray) return ReflectionValue(ToText(value));
        return std::nullopt;
    }
    return ConvertScalar(value, target);
}

}  // namespace ReflectionConvert
