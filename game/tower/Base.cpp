#include "game/tower/Base.h"

#include "engine/storage/Settings.h"

void Base::Awake() { currentLevel = rf::Settings::GetInt("currentLevel", 0); }
