#pragma once
#include <boost/describe/class.hpp>
#include <string>

#include "game/config/IConfigModel.h"

// A content of the chest panel: type 0 is coins; "skin_reward" weighs the skin chest and "chest_reward_fallback" stands
// in for it when no skin is left to win.
class CMChestReward : public IConfigModel {
public:
    static constexpr const char* FullName = "Zandor.Config.Model.CMChestReward";

    CMChestReward() = default;
    CMChestReward(std::string id, int type, int amount, int weight)
        : id(std::move(id)), type(type), amount(amount), weight(weight) {}

    const std::string& Id() const override { return id; }
    int Type() const { return type; }
    int Amount() const { return amount; }
    int Weight() const { return weight; }

private:
    std::string id;
    int type = 0;
    int amount = 0;
    int weight = 0;

    BOOST_DESCRIBE_CLASS(CMChestReward, (), (), (), (id, type, amount, weight))
};
