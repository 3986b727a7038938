#include "game/features/chests/ChestManager.h"

#include "engine/storage/Settings.h"

// Read through to the store every time: it serves reads from memory, and a cached copy
// could go stale across engines (tests) or a reset of the store.
int ChestManager::Keys() { return rf::Settings::GetInt(KeysKey, 0); }

void ChestManager::RewardKey() {
    rf::Settings::SetInt(KeysKey, Keys() + 1);
    rf::Settings::Save();
}

void ChestManager::ConsumeKeys() {
    rf::Settings::SetInt(KeysKey, 0);
    rf::Settings::Save();
}
