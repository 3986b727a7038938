#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/config/ReflectionValue.h"

// The conversions of the reflection utility and the config model: text, bool, integer
// and floating-point numbers into each other, and arrays from lists.
namespace ReflectionConvert {

// Text "true"/"false" in any case.
std::optional<bool> ParseBool(const std::string& text);
// Decimal text of a 32-bit signed integer; blanks around the number are allowed.
std::optional<int> ParseInt(const std::string& text);
// Decimal text of a finite 32-bit float; blanks around the number are allowed.
std::optional<float> ParseFloat(const std::string& text);
// A float rounded half to even into a 32-bit integer; none when out of range or not finite.
std::optional<int> FloatToInt(double value);

// The text of a value: "True"/"False", decimal numbers (the shortest that reads back),
// arrays joined with ",", "null" for none or a null object.
std::string ToText(const ReflectionValue& value);

// Splits at every "," with no trimming; an empty text gives one empty piece.
std::vector<std::string> SplitList(const std::string& text);

// Converts the value to the kind. Text to an array is split at every "," (no trimming)
// and each piece converted; a scalar becomes a one-element array; arrays convert element
// by element. Objects only convert to an object of the same type (`objectType`).
// None when any part does not convert.
std::optional<ReflectionValue> Convert(const ReflectionValue& value, ValueKind target,
                                       const ReflectedType* objectType = nullptr);

}  // namespace ReflectionConvert
