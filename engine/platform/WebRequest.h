#pragma once

#include "engine/core/Routine.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

// One HTTP GET or POST that a routine can wait on: Send() starts it on a worker thread, the
// routine waits with `co_await request.Wait()` (or polls isDone()), and every result is read on
// the main thread once isDone() is true. Nothing calls back from the worker.
//
// Certificates are always verified. Plain http:// is accepted only for loopback hosts
// (127.0.0.1, ::1, localhost), so that tests serve content locally and nothing travels in the
// clear; any other address must be https://. Redirects are followed to https:// only.
class WebRequest {
public:
    enum class Result : std::uint8_t {
        InProgress,      // not sent, or still running
        Success,         // a response with a status below 400
        ConnectionError, // no response: refused, unreachable, timed out, refused address
        ProtocolError,   // a response with a status of 400 or more
    };

    static WebRequest Get(std::string url);
    static WebRequest Post(std::string url, std::string body,
                           std::string contentType = "application/json");

    WebRequest(WebRequest&&) noexcept;
    WebRequest& operator=(WebRequest&&) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest(); // a running request is aborted and its worker joined

    void SetTimeout(double seconds);                     // whole transfer; 0: none (default 30)
    void SetHeader(std::string name, std::string value); // sent with the request
    // The body goes to this file instead of memory; it appears there only when the request
    // succeeds (it is written beside it and moved in), so a failed download leaves no half file.
    void SetDownloadFile(std::filesystem::path file);

    void Send(); // starts the transfer; a second Send does nothing
    // A wait for the end of the transfer, checked once a frame on the main thread.
    Until Wait() const;

    bool isDone() const; // the transfer has ended and its results may be read
    Result result() const;
    long responseCode() const;        // HTTP status; 0 without a response
    const std::string& error() const; // what went wrong; empty on success
    const std::string& text() const;  // the body (empty when it went to a file)
    std::vector<std::uint8_t> bytes() const;
    const std::string& url() const;

    struct State; // what the worker fills in; opaque outside the request

private:
    explicit WebRequest(std::unique_ptr<State> state);

    std::unique_ptr<State> _state; // shared with the worker until it is joined
    std::thread _worker;
};

// True for URLs whose host is the loopback address (127.0.0.1, [::1], localhost).
bool IsLoopbackUrl(std::string_view url);

} // namespace engine
