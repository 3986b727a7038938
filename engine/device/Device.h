#pragma once
#include <ctime>
#include <optional>
#include <string>

namespace rf {

// Facts about the device the game runs on. Each has a test override (cleared with
// ResetOverrides) so that tests never depend on the machine's locale or time zone.
class Device {
public:
    // The system language as a lower-case English name ("english", "french", ...): from the
    // first set of LANGUAGE, LC_ALL, LC_MESSAGES, LANG; "english" when none names a known
    // language (also for "C" and "POSIX").
    static std::string SystemLanguage();
    // The English name of a locale text such as "fr_FR.UTF-8", "pt-BR" or "de:en"; "" when
    // the language is unknown.
    static std::string LanguageFromLocale(const std::string& locale);
    // The platform's name in lower case: "linux", "android", "ios", "web", "windows", "macos".
    static std::string PlatformName();
    // The local clock as calendar fields, and the seconds since the Unix epoch it stands for.
    static std::tm LocalNow();
    static std::time_t Now();
    // The local time zone's offset from UTC in hours, fractional where the zone is (5.5).
    static double UtcOffsetHours();

    // The persistent data folder (the engine's --data-dir; else $XDG_DATA_HOME/ringfall).
    static std::string PersistentDataPath();
    // The shipped ("streaming") data folder (the engine's assets folder).
    static std::string StreamingAssetsPath();
    // The data folder when none was given: $XDG_DATA_HOME/ringfall, else ~/.local/share/ringfall.
    static std::string DefaultDataDir();

    static void OverrideLanguage(std::string language) { s_Language = std::move(language); }
    static void OverrideNow(std::time_t utcSeconds) { s_Now = utcSeconds; }
    static void OverrideUtcOffsetHours(double hours) { s_UtcOffset = hours; }
    static void ResetOverrides();

private:
    static inline std::optional<std::string> s_Language;
    static inline std::optional<std::time_t> s_Now;
    static inline std::optional<double> s_UtcOffset;
};

}  // namespace rf
