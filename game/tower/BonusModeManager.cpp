#include "game/tower/BonusModeManager.h"

#include "game/tower/Base.h"

bool BonusModeManager::IsNaturalBonusRound() { return (Base::currentLevel - 2) % 5 == 0; }

void BonusModeManager::SetupBonusMode() { IsBonusRound = true; }

void BonusModeManager::FinishBonusRound() { OnBonusRoundFinished.Raise(); }
