#pragma once
#include <map>
#include <memory>

#include "engine/net/HttpBackend.h"

namespace rf {

// HttpBackend on libcurl's multi interface: one non-blocking curl_multi_perform per Poll.
// Follows redirects (http and https only) up to the request's limit and stops a body that
// grows past the request's cap.
class CurlHttpBackend : public HttpBackend {
public:
    CurlHttpBackend();
    ~CurlHttpBackend() override;
    CurlHttpBackend(const CurlHttpBackend&) = delete;
    CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

    void Start(uint64_t id, const HttpRequestSpec& spec) override;
    void Abort(uint64_t id) override;
    void Poll(const std::function<void(uint64_t id, HttpResponse&& response)>& finished) override;
    void Wait(int maxMilliseconds) override;
    size_t ActiveCount() const override { return m_Transfers.size(); }

    struct Transfer;  // one easy handle and what it gathered (internal)

private:
    void* m_Multi = nullptr;  // CURLM*
    std::map<uint64_t, std::unique_ptr<Transfer>> m_Transfers;
};

}  // namespace rf
