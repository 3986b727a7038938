#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/net/HttpTypes.h"

namespace rf {

class HttpClient;

// One HTTP request made through HttpClient::Send (or Get). Results are valid once
// `isDone()`; they are filled by the client's per-frame poll on the main thread.
//
// Lifetime: the client holds requests weakly. Dropping the last shared_ptr, Cancel(), or a
// stopped routine that held it, aborts the transfer, and its completion callback never
// runs. Keep the shared_ptr for as long as you want the answer.
class HttpRequest {
public:
    explicit HttpRequest(HttpRequestSpec spec) : m_Spec(std::move(spec)) {}
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const HttpRequestSpec& spec() const { return m_Spec; }
    const std::string& url() const { return m_Spec.url; }

    // True once an answer, an error or a time-out ended the request (never after Cancel).
    bool isDone() const { return m_Done; }
    // No usable answer: unreachable host, time-out, refused scheme, body over the cap...
    bool isNetworkError() const { return m_Response.networkError; }
    // An answer with a status of 400 or more.
    bool isHttpError() const { return !m_Response.networkError && m_Response.statusCode >= 400; }
    long responseCode() const { return m_Response.statusCode; }
    // The body bytes as received (empty after any error but an HTTP error status).
    const std::string& body() const { return m_Response.body; }
    // Why it failed: the network error text or "HTTP error <code>"; empty on success.
    const std::string& error() const { return m_Response.error; }
    // The value of a response header of the final answer (case-insensitive name), or none.
    std::optional<std::string> GetResponseHeader(const std::string& name) const;
    const HttpResponse& response() const { return m_Response; }

    // Runs once when the request ends (in the client's poll, before the frame's routines);
    // replaces an earlier callback. Never runs after Cancel or once the request is dropped.
    void OnComplete(std::function<void(const HttpRequest&)> callback) { m_OnComplete = std::move(callback); }
    // Aborts the transfer; the request stays not done and its callback is dropped.
    void Cancel();
    bool isCancelled() const { return m_Cancelled; }

private:
    friend class HttpClient;
    void Finish(HttpResponse&& response);

    HttpRequestSpec m_Spec;
    HttpResponse m_Response;
    std::function<void(const HttpRequest&)> m_OnComplete;
    bool m_Done = false;
    bool m_Cancelled = false;
};

// `co_await WaitForRequest(request);` inside a routine: resumes in the routine phase of the
// first frame in which the request is done. A cancelled request never resumes the routine.
// The routine keeps the request alive while it waits; stopping the routine cancels it.
WaitUntil WaitForRequest(std::shared_ptr<HttpRequest> request);

}  // namespace rf
