#pragma once
#include <boost/describe/class.hpp>
#include <string>

#include "game/config/IConfigModel.h"

// A platform piece and the level group (current level / 5) from which it is unlocked.
class CMGamePieces : public IConfigModel {
public:
    static constexpr const char* FullName = "Zandor.Config.Model.CMGamePieces";

    CMGamePieces() = default;

    const std::string& Id() const override { return id; }
    int Level() const { return level; }
    const std::string& Icon() const { return icon; }

private:
    std::string id;
    int level = 0;
    std::string icon;

    BOOST_DESCRIBE_CLASS(CMGamePieces, (), (), (), (id, level, icon))
};
