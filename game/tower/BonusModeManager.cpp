/*
 * Tells when a bonus round is due, switches the scene into it and signals its end.
 */
#include "game/tower/BonusModeManager.h"

#include "engine/core/Find.h"
#include "game/tower/Base.h"

// Indexes 2, 7 and 12 match; 0 and 1 leave -2 and -1.
bool BonusModeManager::IsNaturalBonusRound() { return (Base::currentLevel - 2) % 5 == 0; }

void BonusModeManager::SetupBonusMode() {
    if (!bgRefs) bgRefs = rf::FindObjectOfType<BgRefs>(true);
    if (!geoRefs) geoRefs = rf::FindObjectOfType<GeoRefs>(true);
    if (BgRefs* bg = bgRefs.Get()) bg->ShowEvent(true);
    if (GeoRefs* geo = geoRefs.Get()) geo->ShowEvent(true);
    IsBonusRound = true;
}

// IsBonusRound stays set here.
void BonusModeManager::FinishBonusRound() { OnBonusRoundFinished.Raise(); }
