#pragma once
#include <cstdint>
#include <functional>

#include "engine/net/HttpTypes.h"

namespace rf {

// The transport under HttpClient (libcurl on desktop; a browser fetch could stand in).
// Main thread only; nothing is called back outside Poll.
class HttpBackend {
public:
    virtual ~HttpBackend() = default;
    // Begins a transfer known by `id`. The scheme was already checked to be http or https.
    virtual void Start(uint64_t id, const HttpRequestSpec& spec) = 0;
    // Drops a transfer; `finished` is never called for it afterwards.
    virtual void Abort(uint64_t id) = 0;
    // Advances every transfer without blocking and reports each one that ended.
    virtual void Poll(const std::function<void(uint64_t id, HttpResponse&& response)>& finished) = 0;
    // Blocks until a transfer has something to do or `maxMilliseconds` passed (the headless
    // runner paces its frames with it while downloads run).
    virtual void Wait(int maxMilliseconds) = 0;
    // Transfers started and not yet reported or aborted.
    virtual size_t ActiveCount() const = 0;
};

}  // namespace rf
