/*
 * Answers questions about the machine: its language, platform, clock, time zone and data folders.
 * Language, time and offset look first at a static optional that an override may have filled, and
 * ask the operating system only when it is empty. The clock methods build on each other, so a
 * fixed time from Now also reaches LocalNow and UtcOffsetHours. The folder methods prefer what the
 * current engine knows and fall back to the environment or a fixed relative name.
 */
#include "engine/device/Device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace rf {

namespace {

// Several codes may share a name ("nb", "nn" and "no" all give "norwegian"), so the table can't be
// reversed into a unique code.
const std::map<std::string, std::string>& Languages() {
    static const std::map<std::string, std::string> names = {
        {"af", "afrikaans"},  {"ar", "arabic"},        {"eu", "basque"},        {"be", "belarusian"},
        {"bg", "bulgarian"},  {"ca", "catalan"},       {"zh", "chinese"},       {"cs", "czech"},
        {"da", "danish"},     {"nl", "dutch"},         {"en", "english"},       {"et", "estonian"},
        {"fo", "faroese"},    {"fi", "finnish"},       {"fr", "french"},        {"de", "german"},
        {"el", "greek"},      {"he", "hebrew"},        {"hu", "hungarian"},     {"is", "icelandic"},
        {"id", "indonesian"}, {"it", "italian"},       {"ja", "japanese"},      {"ko", "korean"},
        {"lv", "latvian"},    {"lt", "lithuanian"},    {"nb", "norwegian"},     {"nn", "norwegian"},
        {"no", "norwegian"},  {"pl", "polish"},        {"pt", "portuguese"},    {"ro", "romanian"},
        {"ru", "russian"},    {"sr", "serbocroatian"}, {"hr", "serbocroatian"}, {"sk", "slovak"},
        {"sl", "slovenian"},  {"es", "spanish"},       {"sv", "swedish"},       {"th", "thai"},
        {"tr", "turkish"},    {"uk", "ukrainian"},     {"vi", "vietnamese"},    {"hi", "hindi"},
        {"ms", "malay"},      {"fa", "persian"},
    };
    return names;
}

}  // namespace

// Takes the leading letters of each entry, lower-cased, so "pt-BR" is looked up as "pt" and
// "fr_FR.UTF-8" as "fr". "C" becomes "c", which is not in the table.
std::string Device::LanguageFromLocale(const std::string& locale) {
    // LANGUAGE may list several ("de:en"); the first known one wins.
    size_t start = 0;
    while (start <= locale.size()) {
        size_t end = locale.find(':', start);
        if (end == std::string::npos) end = locale.size();
        std::string code;
        for (size_t i = start; i < end && std::isalpha(static_cast<unsigned char>(locale[i])); ++i) {
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
        }
        if (auto it = Languages().find(code); it != Languages().end()) return it->second;
        // After the last entry this is size + 1, which ends the loop.
        start = end + 1;
    }
    return "";
}

std::string Device::SystemLanguage() {
    if (s_Language) return *s_Language;
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // A variable that is set but names no known language, such as LC_ALL=C, doesn't end the
        // search either; the next one is tried.
        if (!value || !*value) continue;
        const std::string name = LanguageFromLocale(value);
        if (!name.empty()) return name;
    }
    return "english";
}

std::string Device::PlatformName() {
#if defined(__EMSCRIPTEN__)
    return "web";
#elif defined(__ANDROID__)
    return "android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return "ios";
#else
    return "macos";
#endif
#elif defined(_WIN32)
    return "windows";
#else
    return "linux";
#endif
}

std::time_t Device::Now() {
    return s_Now ? *s_Now : std::time(nullptr);
}

double Device::UtcOffsetHours() {
    if (s_UtcOffset) return *s_UtcOffset;
    const std::time_t now = Now();
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC: 19800 gives 5.5, and zones west of UTC give negative
    // hours.
    return static_cast<double>(local.tm_gmtoff) / 3600.0;
}

std::tm Device::LocalNow() {
    const std::time_t now = Now();
    std::tm out{};
    if (s_UtcOffset) {
        // The overridden zone: shift UTC by the offset.
        const std::time_t shifted = now + static_cast<std::time_t>(*s_UtcOffset * 3600.0);
        // The offset is already added (5.5 hours is 19800 seconds), so converting as UTC keeps the
        // machine's own zone from being applied on top.
        gmtime_r(&shifted, &out);
        out.tm_isdst = 0;
        return out;
    }
    localtime_r(&now, &out);
    return out;
}

std::string Device::DefaultDataDir() {
    // An empty variable counts as unset; otherwise the result would be a path at the file system
    // root.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/ringfall";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/ringfall";
    return "ringfall-data";
}

std::string Device::PersistentDataPath() {
    Engine* engine = Engine::Current();
    if (engine && !engine->options().dataDir.empty()) return engine->options().dataDir;
    return DefaultDataDir();
}

std::string Device::StreamingAssetsPath() {
    Engine* engine = Engine::Current();
    return engine ? engine->resources().assetsDir() : std::string("assets");
}

void Device::ResetOverrides() {
    s_Language.reset();
    s_Now.reset();
    s_UtcOffset.reset();
}

}  // namespace rf
