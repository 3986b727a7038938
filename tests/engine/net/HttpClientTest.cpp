/*
 * Checks the HTTP client against a small server on the loopback. Send and Get return a request at
 * once, and its result and callbacks arrive only while engine frames run, so the tests drive
 * frames until the request is done. A failure is either a network error, with no usable answer, or
 * an HTTP error, with a status code. The later cases cover time-outs, size and redirect limits,
 * waiting in a routine, and requests given up before they finish.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LoopbackServer.h"

namespace {

class HttpClientTest : public rftest::EngineFixture {
protected:
    void SetUp() override {
        // The engine must exist before the client is built on it, and the routes are set before
        // the server starts to answer.
        EngineFixture::SetUp();
        client = std::make_unique<rf::HttpClient>(*engine);
        server.server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Ringfall-Tag", "seven");
            res.set_content("hello", "text/plain");
        });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        server.server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        // Counts the hit before it blocks, so a test can wait until the request has really reached
        // the server. The answer is held back until Release is called.
        server.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            server.Hit();
            server.Hold();
            res.set_content("late", "text/plain");
        });
        server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        server.server.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        server.server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        server.server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // Sends back method, token header and body in one line, so a single comparison shows that
        // all three arrived.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + " " + req.get_header_value("X-Token") + " " + req.body, "text/plain");
        };
        server.server.Put("/echo", echo);
        server.server.Post("/echo", echo);
        server.server.Delete("/echo", echo);
        server.Start();
    }
    void TearDown() override {
        // Lets go of any handler still held in /slow. The client is then dropped before the base
        // tears down the engine it was built on.
        server.Release();
        client.reset();
        EngineFixture::TearDown();
    }
    std::shared_ptr<rf::HttpRequest> Fetch(rf::HttpRequestSpec spec) {
        auto request = client->Send(std::move(spec));
        // Without running frames the request would never become done, however fast the server is.
        // Several callers check isDone again before they read the result.
        rftest::RunFramesUntil(*engine, [&] { return request->isDone(); });
        return request;
    }
    std::shared_ptr<rf::HttpRequest> Fetch(const std::string& path) {
        rf::HttpRequestSpec spec;
        spec.url = server.Url(path);
        return Fetch(spec);
    }

    rftest::LoopbackServer server;
    std::unique_ptr<rf::HttpClient> client;
};

TEST_F(HttpClientTest, AnAnswerGivesItsBodyStatusAndHeadersByAnyCase) {
    auto r = Fetch("/ok");
    ASSERT_TRUE(r->isDone());
    EXPECT_FALSE(r->isNetworkError());
    EXPECT_FALSE(r->isHttpError());
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->body(), "hello");
    EXPECT_EQ(r->error(), "");
    // The server sent the name in mixed case; it is found in lower and in upper case alike.
    EXPECT_EQ(r->GetResponseHeader("x-ringfall-tag").value_or(""), "seven");
    EXPECT_EQ(r->GetResponseHeader("X-RINGFALL-TAG").value_or(""), "seven");
    EXPECT_FALSE(r->GetResponseHeader("X-Absent").has_value());
}

TEST_F(HttpClientTest, ErrorStatusesAreHttpErrorsAndUnreachableHostsNetworkErrors) {
    // No row has both error flags set: a status from the server is an HTTP error, while a refused
    // connection is a network error with code 0, as no status was received. All of them must carry
    // an error text.
    struct Case {
        std::string url;
        bool network;
        bool http;
        long code;
    };
    // Port 1 on the loopback refuses connections.
    const Case cases[] = {{server.Url("/missing"), false, true, 404},
                          {server.Url("/broken"), false, true, 500},
                          {"http://127.0.0.1:1/nothing", true, false, 0}};
    for (const Case& c : cases) {
        rf::HttpRequestSpec spec;
        spec.url = c.url;
        auto r = Fetch(spec);
        ASSERT_TRUE(r->isDone()) << c.url;
        EXPECT_EQ(r->isNetworkError(), c.network) << c.url;
        EXPECT_EQ(r->isHttpError(), c.http) << c.url;
        EXPECT_EQ(r->responseCode(), c.code) << c.url;
        EXPECT_FALSE(r->error().empty()) << c.url;
    }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreSentAndTheRefusalArrivesOnThePoll) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "no-scheme"}) {
        bool called = false;
        auto r = client->Get(url);
        // The callback is attached after Get has returned. It can still be called only because
        // even an instant refusal waits for the next frame.
        r->OnComplete([&](const rf::HttpRequest&) { called = true; });
        EXPECT_FALSE(r->isDone()) << "never inside Send";
        engine->RunFrame(1.0f / 60.0f);
        ASSERT_TRUE(r->isDone()) << url;
        EXPECT_TRUE(called);
        EXPECT_TRUE(r->isNetworkError());
        EXPECT_NE(r->error().find("unsupported URL scheme"), std::string::npos) << r->error();
    }
    rf::HttpRequestSpec upperCase;
    // The scheme is compared without regard to case, so capitals are accepted.
    upperCase.url = "HTTP://127.0.0.1:" + std::to_string(server.port()) + "/ok";
    auto upper = Fetch(upperCase);
    EXPECT_EQ(upper->body(), "hello");
}

TEST_F(HttpClientTest, LoopbackOnlyRefusesOtherHostsWithoutALookup) {
    // The host comes out in lower case without user, port, path or query. A bracketed IPv6 host
    // keeps its brackets, and a text without a scheme has no host.
    const std::pair<const char*, const char*> hosts[] = {{"https://user@Example.COM:8443/a?b", "example.com"},
                                                         {"http://[::1]:80/x", "[::1]"},
                                                         {"http://127.0.0.1", "127.0.0.1"},
                                                         {"no-scheme", ""}};
    for (const auto& [url, host] : hosts) EXPECT_EQ(rf::HttpClient::HostOf(url), host) << url;
    client->SetLoopbackOnly(true);
    auto away = client->Get("http://ringfall.example/config.dat");
    // One frame is enough, since the request is refused before any connection is tried.
    engine->RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(away->isDone());
    EXPECT_TRUE(away->isNetworkError());
    EXPECT_NE(away->error().find("network limited to the loopback"), std::string::npos) << away->error();
    EXPECT_EQ(Fetch("/ok")->body(), "hello");
    // With the limit on, the redirect itself is the answer, even though it points back to the same
    // server; without it the same path yields hello.
    EXPECT_EQ(Fetch("/hop")->responseCode(), 302) << "redirects are not followed";
}

TEST_F(HttpClientTest, TheTimeOutCountsFrameTimeNotWallTime) {
    auto r = client->Get(server.Url("/slow"), 3.0f);
    // Waits for the server to have the request, so that the time-out hits a transfer under way and
    // not a connection still being made.
    rftest::RunFramesUntil(*engine, [&] { return server.hits() > 0; });
    // Frames already spent on reaching the server belong to the 3 s too. So the lower bound looks
    // at the whole clock and the upper bound at the time since this point.
    const double started = engine->clock().unscaledTime;
    rftest::RunFramesUntil(
        *engine, [&] { return r->isDone(); }, 1000);
    ASSERT_TRUE(r->isDone());
    EXPECT_TRUE(r->isNetworkError());
    EXPECT_NE(r->error().find("timeout"), std::string::npos) << r->error();
    EXPECT_GE(engine->clock().unscaledTime, 2.9);
    EXPECT_LE(engine->clock().unscaledTime - started, 3.1);
}

TEST_F(HttpClientTest, ABodyOverTheCapFailsWithAClearError) {
    rf::HttpRequestSpec spec;
    spec.url = server.Url("/big");
    spec.maxBodyBytes = 1000;
    auto r = Fetch(spec);
    ASSERT_TRUE(r->isDone());
    EXPECT_TRUE(r->isNetworkError());
    // Nothing of the part received so far is handed out.
    EXPECT_TRUE(r->body().empty());
    EXPECT_NE(r->error().find("larger than the limit of 1000 bytes"), std::string::npos) << r->error();
    // The body is exactly 5000 bytes long, so the limit itself is still allowed.
    spec.maxBodyBytes = 5000;
    EXPECT_EQ(Fetch(spec)->body().size(), 5000u);
}

TEST_F(HttpClientTest, RedirectsAreFollowedWithinTheLimitAndOnlyToHttp) {
    EXPECT_EQ(Fetch("/hop")->body(), "hello");
    auto loop = Fetch("/loop");
    // The path redirects to itself, so only the redirect limit ends the request, and it ends as a
    // network error.
    EXPECT_TRUE(loop->isNetworkError());
    EXPECT_FALSE(loop->error().empty());
    EXPECT_TRUE(Fetch("/to-file")->isNetworkError());
    rf::HttpRequestSpec noFollow;
    noFollow.url = server.Url("/hop");
    // Zero means do not follow: the 302 is then a normal answer and not a network error.
    noFollow.maxRedirects = 0;
    auto stay = Fetch(noFollow);
    EXPECT_FALSE(stay->isNetworkError());
    EXPECT_EQ(stay->responseCode(), 302);
}

TEST_F(HttpClientTest, GarbageAndAnswersCutShortAreNetworkErrors) {
    rftest::RawReplyServer garbage("this is not HTTP at all\r\n\r\n");
    // Announces 100 bytes and sends 10. The status 200 has arrived by then, but the request must
    // still fail and leave the body empty.
    rftest::RawReplyServer cut("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten..");
    for (const std::string& url : {garbage.Url("/"), cut.Url("/")}) {
        rf::HttpRequestSpec spec;
        spec.url = url;
        auto r = Fetch(spec);
        ASSERT_TRUE(r->isDone()) << url;
        EXPECT_TRUE(r->isNetworkError()) << url;
        EXPECT_TRUE(r->body().empty()) << url;
    }
}

TEST_F(HttpClientTest, PutPostAndDeleteCarryTheirHeadersAndBody) {
    const std::pair<rf::HttpMethod, std::string> cases[] = {{rf::HttpMethod::Put, "PUT t1 payload"},
                                                            {rf::HttpMethod::Post, "POST t1 payload"},
                                                            {rf::HttpMethod::Delete, "DELETE t1 "}};
    for (const auto& [method, expected] : cases) {
        rf::HttpRequestSpec spec;
        spec.method = method;
        spec.url = server.Url("/echo");
        spec.headers = {{"X-Token", "t1"}};
        // DELETE is sent without a body, which is why its expected text ends in the space after
        // the token.
        if (method != rf::HttpMethod::Delete) spec.body = "payload";
        EXPECT_EQ(Fetch(spec)->body(), expected) << rf::HttpMethodName(method);
    }
}

// Waits for a download in a routine and counts what reaches it.
class Downloader : public rf::Component {
public:
    int resumed = 0;
    int callbacks = 0;
    void Begin(const std::string& url) { StartRoutine(Load(url)); }

private:
    // The url is taken by value, so the routine owns a copy that stays valid after Begin and its
    // argument are gone.
    rf::Routine Load(std::string url) {
        auto request = rf::HttpClient::Current()->Get(url);
        // The callback captures this. The request is held by the routine, which ends with the
        // component, so the callback does not outlive what it points to.
        request->OnComplete([this](const rf::HttpRequest&) { ++callbacks; });
        co_await rf::WaitForRequest(request);
        ++resumed;
    }
};

TEST_F(HttpClientTest, ARoutineWaitsForItsRequest) {
    auto* d = Make("loader")->AddComponent<Downloader>();
    d->Begin(server.Url("/ok"));
    rftest::RunFramesUntil(*engine, [&] { return d->resumed > 0; });
    // The callback and the wait both see the same completion, each of them once.
    EXPECT_EQ(d->resumed, 1);
    EXPECT_EQ(d->callbacks, 1);
}

TEST_F(HttpClientTest, CancelledOrOrphanedRequestsNeverCallBack) {
    int calls = 0;
    auto cancelled = client->Get(server.Url("/slow"));
    cancelled->OnComplete([&](const rf::HttpRequest&) { ++calls; });
    auto dropped = client->Get(server.Url("/slow"));
    dropped->OnComplete([&](const rf::HttpRequest&) { ++calls; });
    auto* d = Make("loader")->AddComponent<Downloader>();
    d->Begin(server.Url("/slow"));
    // All three requests have to be held at the server first; otherwise the test would only show
    // that waiting requests can be dropped.
    rftest::RunFramesUntil(*engine, [&] { return server.hits() >= 3; });
    ASSERT_EQ(client->InFlight(), 3u);

    cancelled->Cancel();
    // This was the last owner outside the client, so letting go of the handle counts as giving up
    // the request. Cancel above does it by name, and Destroy below does it through the routine
    // that held the third one.
    dropped.reset();
    rf::Destroy(&d->gameObject());
    engine->RunFrame(1.0f / 60.0f);
    // Destroy takes effect at the end of the first frame, so a second one is run before the count
    // is read.
    engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(client->InFlight(), 0u) << "every transfer was aborted";
    server.Release();
    // The server may now answer, and these frames give a late callback the chance to show itself.
    for (int i = 0; i < 30; ++i) engine->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(calls, 0);
    // A cancelled request never becomes done, so code must not wait for isDone after calling
    // Cancel.
    EXPECT_FALSE(cancelled->isDone());
}

}  // namespace
