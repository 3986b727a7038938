#pragma once
#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/config/ABTContext.h"
#include "game/config/IConfigModel.h"

// An A/B test group: who may join (dates, configuration versions, time zones, languages,
// platforms) and which share of them is admitted.
class CMABTGroup : public IConfigModel {
public:
    static constexpr const char* FullName = "Zandor.Config.Model.CMABTGroup";

    CMABTGroup() = default;

    const std::string& Id() const override { return id; }
    bool Active() const { return active; }
    float RolloutPercentage() const { return rolloutPercentage; }
    const std::string& StartDate() const { return startDate; }
    const std::string& EndDate() const { return endDate; }
    int MinConfigVersion() const { return minConfigVersion; }
    int MaxConfigVersion() const { return maxConfigVersion; }
    const std::vector<std::string>& Languages() const { return languages; }
    const std::vector<std::string>& Platforms() const { return platforms; }
    bool FilterTimeZone() const { return filterTimeZone; }
    int MinTimeZone() const { return minTimeZone; }
    int MaxTimeZone() const { return maxTimeZone; }

    // Whether the group runs now for this build and time zone; the first failing check
    // is logged when verbose.
    bool CheckActive(bool verbose, const ABTContext& context) const;
    // Whether the device's language and platform are in the group's lists (empty = any).
    bool CheckUser(bool verbose, const ABTContext& context) const;

    // A date ("2026-01-31") or date-time ("2026-01-31T10:00[:00[.000]]", a blank for the
    // "T", an optional "Z") read as UTC, in seconds since 1970; none when it does not parse.
    static std::optional<int64_t> ParseDateTime(const std::string& text);

private:
    std::string id;
    bool active = false;
    float rolloutPercentage = 0.0f;
    std::string startDate;
    std::string endDate;
    int minConfigVersion = 0;
    int maxConfigVersion = 0;
    std::vector<std::string> languages;
    std::vector<std::string> platforms;
    bool filterTimeZone = false;
    int minTimeZone = 0;
    int maxTimeZone = 0;

    BOOST_DESCRIBE_CLASS(CMABTGroup, (), (), (),
                         (id, active, rolloutPercentage, startDate, endDate, minConfigVersion, maxConfigVersion,
                          languages, platforms, filterTimeZone, minTimeZone, maxTimeZone))
};
