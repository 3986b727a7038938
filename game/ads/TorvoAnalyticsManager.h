#pragma once
#include <string>

#include "game/flow/SingletonMB.h"
#include "sdk/AnalyticsParams.h"

// Collects the properties of one analytics event and sends it under a name.
class TorvoAnalyticsManager : public SingletonMB<TorvoAnalyticsManager> {
public:
    // Adds a property; a key already present is refused with an error log.
    void AddNewEvent(const std::string& key, AnalyticsValue value);
    // Sends the collected properties under the name, then clears them.
    void SendEvent(const std::string& eventName);
    void ClearAnalyticsDictionary() { m_AnalyticsDict.Clear(); }
    // The properties collected so far (handed to the SDK by senders that send themselves).
    const AnalyticsParams& AnalyticsDict() const { return m_AnalyticsDict; }

private:
    AnalyticsParams m_AnalyticsDict;
};
