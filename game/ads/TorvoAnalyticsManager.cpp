/*
 * Gathers properties in one shared set until SendEvent hands them over and empties it, so whatever
 * was added belongs to the next event sent.
 */
#include "game/ads/TorvoAnalyticsManager.h"

#include "sdk/Gravlin.h"

void TorvoAnalyticsManager::AddNewEvent(const std::string& key, AnalyticsValue value) {
    if (!m_AnalyticsDict.Add(key, std::move(value))) {
        rf::Debug::LogError("[TorvoAnalyticsManager:AddNewEvent] the key " + key +
                            " is already in the event; send or clear the previous event first");
    }
}

void TorvoAnalyticsManager::SendEvent(const std::string& eventName) {
    // The set is passed by pointer, so it is cleared only after the call.
    Gravlin::TrackCustomEvent(eventName, &m_AnalyticsDict);
    m_AnalyticsDict.Clear();
}
