/*
 * Runs WebRequest against a local server with fixed answers and checks the status, body, error
 * text, file downloads and waiting from a routine. Serve picks the answer by path on the server's
 * thread, while the test thread sends requests and polls them through WaitFor or by stepping a
 * world. A test that needs a server starts its own, on its own port. The remaining cases need
 * none: addresses that are refused at once, and the forced offline setting.
 */
#include "engine/platform/WebRequest.h"
#include "engine/platform/Reachability.h"

#include "engine/core/World.h"
#include "tests/engine/platform/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using engine::WebRequest;
using testing_http::LocalHttpServer;
using testing_http::Request;
using testing_http::Response;

// Serves a few fixed paths: the tests below cover what the game's downloads rely on.
Response Serve(const Request& r) {
    if (r.path == "/hello") {
        return {200, "hello rider"};
    }
    if (r.path == "/echo") {
        return {201, r.method + ":" + r.body};
    }
    if (r.path == "/bytes") {
        // The explicit length keeps all four bytes; without it the string would end at the leading
        // zero.
        return {200, std::string("\x00\x01\xff\x7f", 4), "application/octet-stream"};
    }
    if (r.path == "/slow") {
        // 3 s is far beyond the 0.2 s limit of the timeout test, and keeps a request open while
        // its unfinished state is checked.
        return {200, "late", "text/plain", std::chrono::milliseconds(3000)};
    }
    return {404, "no such page"};
}

// Polls the request as a routine would, once per "frame".
void WaitFor(const WebRequest& request) {
    // Gives up after 10 s, so that a stuck request fails the test instead of hanging it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.isDone() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A failed ASSERT leaves only this function; the calling test goes on to its own checks.
    ASSERT_TRUE(request.isDone());
}

TEST(WebRequestTest, ReportsStatusBodyAndErrorForEachOutcome) {
    LocalHttpServer server(&Serve);
    struct Case {
        WebRequest request;
        WebRequest::Result result;
        long status;
        std::string body;
        std::string error;
    };
    Case cases[] = {
        {WebRequest::Get(server.Url("/hello")), WebRequest::Result::Success, 200, "hello rider",
         ""},
        {WebRequest::Post(server.Url("/echo"), "{\"a\":1}"), WebRequest::Result::Success, 201,
         "POST:{\"a\":1}", ""},
        {WebRequest::Get(server.Url("/missing")), WebRequest::Result::ProtocolError, 404,
         "no such page", "HTTP 404"},
    };
    // Sends them all before waiting for one, so the requests are under way together.
    for (Case& c : cases) {
        c.request.Send();
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.request.url());
        WaitFor(c.request);
        EXPECT_EQ(c.request.result(), c.result);
        EXPECT_EQ(c.request.responseCode(), c.status);
        EXPECT_EQ(c.request.text(), c.body);
        EXPECT_EQ(c.request.error(), c.error);
    }
    // One request per case: a silent retry would show up as a fourth.
    ASSERT_EQ(server.requests().size(), 3u);
}

TEST(WebRequestTest, GivesBinaryBodiesWhole) {
    LocalHttpServer server(&Serve);
    WebRequest request = WebRequest::Get(server.Url("/bytes"));
    request.Send();
    WaitFor(request);
    EXPECT_EQ(request.bytes(), (std::vector<std::uint8_t>{0x00, 0x01, 0xff, 0x7f}));
}

TEST(WebRequestTest, ResultsStayHiddenUntilTheTransferEnds) {
    LocalHttpServer server(&Serve);
    WebRequest request = WebRequest::Get(server.Url("/slow"));
    EXPECT_EQ(request.result(), WebRequest::Result::InProgress);
    request.Send();
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(request.result(), WebRequest::Result::InProgress);
    EXPECT_EQ(request.text(), "");
}

TEST(WebRequestTest, TimeoutAndRefusedConnectionAreConnectionErrors) {
    LocalHttpServer server(&Serve);
    WebRequest slow = WebRequest::Get(server.Url("/slow"));
    slow.SetTimeout(0.2);
    slow.Send();
    WaitFor(slow);
    EXPECT_EQ(slow.result(), WebRequest::Result::ConnectionError);
    // Leaving out the first letter matches both "Timed out" and "timed out".
    EXPECT_NE(slow.error().find("imed out"), std::string::npos) << slow.error();

    int closedPort = 0;
    {
        // Takes a free port and gives it up again at the end of the block, so that nothing listens
        // there when the next request connects.
        LocalHttpServer gone(&Serve);
        closedPort = gone.port();
    }
    WebRequest refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    refused.Send();
    WaitFor(refused);
    EXPECT_EQ(refused.result(), WebRequest::Result::ConnectionError);
    EXPECT_EQ(refused.responseCode(), 0);
    EXPECT_FALSE(refused.error().empty());
}

// Plain http travels in the clear, so only the loopback may be reached with it; such a request
// fails at once, before any connection is tried.
TEST(WebRequestTest, RefusesPlainHttpAndOtherSchemesBeyondTheLoopback) {
    struct Case {
        const char* url;
        bool loopback;
        const char* reason;
    } cases[] = {
        {"http://192.0.2.7/list.json", false, "plain http is allowed only for loopback addresses"},
        {"http://127.0.0.1.example.invalid/x", false, "plain http is allowed only"},
        {"ftp://127.0.0.1/list.json", true, "not an http or https address"},
        {"file:///etc/passwd", false, "not an http or https address"},
        {"list.json", false, "not an http or https address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        WebRequest request = WebRequest::Get(c.url);
        request.Send();
        // There is no wait here on purpose: the refusal must already be known when Send returns.
        ASSERT_TRUE(request.isDone());
        EXPECT_EQ(request.result(), WebRequest::Result::ConnectionError);
        EXPECT_NE(request.error().find(c.reason), std::string::npos) << request.error();
        // The function goes by the host, not the scheme: the ftp address counts as loopback
        // although its request is refused. 127.0.0.1.example.invalid only starts like a loopback
        // address and is an ordinary host name.
        EXPECT_EQ(engine::IsLoopbackUrl(c.url), c.loopback);
    }
    EXPECT_TRUE(engine::IsLoopbackUrl("http://localhost:8080/a"));
    EXPECT_TRUE(engine::IsLoopbackUrl("http://[::1]:8080/a"));
}

TEST(WebRequestTest, DownloadsToAFileOnlyWhenTheRequestSucceeds) {
    LocalHttpServer server(&Serve);
    // The process id keeps runs at the same time out of each other's folder; the removal below
    // clears what an earlier process with the same id left.
    const auto folder =
        std::filesystem::temp_directory_path() / ("rushline-web-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);

    WebRequest ok = WebRequest::Get(server.Url("/hello"));
    // The videos folder does not exist yet, so the download has to create it.
    ok.SetDownloadFile(folder / "videos" / "a.txt");
    ok.Send();
    WaitFor(ok);
    ASSERT_EQ(ok.result(), WebRequest::Result::Success) << ok.error();
    std::ifstream in(folder / "videos" / "a.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hello rider");
    EXPECT_EQ(ok.text(), "");

    WebRequest missing = WebRequest::Get(server.Url("/missing"));
    missing.SetDownloadFile(folder / "videos" / "b.txt");
    missing.Send();
    WaitFor(missing);
    EXPECT_EQ(missing.result(), WebRequest::Result::ProtocolError);
    EXPECT_FALSE(std::filesystem::exists(folder / "videos" / "b.txt"));
    // A failed download must leave nothing behind, neither under the final name nor as a partial
    // file.
    EXPECT_FALSE(std::filesystem::exists(folder / "videos" / "b.txt.part"));
    std::filesystem::remove_all(folder);
}

// A routine waits on the request frame by frame and reads the result on the main thread.
TEST(WebRequestTest, ARoutineWaitsForTheRequest) {
    LocalHttpServer server(&Serve);
    engine::World world;
    std::string seen;
    // A coroutine lambda reads its captures through the lambda object, which must therefore
    // outlive the routine. That is why it has a name here and is not called as a temporary.
    auto routine = [&]() -> engine::Routine {
        WebRequest request = WebRequest::Get(server.Url("/hello"));
        request.Send();
        co_await request.Wait();
        seen = request.text();
    };
    world.scheduler().Start(nullptr, routine());
    // Ends as soon as the routine has stored the text, or after 5000 steps if it never does.
    for (int frame = 0; frame < 5000 && seen.empty(); ++frame) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(seen, "hello rider");
}

TEST(ReachabilityTest, ForcedOfflineReportsNoNetwork) {
    engine::Reachability::SetForcedOffline(true);
    EXPECT_EQ(engine::Reachability::internetReachability(),
              engine::NetworkReachability::NotReachable);
    // The setting is static, so it is undone for the tests that follow. The machine's real network
    // is not known here, so only the carrier answer is ruled out.
    engine::Reachability::SetForcedOffline(false);
    EXPECT_NE(engine::Reachability::internetReachability(),
              engine::NetworkReachability::ViaCarrierDataNetwork);
}

} // namespace
