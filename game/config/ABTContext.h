#pragma once
#include <cstdint>
#include <string>

// The facts an A/B decision depends on: the clock, the device and the configuration.
// The start-up sequence fills it from the device and the config manager; tests set it.
struct ABTContext {
    int64_t nowUtcSeconds = 0;       // the current UTC time, seconds since 1970-01-01
    float utcOffsetHours = 0.0f;     // the device's current UTC offset (5.5 at UTC+5:30)
    std::string language;            // the device language as the platform names it ("english")
    std::string platform;            // the platform name ("android")
    int configVersion = 0;           // the configuration version this build reads
    bool configInitialised = false;  // whether the configuration was obtained
};
