#pragma once
#include <boost/describe/class.hpp>
#include <string>

#include "game/config/IConfigModel.h"

// A milestone of the totalizer: `cost` event points for reward `type` (0 chest, 1 multi-chest), drawn with template
// `templateId` ("Blue", "Gold", "Skin").
class CMReward : public IConfigModel {
public:
    static constexpr const char* FullName = "Zandor.Config.Model.CMReward";

    CMReward() = default;

    const std::string& Id() const override { return id; }
    int Index() const { return index; }
    const std::string& LocaleId() const { return localeId; }
    int Cost() const { return cost; }
    int Type() const { return type; }
    int RewardId() const { return rewardId; }
    const std::string& RewardIcon() const { return rewardIcon; }
    const std::string& TemplateId() const { return templateId; }

private:
    std::string id;
    int index = 0;
    std::string localeId;
    int cost = 0;
    int type = 0;
    int rewardId = 0;
    std::string rewardIcon;
    std::string templateId;

    BOOST_DESCRIBE_CLASS(CMReward, (), (), (), (id, index, localeId, cost, type, rewardId, rewardIcon, templateId))
};
