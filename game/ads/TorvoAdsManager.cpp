/*
 * Picks the ad settings for the player's variant once, then checks each interstitial request
 * against them before passing it to the SDK. Awake must run before OnFirstEnable, which reads the
 * instance stored there.
 */
#include "game/ads/TorvoAdsManager.h"

#include "game/tower/Base.h"
#include "game/tower/mc.h"
#include "sdk/Gravlin.h"

void TorvoAdsManager::Awake() {
    m_MCInstance = mc::Instance();
    isAdsAvailable = true;
}

void TorvoAdsManager::OnFirstEnable() {
    const GameType variant = m_MCInstance ? m_MCInstance->gameId : GameType::GAME_NORMAL;
    // The base settings stay in force unless an entry matches; the first match wins.
    m_CurrentAdData = m_BaseAdData;
    for (const AdsABTest& entry : m_AdsDatas) {
        if (entry.m_GameType == variant) {
            m_CurrentAdData = entry.m_AdData;
            break;
        }
    }
    if (isAdsAvailable) Gravlin::ShowBanner([](float height) { MyBannerDisplayedCallback.Raise(height); });
}

void TorvoAdsManager::ShowInterstitial(std::function<void()> completion) {
    Base* base = Base::Instance();
    const int level = base ? base->currentLevel : 0;
    // With a limit of 3, levels 0 to 2 show no ad and level 3 is the first that may. Without a
    // Base the level counts as 0. The completion still runs, so the caller's flow goes on.
    if (level < m_CurrentAdData.m_OnBoardingMaxLevel || !isAdsAvailable) {
        if (completion) completion();
        return;
    }
    if (m_CurrentAdData.m_ForceAd) {
        ShowForcedInterstitial(std::move(completion));
        return;
    }
    Gravlin::ShowInterstitial(std::move(completion), false);
}

void TorvoAdsManager::ShowForcedInterstitial(std::function<void()> completion) {
    if (!isAdsAvailable) {
        if (completion) completion();
        return;
    }
    rf::Debug::LogError("--- Forced Interstitial");
    Gravlin::ShowInterstitial(std::move(completion), true);
}

bool TorvoAdsManager::IsVideoReady() const { return Gravlin::IsRewardedVideoAvailable(); }

void TorvoAdsManager::ShowVideo(std::function<void(bool)> callback) { Gravlin::ShowRewardedVideo(std::move(callback)); }
