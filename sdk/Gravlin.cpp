/*
 * Simulates an ad, analytics, cohort and consent service in memory, driven by Update. One static
 * State holds the current session, which Start replaces whole, plus the callback queue and the
 * presenter, which outlive sessions. Public calls mostly pass through Touch, which starts a
 * default session when Init has not been called. Ads and the consent screen are timers: Update
 * counts them down, closes them and then runs the queued callbacks, so callers get their answers
 * from Update or Shutdown and not inside their own call.
 */
#include "sdk/Gravlin.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/storage/SettingsStore.h"

namespace {

// Settings keys: the cohort is read and written here, while the consent answer is only read.
const char* const kCohortKey = "gravlin:cohort";
const char* const kGdprAppliesKey = "gravlin:gdpr:applies";
const char* const kFallbackCohort = "GAME_NORMAL";
const char* const kAnalyticsFile = "analytics.jsonl";

std::string Tag(const char* origin) { return std::string("[Gravlin:") + origin + "] "; }
void LogInfo(const char* origin, const std::string& message) { rf::Debug::Log(Tag(origin) + message); }
void LogWarn(const char* origin, const std::string& message) { rf::Debug::LogWarning(Tag(origin) + message); }
void LogErr(const char* origin, const std::string& message) { rf::Debug::LogError(Tag(origin) + message); }

// Durations and intervals from options or tools: anything not a positive finite number is 0.
double NonNegative(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0; }

// One decimal for log texts: 12.34 becomes "12.3 s".
std::string Seconds(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", seconds);
    return buf;
}

std::string TypeSuffix(const std::string& type) { return type.empty() ? "" : " (" + type + ")"; }

const char* KindName(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded video"; }

}  // namespace

// Splits what a new session resets from what must survive it. started means that a session exists,
// initialized that Init made it; a session started by an early call has the first without the
// second.
struct Gravlin::State {
    // What one run owns; Init starts a fresh one, Shutdown leaves it readable.
    struct Session {
        // The ad on screen. Its kind decides which callback is filled: rewardedCallback for a
        // rewarded video, completion for an interstitial.
        struct ActiveAd {
            AdKind kind = AdKind::Interstitial;
            double remaining = 0.0;
            bool rewardEarned = false;
            std::function<void(bool)> rewardedCallback;
            std::function<void()> completion;
        };

        GravlinOptions options;
        double time = 0.0;  // real seconds since Init

        // Empty while no ad is up; holding a single ad is what makes a second request refusable.
        std::optional<ActiveAd> ad;
        bool rewardedAvailable = true;
        RewardedOutcome rewardedOutcome = RewardedOutcome::Rewarded;
        double interstitialSeconds = 0.0;
        double rewardedSeconds = 0.0;
        // Needed because lastInterstitialStart begins at 0, which would otherwise look like an ad
        // shown at the very start.
        bool anyInterstitialShown = false;
        double lastInterstitialStart = 0.0;
        // Requested counts include refused calls; shown counts rise only in StartAd.
        int interstitialsRequested = 0;
        int interstitialsShown = 0;
        int rewardedRequested = 0;
        int rewardedShown = 0;

        bool bannerShown = false;
        bool crossPromoShown = false;
        bool gdprShown = false;
        double gdprRemaining = 0.0;
        std::vector<std::function<void()>> gdprClosers;

        std::string cohort;
        std::vector<TrackedEvent> events;
        std::ofstream file;
        // Once set, file writing stays off for the rest of the session and events are kept in
        // memory.
        bool fileFailed = false;

        int gamesStarted = 0;
        int gamesFinished = 0;
        float lastScore = 0.0f;
    };

    Session session;
    bool started = false;      // options applied, by Init or by a call before it
    bool initialized = false;  // Init called and no Shutdown since
    bool warnedBeforeInit = false;
    // Owed callbacks outlive sessions: nothing handed in is ever dropped.
    std::vector<std::function<void()>> pending;
    // Told true when an ad opens and false when it closes. It lies outside Session, so Init and
    // Shutdown keep it.
    std::function<void(AdKind, bool)> presenter;
};

Gravlin::State& Gravlin::Self() {
    static State state;
    return state;
}

// ---- lifecycle ------------------------------------------------------------------------

void Gravlin::Init(const GravlinOptions& options) {
    State& s = Self();
    if (s.initialized) LogWarn("Init", "called again without Shutdown; restarting");
    // Must come before Start, which overwrites the session: it moves the callbacks of an open ad
    // or consent screen into the queue, where they survive.
    if (s.started) EndSession("Init");
    Start(options, false);
}

// Ends the session and runs the owed callbacks at once instead of leaving them for an Update. The
// flags are cleared first, so a callback that calls back in finds the service stopped.
void Gravlin::Shutdown() {
    State& s = Self();
    if (s.started) {
        EndSession("Shutdown");
        LogInfo("Shutdown", "stopped");
    }
    s.started = false;
    s.initialized = false;
    s.warnedBeforeInit = false;
    RunPending();
}

// Closes what has run out before running the queue, so an ad that ends in this step answers in the
// same call. An ad with a duration of 0 closes at the next Update, even when the step is 0.
void Gravlin::Update(float realDeltaSeconds) {
    State& s = Self();
    const double step = NonNegative(realDeltaSeconds);
    s.session.time += step;
    if (s.session.ad) {
        s.session.ad->remaining -= step;
        if (s.session.ad->remaining <= 0.0) FinishAd(false);
    }
    if (s.session.gdprShown) {
        s.session.gdprRemaining -= step;
        if (s.session.gdprRemaining <= 0.0) CloseGdprSettings();
    }
    RunPending();
}

// Builds a fresh session from the options, so counters, events and times begin again. An implicit
// start leaves initialized false, which lets a later Init replace the defaults with real options.
void Gravlin::Start(const GravlinOptions& options, bool implicit) {
    State& s = Self();
    State::Session& run = s.session;
    if (run.file.is_open()) run.file.close();
    run = State::Session{};
    run.options = options;
    run.rewardedAvailable = options.rewardedAvailable;
    run.interstitialSeconds = NonNegative(options.interstitialSeconds);
    run.rewardedSeconds = NonNegative(options.rewardedSeconds);
    s.started = true;
    s.initialized = !implicit;
    if (!options.store && !implicit) {
        LogWarn("Init", "no settings store; the cohort is kept in memory and consent uses the default");
    }
    // Reads run.options, so it has to follow the assignment above.
    ChooseCohort();
    if (!implicit) LogInfo("Init", "started, cohort " + run.cohort);
}

// Cuts short whatever is open and queues its callbacks without running them; that is left to the
// caller or the next Update. Events and counters remain readable.
void Gravlin::EndSession(const char* origin) {
    State::Session& run = Self().session;
    if (run.ad) {
        LogInfo(origin, std::string(KindName(run.ad->kind)) + " closed early");
        FinishAd(true);
    }
    if (run.gdprShown) CloseGdprSettings();
    run.bannerShown = false;
    run.crossPromoShown = false;
    if (run.file.is_open()) run.file.close();
}

// Makes sure that a session exists before a public call uses it. The warning is logged once and is
// armed again by Shutdown.
void Gravlin::Touch(const char* origin) {
    State& s = Self();
    if (s.initialized) return;
    if (!s.warnedBeforeInit) {
        s.warnedBeforeInit = true;
        LogWarn(origin, "called before Init; using default options");
    }
    if (!s.started) Start(GravlinOptions{}, true);
}

// ---- callbacks ------------------------------------------------------------------------

void Gravlin::Queue(std::function<void()> call) { Self().pending.push_back(std::move(call)); }

void Gravlin::RunPending() {
    // Callbacks queued while these run (a retry from a failed ad, say) wait for the next
    // Update, so a callback never runs inside the call that handed it in.
    std::vector<std::function<void()>> batch;
    // The swap also keeps this loop valid: a callback that queues another one grows pending and
    // not the batch being walked.
    batch.swap(Self().pending);
    for (std::function<void()>& call : batch) {
        // Caught one by one, so a callback that throws does not keep the rest from running.
        try {
            call();
        } catch (const std::exception& e) {
            LogErr("Update", std::string("callback threw: ") + e.what());
        } catch (...) {
            LogErr("Update", "callback threw");
        }
    }
}

void Gravlin::SetAdPresenter(std::function<void(AdKind kind, bool showing)> presenter) {
    Self().presenter = std::move(presenter);
}

// ---- ads ------------------------------------------------------------------------------

void Gravlin::StartAd(AdKind kind, std::function<void(bool)> rewarded, std::function<void()> completion) {
    State::Session& run = Self().session;
    State::Session::ActiveAd ad;
    ad.kind = kind;
    if (kind == AdKind::Interstitial) {
        ad.remaining = run.interstitialSeconds;
        ad.completion = std::move(completion);
        ++run.interstitialsShown;
        run.anyInterstitialShown = true;
        // The interval runs from the start of an ad, so its own length counts: one started at 40 s
        // with an interval of 30 s allows the next at 70 s.
        run.lastInterstitialStart = run.time;
    } else {
        ad.remaining = run.rewardedSeconds;
        // Fixed when the ad starts; changing the outcome during the video affects the next one.
        ad.rewardEarned = run.rewardedOutcome == RewardedOutcome::Rewarded;
        ad.rewardedCallback = std::move(rewarded);
        ++run.rewardedShown;
    }
    run.ad = std::move(ad);
    // The presenter looks itself up when it runs, so a swap in between is honoured.
    Queue([kind] {
        if (Self().presenter) Self().presenter(kind, true);
    });
}

// Closes the running ad and queues its callbacks; without an ad it does nothing. An interrupted
// video gives no reward, whatever its outcome was set to.
void Gravlin::FinishAd(bool interrupted) {
    State::Session& run = Self().session;
    if (!run.ad) return;
    // Moved out and reset right away, so the slot is free when the callbacks run and one of them
    // can open another ad.
    State::Session::ActiveAd ad = std::move(*run.ad);
    run.ad.reset();
    const AdKind kind = ad.kind;
    // Queued ahead of the caller's callback, so the presenter hears of the closing first.
    Queue([kind] {
        if (Self().presenter) Self().presenter(kind, false);
    });
    if (kind == AdKind::Interstitial) {
        if (!interrupted) LogInfo("ShowInterstitial", "closed");
        if (ad.completion) Queue(std::move(ad.completion));
    } else {
        const bool earned = ad.rewardEarned && !interrupted;
        if (!interrupted) LogInfo("ShowRewardedVideo", earned ? "closed, reward earned" : "closed without reward");
        if (ad.rewardedCallback) Queue([cb = std::move(ad.rewardedCallback), earned] { cb(earned); });
    }
}

// Either refuses or starts the video, and the callback is queued in both cases: false on refusal,
// the earned result after closing. An outcome of Failed refuses at once instead of playing the
// video's time.
void Gravlin::ShowRewardedVideo(std::function<void(bool)> callback, const std::string& type) {
    Touch("ShowRewardedVideo");
    State::Session& run = Self().session;
    ++run.rewardedRequested;
    const char* refusal = nullptr;
    if (run.ad) {
        refusal = "another ad is showing";
    } else if (!run.rewardedAvailable) {
        refusal = "no video available";
    } else if (run.rewardedOutcome == RewardedOutcome::Failed) {
        refusal = "video failed to play";
    }
    if (refusal) {
        LogInfo("ShowRewardedVideo", std::string(refusal) + TypeSuffix(type));
        if (callback) Queue([cb = std::move(callback)] { cb(false); });
        return;
    }
    LogInfo("ShowRewardedVideo", "showing" + TypeSuffix(type));
    StartAd(AdKind::Rewarded, std::move(callback), {});
}

bool Gravlin::IsRewardedVideoAvailable() {
    Touch("IsRewardedVideoAvailable");
    const State::Session& run = Self().session;
    // Ignores the set outcome, so a video due to fail still counts as available until it is
    // requested.
    return run.rewardedAvailable && !run.ad;
}

// Refuses when another ad is up, inside the grace time, or too soon after the last one.
// ignoreConditions waives the two time rules but not the first. With a grace time of 30 s, a
// request at 12 s is refused and one at exactly 30 s passes.
void Gravlin::ShowInterstitial(std::function<void()> completion, bool ignoreConditions, const std::string& type) {
    Touch("ShowInterstitial");
    State::Session& run = Self().session;
    ++run.interstitialsRequested;
    std::string refusal;
    if (run.ad) {
        refusal = "another ad is showing";
    } else if (!ignoreConditions) {
        const double grace = NonNegative(run.options.interstitialGraceSeconds);
        const double interval = NonNegative(run.options.interstitialMinInterval);
        if (run.time < grace) {
            refusal = "inside the grace time (" + Seconds(run.time) + " of " + Seconds(grace) + ")";
        } else if (run.anyInterstitialShown && run.time - run.lastInterstitialStart < interval) {
            refusal = "too soon (" + Seconds(run.time - run.lastInterstitialStart) + " since the last, needs " +
                      Seconds(interval) + ")";
        }
    }
    if (!refusal.empty()) {
        LogInfo("ShowInterstitial", "not shown: " + refusal + TypeSuffix(type));
        // Completion runs after a refusal too, so a flow waiting on the ad goes on.
        if (completion) Queue(std::move(completion));
        return;
    }
    LogInfo("ShowInterstitial", "showing" + TypeSuffix(type));
    StartAd(AdKind::Interstitial, {}, std::move(completion));
}

// These readers skip Touch, so asking for a count neither starts a session nor logs a warning.
bool Gravlin::IsAdShowing() { return Self().session.ad.has_value(); }
int Gravlin::InterstitialsRequested() { return Self().session.interstitialsRequested; }
int Gravlin::InterstitialsShown() { return Self().session.interstitialsShown; }
int Gravlin::RewardedRequested() { return Self().session.rewardedRequested; }
int Gravlin::RewardedShown() { return Self().session.rewardedShown; }

// Starts a default session if needed, without the warning that Touch gives. Init builds a new
// session, so a value set before it is lost; the two setters below behave the same way.
void Gravlin::SetRewardedAvailable(bool available) {
    if (!Self().started) Start(GravlinOptions{}, true);
    Self().session.rewardedAvailable = available;
}

void Gravlin::SetRewardedOutcome(RewardedOutcome outcome) {
    if (!Self().started) Start(GravlinOptions{}, true);
    Self().session.rewardedOutcome = outcome;
}

void Gravlin::SetAdDurations(float interstitialSeconds, float rewardedSeconds) {
    if (!Self().started) Start(GravlinOptions{}, true);
    // Applies from the next ad on, since a running one has already copied its time into remaining.
    Self().session.interstitialSeconds = NonNegative(interstitialSeconds);
    Self().session.rewardedSeconds = NonNegative(rewardedSeconds);
}

// ---- banner and cross promo -----------------------------------------------------------

void Gravlin::ShowBanner(std::function<void(float)> displayedCallback) {
    Touch("ShowBanner");
    Self().session.bannerShown = true;
    LogInfo("ShowBanner", "shown");
    // The height is reported on each call, even when the banner was already up.
    if (displayedCallback) Queue([cb = std::move(displayedCallback)] { cb(BannerHeightPixels); });
}

void Gravlin::HideBanner() {
    Touch("HideBanner");
    Self().session.bannerShown = false;
    LogInfo("HideBanner", "hidden");
}

bool Gravlin::IsBannerShown() {
    Touch("IsBannerShown");
    return Self().session.bannerShown;
}

void Gravlin::ShowCrossPromo() {
    Touch("ShowCrossPromo");
    Self().session.crossPromoShown = true;
    LogInfo("ShowCrossPromo", "shown");
}

void Gravlin::HideCrossPromo() {
    Touch("HideCrossPromo");
    Self().session.crossPromoShown = false;
    LogInfo("HideCrossPromo", "hidden");
}

bool Gravlin::IsCrossPromoShown() {
    Touch("IsCrossPromoShown");
    return Self().session.crossPromoShown;
}

// ---- analytics ------------------------------------------------------------------------

void Gravlin::TrackCustomEvent(const std::string& name, const AnalyticsParams* params) {
    Touch("TrackCustomEvent");
    if (name.empty()) {
        LogWarn("TrackCustomEvent", "event without a name ignored");
        return;
    }
    State::Session& run = Self().session;
    // The parameters are copied, so the caller's object may go away after the call; a null pointer
    // gives an empty set.
    run.events.push_back(TrackedEvent{name, params ? *params : AnalyticsParams{}});
    const TrackedEvent& event = run.events.back();
    // Replace bad UTF-8 rather than throw: event texts come from anywhere in the game.
    LogInfo("TrackCustomEvent",
            name + " " + event.params.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    WriteEventLine(event);
}

// Appends one JSON object per line, for example {"name":"Level
// Passed","params":{"Level":5},"t":12.5}. An empty dataDir turns the file off, and the file is
// opened at the first event.
void Gravlin::WriteEventLine(const TrackedEvent& event) {
    State::Session& run = Self().session;
    if (run.options.dataDir.empty() || run.fileFailed) return;
    const std::filesystem::path path = std::filesystem::path(run.options.dataDir) / kAnalyticsFile;
    if (!run.file.is_open()) {
        // A directory error is not thrown; the failed open below reports it instead.
        std::error_code ec;
        std::filesystem::create_directories(run.options.dataDir, ec);
        // Append mode keeps the lines of earlier sessions.
        run.file.open(path, std::ios::out | std::ios::app);
        if (!run.file) {
            run.fileFailed = true;
            LogWarn("TrackCustomEvent", "cannot open " + path.string() + "; events are kept in memory only");
            return;
        }
    }
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["name"] = event.name;
    line["params"] = event.params.ToJson();
    line["t"] = run.time;
    run.file << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Flushed for each event, so that a write error shows in the check below and a sudden exit
    // does not lose buffered lines.
    run.file.flush();
    if (!run.file) {
        run.fileFailed = true;
        run.file.close();
        LogWarn("TrackCustomEvent", "cannot write " + path.string() + "; events are kept in memory only");
    }
}

const std::vector<TrackedEvent>& Gravlin::TrackedEvents() { return Self().session.events; }
// Clears the events in memory; lines already in the file stay.
void Gravlin::ClearTrackedEvents() { Self().session.events.clear(); }

void Gravlin::OnGameStarted() {
    Touch("OnGameStarted");
    State::Session& run = Self().session;
    ++run.gamesStarted;
    LogInfo("OnGameStarted", "round " + std::to_string(run.gamesStarted));
}

void Gravlin::OnGameFinished(float score) {
    Touch("OnGameFinished");
    State::Session& run = Self().session;
    ++run.gamesFinished;
    run.lastScore = score;
    char buf[48];
    // The log text has six significant digits, so 1234567 reads 1.23457e+06, while lastScore keeps
    // the float as given.
    std::snprintf(buf, sizeof buf, "score %g", static_cast<double>(score));
    LogInfo("OnGameFinished", buf);
}

int Gravlin::GamesStarted() { return Self().session.gamesStarted; }
int Gravlin::GamesFinished() { return Self().session.gamesFinished; }
float Gravlin::LastScore() { return Self().session.lastScore; }

// ---- cohorts --------------------------------------------------------------------------

void Gravlin::ChooseCohort() {
    State::Session& run = Self().session;
    const GravlinOptions& options = run.options;
    // The order is forced, saved, then drawn. A forced cohort is not written to the store, so a
    // saved one returns once the option is gone.
    if (!options.forcedCohort.empty()) {
        run.cohort = options.forcedCohort;
        return;
    }
    if (options.store) {
        std::string saved = options.store->GetString(kCohortKey);
        if (!saved.empty()) {
            run.cohort = std::move(saved);
            return;
        }
    }
    double total = 0.0;
    for (const auto& [name, weight] : options.cohortWeights) {
        // The draw below skips the same entries, so total matches the weights it walks through.
        if (!name.empty() && std::isfinite(weight) && weight > 0.0) total += weight;
    }
    run.cohort = kFallbackCohort;
    if (total > 0.0 && std::isfinite(total)) {
        // Built by hand from the raw engine so a seed draws the same cohort on every platform.
        std::mt19937_64 rng(options.seed);
        // The shift leaves 53 random bits, and dividing by 2 to the 53rd gives a value from 0 up
        // to but not including 1, which is then scaled to total.
        const double pick = static_cast<double>(rng() >> 11) / 9007199254740992.0 * total;
        double reach = 0.0;
        for (const auto& [name, weight] : options.cohortWeights) {
            if (name.empty() || !std::isfinite(weight) || weight <= 0.0) continue;
            run.cohort = name;  // the last valid one also catches rounding at the top end
            // Each cohort covers a stretch as long as its weight. With A at 1 and B at 3, a pick
            // of 0.5 falls below 1 and gives A, while 2.5 passes A and gives B, so A gets a
            // quarter of the draws.
            reach += weight;
            if (pick < reach) break;
        }
    } else {
        LogWarn("Init", std::string("no cohort has a positive weight; using ") + kFallbackCohort);
    }
    // Saved even when it is the fallback, so later sessions read it back and changed weights do
    // not move the player.
    if (options.store) options.store->SetString(kCohortKey, run.cohort);
}

std::string Gravlin::GetPlayerCohort() {
    Touch("GetPlayerCohort");
    return Self().session.cohort;
}

// Replaces the cohort now and in the store, if there is one. A forcedCohort option still wins at
// the next Init.
void Gravlin::SetPlayerCohort(const std::string& name) {
    Touch("SetPlayerCohort");
    if (name.empty()) {
        LogWarn("SetPlayerCohort", "empty cohort name refused");
        return;
    }
    State::Session& run = Self().session;
    run.cohort = name;
    if (run.options.store) run.options.store->SetString(kCohortKey, name);
    LogInfo("SetPlayerCohort", name);
}

std::vector<std::string> Gravlin::GetAbTests() {
    Touch("GetAbTests");
    return Self().session.options.abTests;
}

// ---- consent --------------------------------------------------------------------------

void Gravlin::RequestGdprApplicability(std::function<void(bool)> callback) {
    Touch("RequestGdprApplicability");
    const GravlinOptions& options = Self().session.options;
    bool applies = options.gdprAppliesDefault;
    // A stored answer takes precedence over the default from the options, and any value other than
    // 0 means that it applies.
    if (options.store && options.store->HasKey(kGdprAppliesKey)) {
        applies = options.store->GetInt(kGdprAppliesKey, applies ? 1 : 0) != 0;
    }
    LogInfo("RequestGdprApplicability", applies ? "applies" : "does not apply");
    if (callback) Queue([cb = std::move(callback), applies] { cb(applies); });
}

void Gravlin::ShowGDPRSettings(std::function<void()> onClosed) {
    Touch("ShowGDPRSettings");
    State::Session& run = Self().session;
    // A second call while the screen is open does not restart its time.
    if (!run.gdprShown) {
        run.gdprShown = true;
        run.gdprRemaining = NonNegative(run.options.gdprSettingsSeconds);
        LogInfo("ShowGDPRSettings", "shown");
    }
    // Asked again while open: every caller hears about the one close.
    if (onClosed) run.gdprClosers.push_back(std::move(onClosed));
}

void Gravlin::CloseGdprSettings() {
    State::Session& run = Self().session;
    run.gdprShown = false;
    LogInfo("ShowGDPRSettings", "closed");
    // Queued in the order the callers asked. Update comes here when the time runs out, and
    // EndSession when the session stops early.
    for (std::function<void()>& closer : run.gdprClosers) Queue(std::move(closer));
    run.gdprClosers.clear();
}

bool Gravlin::IsGdprSettingsShown() {
    Touch("IsGdprSettingsShown");
    return Self().session.gdprShown;
}

// The start-up guard's question.
bool Gravlin::IsInitialized() { return Self().initialized; }
