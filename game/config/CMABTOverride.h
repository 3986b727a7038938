#pragma once
#include <boost/describe/class.hpp>
#include <string>

#include "game/config/CMABTGroup.h"
#include "game/config/ConfigModelRef.h"
#include "game/config/IConfigModel.h"

// A member override of an A/B test: for the members of `group`, the record `itemId` of sheet `sheet` gets its member
// `property` set from the text `value`.
class CMABTOverride : public IConfigModel {
public:
    static constexpr const char* FullName = "Zandor.Config.Model.CMABTOverride";

    CMABTOverride() = default;

    const std::string& Id() const override { return id; }
    std::shared_ptr<CMABTGroup> Group() const { return group.Get(); }
    bool Active() const { return active; }
    const std::string& Sheet() const { return sheet; }
    const std::string& ItemId() const { return itemId; }
    const std::string& Property() const { return property; }
    const std::string& Value() const { return value; }

private:
    std::string id;
    ConfigModelRef<CMABTGroup> group;
    bool active = false;
    std::string sheet;
    std::string itemId;
    std::string property;
    std::string value;

    BOOST_DESCRIBE_CLASS(CMABTOverride, (), (), (), (id, group, active, sheet, itemId, property, value))
};
