/*
 * Carries each request from Send to its result through a list of in-flight entries shared with
 * Poll. Send gives the request an id and either starts it on the backend or marks its entry
 * rejected. Poll, run by the frame hook, drops abandoned requests, ends rejected and overdue ones,
 * then lets the backend report the rest by id. Results are delivered only after both passes, so
 * callbacks run last. Entries hold requests weakly, so the caller's pointer decides how long a
 * transfer lives.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/net/CurlHttpBackend.h"

namespace rf {

HttpClient::HttpClient(Engine& engine, std::unique_ptr<HttpBackend> backend)
    : m_Engine(engine), m_Backend(backend ? std::move(backend) : std::make_unique<CurlHttpBackend>()) {
    m_Now = [&engine] { return engine.clock().unscaledTime; };
    m_Hook = engine.AddHook(FramePhase::AfterInput, [this](float) { Poll(); });
    // Clients nest: with A created and then B, destroying B makes A current again.
    m_Previous = s_Current;
    s_Current = this;
}

HttpClient::~HttpClient() {
    // Unhooked first, so that no later frame polls a destroyed client.
    m_Engine.RemoveHook(m_Hook);
    for (const InFlightRequest& r : m_InFlight) {
        // The backend never saw a rejected entry, so there is nothing to abort.
        if (!r.rejected) m_Backend->Abort(r.id);
    }
    m_InFlight.clear();
    if (s_Current == this) s_Current = m_Previous;
}

std::string HttpClient::SchemeOf(const std::string& url) {
    const size_t sep = url.find("://");
    if (sep == std::string::npos) return "";
    std::string scheme = url.substr(0, sep);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

std::string HttpClient::HostOf(const std::string& url) {
    const size_t sep = url.find("://");
    if (sep == std::string::npos) return "";
    size_t start = sep + 3;
    const size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host;
    if (!authority.empty() && authority[0] == '[') {
        // An IPv6 host contains colons, so it ends at the bracket and not at the first ':'. With
        // no closing bracket, npos + 1 wraps to 0 and the host is empty.
        host = authority.substr(0, authority.find(']') + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return host;
}

std::shared_ptr<HttpRequest> HttpClient::Send(HttpRequestSpec spec) {
    const uint64_t id = m_NextId++;
    const std::string scheme = SchemeOf(spec.url);
    // The time-out is copied here because `spec` is moved into the request below. Time counts from
    // this call, not from the first poll.
    InFlightRequest entry{id, {}, m_Now(), spec.timeoutSeconds, false, {}};
    if (scheme != "http" && scheme != "https") {
        entry.rejected = true;
        entry.rejection = "unsupported URL scheme \"" + scheme + "\" in " + spec.url + " (use http or https)";
    } else if (const std::string host = HostOf(spec.url);
               m_LoopbackOnly && host != "127.0.0.1" && host != "localhost" && host != "[::1]") {
        entry.rejected = true;
        entry.rejection = "network limited to the loopback; not sending to " + host + " (" + spec.url + ")";
    } else if (spec.maxRedirects < 0) {
        spec.maxRedirects = 0;
    }
    // Redirects could leave the loopback: they are not followed in that mode.
    if (m_LoopbackOnly) spec.maxRedirects = 0;
    auto request = std::make_shared<HttpRequest>(std::move(spec));
    entry.request = request;
    // The backend gets the request's own copy of the spec, since the parameter has been moved
    // from.
    if (!entry.rejected) m_Backend->Start(id, request->spec());
    m_InFlight.push_back(std::move(entry));
    return request;
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, float timeoutSeconds) {
    HttpRequestSpec spec;
    spec.url = url;
    spec.timeoutSeconds = timeoutSeconds;
    return Send(std::move(spec));
}

void HttpClient::WaitForActivity(int maxMilliseconds) {
    // Rejected entries need no network, so they alone never cause a wait; the next Poll ends them.
    const bool sending = std::any_of(m_InFlight.begin(), m_InFlight.end(), [](const auto& r) { return !r.rejected; });
    if (sending) m_Backend->Wait(maxMilliseconds);
}

void HttpClient::Poll() {
    // Finished requests are collected first and told afterwards, so a callback may send
    // new requests while nothing here is being walked.
    std::vector<std::pair<std::shared_ptr<HttpRequest>, HttpResponse>> finished;
    const double now = m_Now();
    for (auto it = m_InFlight.begin(); it != m_InFlight.end();) {
        std::shared_ptr<HttpRequest> request = it->request.lock();
        if (!request || request->isCancelled()) {
            if (!it->rejected) m_Backend->Abort(it->id);
            it = m_InFlight.erase(it);
            continue;
        }
        if (it->rejected) {
            HttpResponse r;
            r.networkError = true;
            r.error = it->rejection;
            finished.emplace_back(std::move(request), std::move(r));
            it = m_InFlight.erase(it);
            continue;
        }
        // Checked before the backend is polled, so a time-out wins over an answer that would be
        // reported in the same poll. A 3 s request sent at 10.0 ends at the first poll at or after
        // 13.0.
        if (it->timeout > 0.0f && now - it->startTime >= it->timeout) {
            m_Backend->Abort(it->id);
            HttpResponse r;
            r.networkError = true;
            char text[64];
            std::snprintf(text, sizeof text, "Request timeout after %g s", static_cast<double>(it->timeout));
            r.error = text;
            finished.emplace_back(std::move(request), std::move(r));
            it = m_InFlight.erase(it);
            continue;
        }
        ++it;
    }
    m_Backend->Poll([&](uint64_t id, HttpResponse&& response) {
        auto it = std::find_if(m_InFlight.begin(), m_InFlight.end(), [id](const auto& r) { return r.id == id; });
        if (it == m_InFlight.end()) return;
        // The strong pointer in `finished` keeps the request alive until its callback has run,
        // even if the caller lets go meanwhile.
        if (auto request = it->request.lock()) finished.emplace_back(std::move(request), std::move(response));
        m_InFlight.erase(it);
    });
    for (auto& [request, response] : finished) request->Finish(std::move(response));
}

}  // namespace rf
