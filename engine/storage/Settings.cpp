/*
 * Forwards each static call to the current engine's store. Reads go through Store and quietly fall
 * back when there is none; sets and deletes go through Writable, which logs the loss before the
 * call is dropped.
 */
#include "engine/storage/Settings.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/storage/SettingsStore.h"

namespace rf {

// Looked up again on every call rather than cached, so a change of current engine takes effect at
// once.
SettingsStore* Settings::Store() {
    Engine* e = Engine::Current();
    return e ? &e->settings() : nullptr;
}

namespace {
// `op` puts the calling method's name in the log line; callers must still test the result for
// nullptr.
SettingsStore* Writable(const char* op) {
    SettingsStore* s = Settings::Store();
    if (!s) Debug::LogError(std::string("[Settings:") + op + "] no engine is running; the value is not saved");
    return s;
}
}  // namespace

int32_t Settings::GetInt(const std::string& key, int32_t def) {
    SettingsStore* s = Store();
    return s ? s->GetInt(key, def) : def;
}
float Settings::GetFloat(const std::string& key, float def) {
    SettingsStore* s = Store();
    return s ? s->GetFloat(key, def) : def;
}
std::string Settings::GetString(const std::string& key, const std::string& def) {
    SettingsStore* s = Store();
    return s ? s->GetString(key, def) : def;
}
void Settings::SetInt(const std::string& key, int32_t value) {
    if (SettingsStore* s = Writable("SetInt")) s->SetInt(key, value);
}
void Settings::SetFloat(const std::string& key, float value) {
    if (SettingsStore* s = Writable("SetFloat")) s->SetFloat(key, value);
}
void Settings::SetString(const std::string& key, const std::string& value) {
    if (SettingsStore* s = Writable("SetString")) s->SetString(key, value);
}
bool Settings::HasKey(const std::string& key) {
    SettingsStore* s = Store();
    // Without an engine this is false, matching the getters, which then return defaults.
    return s && s->HasKey(key);
}
void Settings::DeleteKey(const std::string& key) {
    if (SettingsStore* s = Writable("DeleteKey")) s->DeleteKey(key);
}
void Settings::DeleteAll() {
    if (SettingsStore* s = Writable("DeleteAll")) s->DeleteAll();
}
void Settings::Save() {
    // Uses Store, not Writable, so saving without an engine does nothing and logs nothing.
    if (SettingsStore* s = Store()) s->Save();
}

}  // namespace rf
