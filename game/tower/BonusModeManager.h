#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/flow/SingletonMB.h"
#include "game/tower/BgRefs.h"
#include "game/tower/GeoRefs.h"

// State of the bonus round. Only what the tower reads and sets so far; the round's screens,
// wheel and HUD changes come with the bonus round itself. The state is static so that it
// outlives the reload that starts a round.
class BonusModeManager : public SingletonMB<BonusModeManager> {
public:
    // A bonus round is being played.
    static inline bool IsBonusRound = false;

    // Whether the level index is due a natural bonus round: (index − 2) mod 5 = 0.
    static bool IsNaturalBonusRound();
    // Normal and event backgrounds and geometry (found in the scene when not authored).
    rf::Ref<BgRefs> bgRefs;
    rf::Ref<GeoRefs> geoRefs;

    // Puts the scene into bonus mode: the event background and geometry replace the
    // normal ones, and the round is marked running.
    void SetupBonusMode();
    // The ball reached a danger sector or the goal in the round: the round's play is over.
    // Raises OnBonusRoundFinished; the results panel and the reward wheel listen to it.
    void FinishBonusRound();
    rf::Event<> OnBonusRoundFinished;
};
