#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rf {

enum class HttpMethod { Get, Put, Post, Delete };

// "GET", "PUT", "POST" or "DELETE".
const char* HttpMethodName(HttpMethod method);

// What to send. Defaults suit a small download: 10 MiB body cap, five redirects, no time-out.
struct HttpRequestSpec {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // sent in order
    std::string body;                                          // PUT and POST only
    float timeoutSeconds = 0.0f;                // whole transfer, real seconds on the client's clock; 0 = none
    size_t maxBodyBytes = 10u * 1024u * 1024u;  // a larger answer fails with a clear error
    int maxRedirects = 5;                       // 0 = do not follow redirects
};

// What came back. A network error (no answer, time-out, refused scheme, body too large)
// leaves `statusCode` at 0 unless a status line had arrived.
struct HttpResponse {
    bool networkError = false;
    long statusCode = 0;
    std::vector<std::pair<std::string, std::string>> headers;  // of the final answer, in order
    std::string body;
    std::string error;  // empty on success
};

}  // namespace rf
