#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpBackend.h"
#include "engine/net/HttpRequest.h"

namespace rf {

class Engine;

// The game's HTTP client: requests run asynchronously on a backend (libcurl by default) that
// is polled once per frame on the main thread, in the engine's AfterInput phase, so that a
// routine waiting with WaitForRequest resumes in the routine phase of the same frame.
//
//   auto request = HttpClient::Current()->Get(url, 3.0f);
//   co_await WaitForRequest(request);
//   if (request->isNetworkError() || request->isHttpError()) Log(request->error());
//
// Only http and https URLs are sent; any other scheme ends the request with a network
// error on the next poll. Time-outs count real seconds on the client's clock (the engine's
// unscaled frame time unless SetClock replaced it), so tests drive them with frames.
//
// Lifetime: create it after the engine and destroy it before; the last one created is
// Current(). Destroying it aborts every transfer without running callbacks.
class HttpClient {
public:
    explicit HttpClient(Engine& engine, std::unique_ptr<HttpBackend> backend = nullptr);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client game code sends through, or nullptr when none exists.
    static HttpClient* Current() { return s_Current; }

    // Starts a request; the result is filled in by a later poll (never inside this call).
    std::shared_ptr<HttpRequest> Send(HttpRequestSpec spec);
    // A GET with a buffered body; `timeoutSeconds` 0 waits without limit.
    std::shared_ptr<HttpRequest> Get(const std::string& url, float timeoutSeconds = 0.0f);

    // Replaces the clock of the time-outs (seconds, any origin). The runner uses the wall
    // clock, since its headless frames run faster than real time.
    void SetClock(std::function<double()> now) { m_Now = std::move(now); }
    // One step of every transfer: the frame hook calls it; tests may call it too.
    void Poll();
    // Blocks until a running transfer has news or `maxMilliseconds` passed; returns at once
    // when nothing is in flight. For runners whose frames outpace the network.
    void WaitForActivity(int maxMilliseconds);
    // Requests started and not yet finished, cancelled or dropped.
    size_t InFlight() const { return m_InFlight.size(); }

    // Refuses every host but the loopback (127.0.0.1, localhost, [::1]) without a lookup:
    // for test runs, which must not reach beyond the machine.
    void SetLoopbackOnly(bool loopbackOnly) { m_LoopbackOnly = loopbackOnly; }

    // The scheme of the URL in lower case ("" when it has none).
    static std::string SchemeOf(const std::string& url);
    // The host of the URL in lower case, brackets kept for IPv6 ("" when it has none).
    static std::string HostOf(const std::string& url);

private:
    struct InFlightRequest {
        uint64_t id;
        std::weak_ptr<HttpRequest> request;
        double startTime;
        float timeout;
        bool rejected;  // never handed to the backend
        std::string rejection;
    };

    Engine& m_Engine;
    std::unique_ptr<HttpBackend> m_Backend;
    std::function<double()> m_Now;
    std::vector<InFlightRequest> m_InFlight;
    uint64_t m_NextId = 1;
    int m_Hook = 0;
    bool m_LoopbackOnly = false;
    HttpClient* m_Previous = nullptr;
    static inline HttpClient* s_Current = nullptr;
};

}  // namespace rf
