#pragma once
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace rftest {

// A test name for a table row: its index (so names stay unique) and a short label taken
// from the case, with each run of characters other than letters and digits turned into
// one '_'. Memory bytes of the case never show up in CTest's list this way.
inline std::string CaseName(size_t index, std::string_view label, size_t maxLabel = 32) {
    std::string name = (index < 10 ? "0" : "") + std::to_string(index);
    bool gap = true;
    for (const char c : label) {
        if (name.size() >= maxLabel + 3) break;
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap) name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

}  // namespace rftest
