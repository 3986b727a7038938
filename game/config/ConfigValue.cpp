/*
 * Turns a configuration value into text by visiting whichever alternative of the variant it holds.
 */
#include "game/config/ConfigValue.h"

#include <charconv>

std::string ConfigValueToString(const ConfigValue& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char buffer[32];
            const auto r = std::to_chars(buffer, buffer + sizeof buffer, f);
            // to_chars writes no terminating zero, so the end of the text has to come from r.ptr.
            return std::string(buffer, r.ptr);
        }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}
