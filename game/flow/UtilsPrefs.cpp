/*
 * Thin boolean and integer access over the integer settings store. Where UtilsPrefs::GetBool
 * merges absent and false, PrefsSp::GetBool tells them apart through its return value.
 */
#include "game/flow/UtilsPrefs.h"

#include "engine/storage/Settings.h"

bool UtilsPrefs::GetBool(const std::string& _ID) { return rf::Settings::HasKey(_ID) && rf::Settings::GetInt(_ID) == 1; }

int UtilsPrefs::GetInteger(const std::string& _ID) { return rf::Settings::GetInt(_ID, 0); }

void UtilsPrefs::SetInteger(const std::string& _ID, int _Value) { rf::Settings::SetInt(_ID, _Value); }

void PrefsSp::SetBool(const std::string& id, bool b) { rf::Settings::SetInt(id, b ? 1 : 0); }

bool PrefsSp::GetBool(const std::string& id, bool& b) {
    if (!rf::Settings::HasKey(id)) {
        b = false;
        return false;
    }
    b = rf::Settings::GetInt(id) == 1;
    return true;
}
