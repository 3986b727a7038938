#pragma once
#include <cstdint>
#include <string>
#include <variant>

// One value of the remote configuration: bool, 32-bit int, 32-bit float or text, as the
// configuration's "structure" names it.
using ConfigValue = std::variant<bool, int32_t, float, std::string>;

// The run-time types GetConfigTypedValue converts to.
enum class ConfigValueType { Bool, Int, Float, String };

// The value written out as text: "True"/"False", the integer, the shortest float that reads
// back the same, or the text itself.
std::string ConfigValueToString(const ConfigValue& value);
