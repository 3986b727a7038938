#pragma once
#include <boost/describe/class.hpp>
#include <string>

#include "game/config/IConfigModel.h"

// A slice of the menu wheel: `type` "coin" or "torvo", `value` the amount, `icon` the picture name.
class CMWheelReward : public IConfigModel {
public:
    static constexpr const char* FullName = "Zandor.Config.Model.CMWheelReward";

    CMWheelReward() = default;

    const std::string& Id() const override { return id; }
    int Index() const { return index; }
    int Weight() const { return weight; }
    const std::string& Type() const { return type; }
    int Value() const { return value; }
    const std::string& Icon() const { return icon; }

private:
    std::string id;
    int index = 0;
    int weight = 0;
    std::string type;
    int value = 0;
    std::string icon;

    BOOST_DESCRIBE_CLASS(CMWheelReward, (), (), (), (id, index, weight, type, value, icon))
};
