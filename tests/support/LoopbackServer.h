#pragma once
// HTTP servers on 127.0.0.1 with an ephemeral port, for the network and config tests.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Engine.h"

namespace rftest {

// A cpp-httplib server on its own thread. Add routes on `server` before Start(). Slow
// handlers wait with Hold(), which Release() (or the destructor) ends at once, so a test
// never waits for a handler that nobody listens to any more.
class LoopbackServer {
public:
    httplib::Server server;

    LoopbackServer() {
        server.new_task_queue = [] { return new httplib::ThreadPool(4); };
    }
    ~LoopbackServer() { Stop(); }

    // Binds to an ephemeral port and serves in the background; returns the port.
    int Start() { return StartBound(server.bind_to_any_port("127.0.0.1")); }
    // Serves on a port already bound with server.bind_to_any_port (when the answers must
    // name the server's own address).
    int StartBound(int port) {
        m_Port = port;
        m_Thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_Port;
    }
    void Stop() {
        Release();
        if (m_Thread.joinable()) {
            server.stop();
            m_Thread.join();
        }
    }
    int port() const { return m_Port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }

    // Blocks a handler until Release() or `limit` passes.
    void Hold(std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Cv.wait_for(lock, limit, [this] { return m_Released; });
    }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Released = true;
        }
        m_Cv.notify_all();
    }
    // Requests served so far (count them in handlers with Hit()).
    void Hit() { ++m_Hits; }
    int hits() const { return m_Hits.load(); }

private:
    std::thread m_Thread;
    int m_Port = 0;
    std::mutex m_Mutex;
    std::condition_variable m_Cv;
    bool m_Released = false;
    std::atomic<int> m_Hits{0};
};

// A raw TCP server that answers every connection with fixed bytes and closes it: for
// garbage and for answers cut short.
class RawReplyServer {
public:
    explicit RawReplyServer(std::string reply) : m_Reply(std::move(reply)) {
        m_Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_Fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_Fd, 8);
        socklen_t len = sizeof addr;
        ::getsockname(m_Fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
        m_Thread = std::thread([this] {
            while (!m_Stop) {
                const int client = ::accept(m_Fd, nullptr, nullptr);
                if (client < 0) break;
                char buffer[4096];
                (void)::recv(client, buffer, sizeof buffer, 0);  // the request head
                (void)::send(client, m_Reply.data(), m_Reply.size(), MSG_NOSIGNAL);
                ::shutdown(client, SHUT_RDWR);
                ::close(client);
            }
        });
    }
    ~RawReplyServer() {
        m_Stop = true;
        ::shutdown(m_Fd, SHUT_RDWR);
        ::close(m_Fd);
        m_Thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_Port) + path; }

private:
    std::string m_Reply;
    int m_Fd = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

// Runs 1/60 s frames until `done` holds or `maxFrames` ran, giving the server threads a
// moment between frames; returns the frames run. Time-outs still count frame time only.
inline int RunFramesUntil(rf::Engine& engine, const std::function<bool()>& done, int maxFrames = 600) {
    int frames = 0;
    while (frames < maxFrames && !done()) {
        engine.RunFrame(1.0f / 60.0f);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return frames;
}

}  // namespace rftest
