#pragma once
#include <string>

// A record of the config model: one row of a sheet, identified by its id.
class IConfigModel {
public:
    virtual ~IConfigModel() = default;
    virtual const std::string& Id() const = 0;
};
