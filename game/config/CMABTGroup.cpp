/*
 * Decides whether a test group is running and whether a player fits it. CheckActive tests the
 * switch, the dates, the config version and the time zone; CheckUser tests language and platform.
 * Dates go through ParseDateTime, which moves one position along the text with ReadNumber and
 * Expect and gives up at the first mismatch. The checks use only the group's fields and the given
 * context, and `verbose` affects nothing but the logs.
 */
#include "game/config/CMABTGroup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

#include "engine/core/Debug.h"
#include "game/config/ReflectionConvert.h"

namespace {

std::string Lower(std::string s) {
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Reads exactly `digits` decimal digits at `pos`.
bool ReadNumber(const std::string& s, size_t& pos, size_t digits, int& out) {
    if (pos + digits > s.size()) return false;
    for (size_t i = pos; i < pos + digits; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    // Every character is known to be a digit by now, so signs and blanks are refused and the
    // conversion cannot stop early. On failure above, neither pos nor out has changed.
    std::from_chars(s.data() + pos, s.data() + pos + digits, out);
    pos += digits;
    return true;
}

bool Expect(const std::string& s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

bool InList(const std::vector<std::string>& list, const std::string& name) {
    const std::string lower = Lower(name);
    return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return Lower(e) == lower; });
}

}  // namespace

std::optional<int64_t> CMABTGroup::ParseDateTime(const std::string& text) {
    using namespace std::chrono;
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (!ReadNumber(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !ReadNumber(text, pos, 2, d))
        return std::nullopt;
    const year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // Catches what the digit count cannot, such as month 13 or 29 February outside a leap year.
    if (!ymd.ok()) return std::nullopt;
    // The time is optional; a date alone means midnight at the start of that day.
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        ++pos;
        if (!ReadNumber(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, mi))
            return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadNumber(text, pos, 2, sec)) return std::nullopt;
            if (pos < text.size() && text[pos] == '.') {
                // Fractions must have at least one digit but are dropped: 12:00:00.75 counts as
                // 12:00:00.
                ++pos;
                const size_t start = pos;
                while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
                if (pos == start) return std::nullopt;
            }
        }
        if (h > 23 || mi > 59 || sec > 59) return std::nullopt;
    }
    // The Z is optional, and text without it is read as UTC as well.
    if (pos < text.size() && text[pos] == 'Z') ++pos;
    // Anything left over refuses the whole text, including an offset such as +02:00.
    if (pos != text.size()) return std::nullopt;
    const auto days = sys_days(ymd).time_since_epoch().count();
    // One day after the epoch at 01:00:05 gives 86400 + 3600 + 5 = 90005; days before the epoch
    // count as negative.
    return static_cast<int64_t>(days) * 86400 + h * 3600 + mi * 60 + sec;
}

bool CMABTGroup::CheckActive(bool verbose, const ABTContext& context) const {
    auto fail = [&](const std::string& line) {
        if (verbose) rf::Debug::Log(line);
        return false;
    };
    if (!active) return fail("[CMABTGroup.CheckActive] group " + id + " is not active");
    if (!startDate.empty()) {
        auto start = ParseDateTime(startDate);
        // The start second itself counts as active. A date that cannot be read also keeps the
        // group inactive, with the same log line.
        if (!start || context.nowUtcSeconds < *start)
            return fail("[CMABTGroup.CheckActive] group " + id + " start date " + startDate + " is in the future");
    }
    if (!endDate.empty()) {
        auto end = ParseDateTime(endDate);
        // The end second is still included. An end date without a time stops the group at 00:00:00
        // of that day, so the rest of the day is not covered.
        if (!end || context.nowUtcSeconds > *end)
            return fail("[CMABTGroup.CheckActive] group " + id + " end date " + endDate + " is in the past");
    }
    // Both limits belong to the range.
    if (context.configVersion < minConfigVersion || context.configVersion > maxConfigVersion)
        return fail("[CMABTGroup.CheckActive] config version " + std::to_string(context.configVersion) +
                    " is not within group " + id + " version range");
    // Offsets are compared as fractions of hours: with a range of 1 to 5, a device at 5.5 is
    // outside.
    if (filterTimeZone && (context.utcOffsetHours < static_cast<float>(minTimeZone) ||
                           context.utcOffsetHours > static_cast<float>(maxTimeZone)))
        return fail("[CMABTGroup.CheckActive] user time zone " + ReflectionConvert::ToText(context.utcOffsetHours) +
                    " is not within group " + id + " time zone range");
    return true;
}

bool CMABTGroup::CheckUser(bool verbose, const ABTContext& context) const {
    // An empty list admits everyone; otherwise the names are compared without regard to case.
    if (!languages.empty() && !InList(languages, context.language)) {
        if (verbose)
            rf::Debug::Log("[CMABTGroup.CheckUser] user language " + Lower(context.language) + " is not in group " +
                           id + " language list");
        return false;
    }
    if (!platforms.empty() && !InList(platforms, context.platform)) {
        if (verbose)
            rf::Debug::Log("[CMABTGroup.CheckUser] user platform " + Lower(context.platform) + " is not in group " +
                           id + " platform list");
        return false;
    }
    return true;
}
