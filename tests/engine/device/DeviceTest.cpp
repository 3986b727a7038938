/*
 * Checks what the device layer reports about language, platform and local time. The values come
 * from environment variables or from overrides set by static calls, both shared by the whole
 * process, so each test that changes them puts them back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/device/Device.h"

namespace {

TEST(DeviceTest, LocalesNameTheirLanguageInEnglish) {
    // Region and encoding do not matter, and both an underscore and a hyphen may follow the
    // language. In a list split by colons an unknown entry is passed over for the next one.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "english"},
        {"fr_FR.UTF-8", "french"},
        {"pt-BR", "portuguese"},
        {"de", "german"},
        {"xx:es_ES", "spanish"},
        {"nb_NO", "norwegian"},
        {"C", ""},
        {"POSIX", ""},
        {"", ""},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(rf::Device::LanguageFromLocale(locale), name) << locale;
}

TEST(DeviceTest, TheFirstSetLocaleVariableWinsAndTheOverrideBeatsThem) {
    const char* vars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> saved;
    // Saves what is set and clears all four, so the result does not depend on the machine that
    // runs the test.
    for (const char* v : vars) {
        if (const char* old = std::getenv(v)) saved.emplace_back(v, old);
        ::unsetenv(v);
    }
    // With no variable set, English is the fallback.
    EXPECT_EQ(rf::Device::SystemLanguage(), "english");
    ::setenv("LANG", "it_IT.UTF-8", 1);
    EXPECT_EQ(rf::Device::SystemLanguage(), "italian");
    ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
    // LC_ALL goes ahead of LANG, which is still set to Italian.
    EXPECT_EQ(rf::Device::SystemLanguage(), "japanese");
    ::setenv("LANGUAGE", "C", 1);  // names nothing: the next variable decides
    EXPECT_EQ(rf::Device::SystemLanguage(), "japanese");
    rf::Device::OverrideLanguage("french");
    EXPECT_EQ(rf::Device::SystemLanguage(), "french");
    rf::Device::ResetOverrides();
    // Clears the test's own values first, because a variable that was unset before is not in
    // saved. The checks above do not stop the test on failure, so this point is still reached.
    for (const char* v : vars) ::unsetenv(v);
    for (const auto& [k, v] : saved) ::setenv(k.c_str(), v.c_str(), 1);
}

TEST(DeviceTest, TheClockAndItsOffsetCanBeFixed) {
    EXPECT_EQ(rf::Device::PlatformName(), "linux");
    rf::Device::OverrideNow(1700000000);  // 2023-11-14 22:13:20 UTC
    rf::Device::OverrideUtcOffsetHours(5.5);
    EXPECT_DOUBLE_EQ(rf::Device::UtcOffsetHours(), 5.5);
    const std::tm local = rf::Device::LocalNow();
    // tm_year counts from 1900.
    EXPECT_EQ(local.tm_year + 1900, 2023);
    EXPECT_EQ(local.tm_mday, 15);
    // 22:13 plus an offset of 5 hours 30 minutes is 27:43, so the local time is 03:43 on the
    // following day. The half hour shows that the offset is not cut to whole hours.
    EXPECT_EQ(local.tm_hour, 3);
    EXPECT_EQ(local.tm_min, 43);
    rf::Device::ResetOverrides();
}

}  // namespace
