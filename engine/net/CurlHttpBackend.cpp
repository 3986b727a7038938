/*
 * Runs HTTP requests side by side on one curl multi handle, without a thread of its own. Start
 * configures a transfer and registers it under the caller's id; Poll drives all transfers and
 * hands over those that finished, and Wait sleeps until there is something to do. While curl
 * works, its callbacks write headers and body into the Transfer, which owns everything curl points
 * to. Progress happens only inside Poll, so it must be called repeatedly.
 */
#include "engine/net/CurlHttpBackend.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace rf {

// Lives on the heap and must not move while in use: curl keeps raw pointers to it, to its error
// buffer and to its request body.
struct CurlHttpBackend::Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string requestBody;
    size_t maxBodyBytes = 0;
    bool bodyTooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HttpResponse response;

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlHttpBackend::Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never exceeds the limit: with a limit of 100 and 90
    // bytes held, a chunk of 20 stops the transfer.
    if (t->response.body.size() + n > t->maxBodyBytes) {
        t->bodyTooLarge = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    t->response.body.append(data, n);
    return n;
}

std::string Trim(std::string s) {
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blank));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), blank).base(), s.end());
    return s;
}

// Called by curl once per header line. The data isn't null-terminated, hence the explicit length,
// and Trim also removes the line ending. Splitting at the first colon keeps later ones in the
// value.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlHttpBackend::Transfer*>(user);
    const size_t n = size * count;
    const std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line: the answer after a redirect or a 100 Continue replaces the last.
        t->response.headers.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string::npos) {
        t->response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    // Lines without a colon, such as the blank one ending the headers, must also be reported as
    // consumed, or curl aborts the transfer.
    return n;
}

void GlobalInit() {
    // The static's initializer runs once per process, however many backends are created.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

}  // namespace

CurlHttpBackend::CurlHttpBackend() {
    GlobalInit();
    m_Multi = curl_multi_init();
}

CurlHttpBackend::~CurlHttpBackend() {
    // Handles must leave the multi handle before they are cleaned up, and the multi handle itself
    // goes last.
    for (auto& [id, t] : m_Transfers) curl_multi_remove_handle(static_cast<CURLM*>(m_Multi), t->easy);
    m_Transfers.clear();
    curl_multi_cleanup(static_cast<CURLM*>(m_Multi));
}

void CurlHttpBackend::Start(uint64_t id, const HttpRequestSpec& spec) {
    auto t = std::make_unique<Transfer>();
    t->easy = curl_easy_init();
    t->maxBodyBytes = spec.maxBodyBytes;
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, spec.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Limits redirects too, so a server can't send the client on to another scheme such as file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With zero redirects allowed, a 3xx answer is delivered as the response instead of failing.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, spec.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(spec.maxRedirects));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // Lets curl refuse early when the server announces its size; OnBody catches bodies whose size
    // isn't known beforehand.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(spec.maxBodyBytes));
    switch (spec.method) {
        case HttpMethod::Get:
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            break;
        case HttpMethod::Put:
        case HttpMethod::Post:
            // Curl doesn't copy POSTFIELDS data, so the body is kept in the Transfer until the
            // request ends.
            t->requestBody = spec.body;
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->requestBody.data());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->requestBody.size()));
            // Sent like a POST, with only the method name replaced.
            if (spec.method == HttpMethod::Put) curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        case HttpMethod::Delete:
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
    }
    for (const auto& [name, value] : spec.headers) {
        t->headerList = curl_slist_append(t->headerList, (name + ": " + value).c_str());
    }
    if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    // Poll reads the id back from the handle to find the transfer it belongs to.
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    curl_multi_add_handle(static_cast<CURLM*>(m_Multi), e);
    m_Transfers[id] = std::move(t);
}

// The finished callback isn't called for an aborted request; an unknown or already finished id
// does nothing.
void CurlHttpBackend::Abort(uint64_t id) {
    auto it = m_Transfers.find(id);
    if (it == m_Transfers.end()) return;
    curl_multi_remove_handle(static_cast<CURLM*>(m_Multi), it->second->easy);
    m_Transfers.erase(it);
}

void CurlHttpBackend::Poll(const std::function<void(uint64_t, HttpResponse&&)>& finished) {
    if (m_Transfers.empty()) return;
    CURLM* multi = static_cast<CURLM*>(m_Multi);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        const auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(priv));
        auto it = m_Transfers.find(id);
        if (it == m_Transfers.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        // Out of the map before the callback runs, so the callback can start or abort requests
        // without disturbing this transfer.
        m_Transfers.erase(it);
        curl_multi_remove_handle(multi, t->easy);

        HttpResponse& r = t->response;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.statusCode);
        const CURLcode code = msg->data.result;
        // Tested first, because a stop from OnBody reaches curl as a plain write error that
        // wouldn't mention the limit.
        if (t->bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.networkError = true;
            r.error = "response body is larger than the limit of " + std::to_string(t->maxBodyBytes) + " bytes";
        } else if (code != CURLE_OK) {
            r.networkError = true;
            // The buffer holds details of this failure when curl wrote any; otherwise its general
            // text for the code is used.
            r.error = t->errorBuffer[0] ? std::string(t->errorBuffer) : std::string(curl_easy_strerror(code));
        }
        if (r.networkError) r.body.clear();
        finished(id, std::move(r));
    }
}

void CurlHttpBackend::Wait(int maxMilliseconds) {
    // With nothing in flight it returns at once, as curl_multi_poll would otherwise sleep for the
    // full time.
    if (m_Transfers.empty() || maxMilliseconds <= 0) return;
    curl_multi_poll(static_cast<CURLM*>(m_Multi), nullptr, 0, maxMilliseconds, nullptr);
}

}  // namespace rf
