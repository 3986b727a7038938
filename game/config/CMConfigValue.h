#pragma once
#include <boost/describe/class.hpp>
#include <string>

#include "game/config/IConfigModel.h"

// A switch of the live-ops tools; the game itself reads none.
class CMConfigValue : public IConfigModel {
public:
    static constexpr const char* FullName = "Zandor.Config.Model.CMConfigValue";

    CMConfigValue() = default;

    const std::string& Id() const override { return id; }
    bool EventIndicators() const { return eventIndicators; }

private:
    std::string id;
    bool eventIndicators = false;

    BOOST_DESCRIBE_CLASS(CMConfigValue, (), (), (), (id, eventIndicators))
};
