/*
 * Holds the result side of a request: the client's poll calls Finish once, and Cancel closes the
 * request before that. Whichever comes first wins, and the other then does nothing.
 */
#include "engine/net/HttpRequest.h"

#include <cctype>

namespace rf {

const char* HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Delete:
            return "DELETE";
    }
    // Reached only by a value outside the enumerators.
    return "GET";
}

std::optional<std::string> HttpRequest::GetResponseHeader(const std::string& name) const {
    auto same = [](const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        }
        return true;
    };
    for (const auto& [key, value] : m_Response.headers) {
        // When a header occurs more than once, the first one received is returned.
        if (same(key, name)) return value;
    }
    return std::nullopt;
}

void HttpRequest::Cancel() {
    if (m_Done) return;
    m_Cancelled = true;
    // Frees what the callback captured at once; the transfer itself is aborted by the client's
    // next poll.
    m_OnComplete = nullptr;
}

void HttpRequest::Finish(HttpResponse&& response) {
    if (m_Done || m_Cancelled) return;
    m_Response = std::move(response);
    if (!m_Response.networkError && m_Response.statusCode >= 400 && m_Response.error.empty()) {
        m_Response.error = "HTTP error " + std::to_string(m_Response.statusCode);
    }
    // Set before the callback runs, so the callback sees a done request and a Cancel from inside
    // it has no effect.
    m_Done = true;
    if (auto callback = std::move(m_OnComplete)) callback(*this);
}

WaitUntil WaitForRequest(std::shared_ptr<HttpRequest> request) {
    // A null request never counts as done, so the routine stays waiting.
    return WaitUntil{[request = std::move(request)] { return request && request->isDone(); }};
}

}  // namespace rf
