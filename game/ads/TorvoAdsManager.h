#pragma once
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/ads/AdData.h"
#include "game/flow/SingletonMB.h"

class mc;

// Decides whether an interstitial is shown (onboarding levels, forced mode per variant),
// starts the banner, and forwards rewarded-video requests to the SDK.
class TorvoAdsManager : public SingletonMB<TorvoAdsManager> {
public:
    std::vector<AdsABTest> m_AdsDatas;  // per variant; authored with the scene
    AdData m_BaseAdData;                // when no entry matches the variant
    AdData m_CurrentAdData;
    rf::Ref<mc> m_MCInstance;

    // The ads switch; a developer screen may turn it off.
    static inline bool isAdsAvailable = true;
    static inline rf::Event<float> MyBannerDisplayedCallback;

    // Shows an interstitial when allowed; the completion (may be empty) always runs, at
    // once when no ad is asked for, else when the SDK reports the ad closed or not shown.
    void ShowInterstitial(std::function<void()> completion);
    // Asks for an interstitial ignoring the SDK's pacing.
    void ShowForcedInterstitial(std::function<void()> completion);
    bool IsVideoReady() const;
    // Plays a rewarded video; callers test IsVideoReady first.
    void ShowVideo(std::function<void(bool)> callback);

protected:
    void Awake() override;
    void OnFirstEnable() override;
};
