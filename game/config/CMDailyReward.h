#pragma once
#include <boost/describe/class.hpp>
#include <string>
#include <vector>

#include "game/config/IConfigModel.h"

// A day of the daily reward cycle: type 0 coins (`value`), type 1 a skin (the first locked one of `items`);
// "daily_reward_fallback" pays coins when no skin is left.
class CMDailyReward : public IConfigModel {
public:
    static constexpr const char* FullName = "Zandor.Config.Model.CMDailyReward";

    CMDailyReward() = default;

    const std::string& Id() const override { return id; }
    int Type() const { return type; }
    int Value() const { return value; }
    const std::vector<int>& Items() const { return items; }
    const std::string& Sprite() const { return sprite; }

private:
    std::string id;
    int type = 0;
    int value = 0;
    std::vector<int> items;
    std::string sprite;

    BOOST_DESCRIBE_CLASS(CMDailyReward, (), (), (), (id, type, value, items, sprite))
};
