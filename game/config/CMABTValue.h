/*
 * Holds one configuration record as private fields that are open only through getters, and lists
 * those fields for Boost.Describe so that generic code can reach them by name.
 */
#pragma once
#include <boost/describe/class.hpp>
#include <string>

#include "game/config/CMABTGroup.h"
#include "game/config/ConfigModelRef.h"
#include "game/config/IConfigModel.h"

// A named text of an A/B test: `groupValue` for the members of `group` while active, `defaultValue` otherwise.
class CMABTValue : public IConfigModel {
public:
    static constexpr const char* FullName = "Zandor.Config.Model.CMABTValue";

    CMABTValue() = default;

    const std::string& Id() const override { return id; }
    // The reference is resolved on each call; choosing between the two texts is left to the
    // caller.
    std::shared_ptr<CMABTGroup> Group() const { return group.Get(); }
    bool Active() const { return active; }
    const std::string& DefaultValue() const { return defaultValue; }
    const std::string& GroupValue() const { return groupValue; }

private:
    std::string id;
    ConfigModelRef<CMABTGroup> group;
    bool active = false;
    std::string defaultValue;
    std::string groupValue;

    // A field added above must be listed here too, or the description leaves it out.
    BOOST_DESCRIBE_CLASS(CMABTValue, (), (), (), (id, group, active, defaultValue, groupValue))
};
