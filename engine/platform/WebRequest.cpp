/*
 * Runs one HTTP transfer per request through libcurl on a worker thread of its own. Get or Post
 * fills a heap-allocated State, the setters add to it, and Send checks the address and then hands
 * the State to Run; the setters must come before Send, since the worker reads those fields without
 * a lock. Run leaves the outcome in the State and the worker stores `done` last, which is what the
 * getters and Wait look at. Destroying or overwriting a request raises `abort` and joins the
 * worker before the State goes away.
 */
#include "engine/platform/WebRequest.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>

namespace engine {

// Everything the worker writes. The worker owns every field but `done` and `abort` until it
// stores `done`; the main thread reads them only after seeing `done`.
struct WebRequest::State {
    std::string url;
    std::string method;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    double timeout = 30.0;
    std::filesystem::path downloadFile;
    // Touched by Send alone and never cleared, so a request object makes at most one transfer.
    bool sent = false;

    std::atomic<bool> done{false};
    // Raised by the owner of the request and polled by the worker through Progress.
    std::atomic<bool> abort{false};
    Result result = Result::InProgress;
    long responseCode = 0;
    std::string error;
    // Also holds the body of a 4xx or 5xx answer, since such a status does not stop the transfer.
    std::string text;
};

namespace {

// libcurl's process-wide set-up, done once before the first transfer.
void GlobalInit() {
    static std::once_flag once;
    // curl_easy_init would otherwise do this set-up itself, on worker threads that may overlap.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The scheme and host of a URL, lower-cased; the host without brackets or port.
std::pair<std::string, std::string> SchemeAndHost(std::string_view url) {
    const auto sep = url.find("://");
    if (sep == url.npos) {
        return {};
    }
    std::string scheme(url.substr(0, sep));
    for (char& c : scheme) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    std::string_view rest = url.substr(sep + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const auto at = rest.rfind('@'); at != rest.npos) {
        rest = rest.substr(at + 1);
    }
    std::string host;
    // An IPv6 literal has colons of its own, so the port search below would cut it short. In
    // "[::1]:80" the bracket closes at index 4, and the 3 characters from index 1 give "::1".
    if (rest.starts_with("[")) {
        host = std::string(rest.substr(1, rest.find(']') - 1));
    } else {
        host = std::string(rest.substr(0, rest.find(':')));
    }
    for (char& c : host) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return {scheme, host};
}

// Why the URL may not be fetched, or empty when it may.
std::string RefusalReason(const std::string& url) {
    const auto [scheme, host] = SchemeAndHost(url);
    if (scheme == "https" && !host.empty()) {
        return {};
    }
    if (scheme == "http" && !host.empty()) {
        return IsLoopbackUrl(url) ? std::string()
                                  : "plain http is allowed only for loopback addresses";
    }
    return "not an http or https address";
}

size_t WriteToString(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
    auto& out = *static_cast<std::ofstream*>(user);
    out.write(data, std::streamsize(size * count));
    // A count other than the one received makes libcurl end the transfer with a write error, so a
    // stream that has failed stops the download early.
    return out ? size * count : 0;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes libcurl abandon the transfer; this is how a raised `abort` reaches a
    // running curl_easy_perform.
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// Closes a curl handle and its header list however the transfer ends.
struct Transfer {
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    ~Transfer() {
        // libcurl uses the list without copying it, so it is freed here, after the transfer, and
        // not once it has been set.
        curl_slist_free_all(headers);
        if (curl) {
            curl_easy_cleanup(curl);
        }
    }
};

// The transfer itself, on the worker thread.
void Run(WebRequest::State& s) {
    using Result = WebRequest::Result;
    Transfer t;
    if (!t.curl) {
        s.error = "cannot start a transfer";
        s.result = Result::ConnectionError;
        return;
    }
    CURL* c = t.curl;
    curl_easy_setopt(c, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // RefusalReason sees only the first address, so libcurl has to enforce the rule for redirects.
    // Even a loopback http server can redirect only to https.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for its timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*"); // the game talks to its servers directly
    // 2.5 seconds becomes 2500 ms; with 0 the option stays unset and libcurl sets no limit on the
    // whole transfer.
    if (s.timeout > 0) {
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(s.timeout * 1000.0));
    }
    // Progress is not called unless this is switched off, and aborting depends on it.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &s.abort);
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    if (s.method == "POST") {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        // libcurl keeps only the pointer, so the body must stay unchanged in the State until the
        // transfer ends. The explicit size lets it contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, s.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(s.body.size()));
    }
    for (const auto& [name, value] : s.headers) {
        t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
    }
    if (t.headers) {
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, t.headers);
    }

    std::filesystem::path partial;
    std::ofstream file;
    if (!s.downloadFile.empty()) {
        partial = s.downloadFile;
        // Appends to the name without a separator: "map.bin" is written as "map.bin.part" in the
        // same folder, so the later rename stays within one directory.
        partial += ".part";
        std::error_code ec;
        if (s.downloadFile.has_parent_path()) {
            // The error is not examined here, because a missing folder makes the open below fail
            // and that is reported.
            std::filesystem::create_directories(s.downloadFile.parent_path(), ec);
        }
        file.open(partial, std::ios::binary | std::ios::trunc);
        if (!file) {
            s.error = "cannot write " + partial.string();
            s.result = Result::ConnectionError;
            return;
        }
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteToFile);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &file);
    } else {
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteToString);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &s.text);
    }

    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &s.responseCode);
    if (code != CURLE_OK) {
        s.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        // Replaces libcurl's wording about a callback when the stop was asked for.
        if (s.abort) {
            s.error = "aborted";
        }
        s.result = Result::ConnectionError;
        // A status may have arrived before the failure, as when a 200 answer times out halfway
        // through its body; it is cleared so that ConnectionError always comes with 0.
        s.responseCode = 0;
    } else if (s.responseCode >= 400) {
        s.error = "HTTP " + std::to_string(s.responseCode);
        s.result = Result::ProtocolError;
    } else {
        s.result = Result::Success;
    }
    if (!partial.empty()) {
        // Closing writes out what the stream still buffers, so a full disk may show only now;
        // fail() is therefore tested after it.
        file.close();
        std::error_code ec;
        if (s.result == Result::Success && !file.fail()) {
            // The error_code overloads are used because an exception leaving the worker thread
            // would terminate the process.
            std::filesystem::rename(partial, s.downloadFile, ec);
            if (ec) {
                s.error = "cannot write " + s.downloadFile.string() + ": " + ec.message();
                s.result = Result::ConnectionError;
            }
        } else if (s.result == Result::Success) {
            s.error = "cannot write " + partial.string();
            s.result = Result::ConnectionError;
        }
        // After a successful rename there is nothing by this name; in the other cases this
        // discards the partial file.
        std::filesystem::remove(partial, ec);
    }
}

} // namespace

bool IsLoopbackUrl(std::string_view url) {
    const std::string host = SchemeAndHost(url).second;
    if (host == "localhost" || host == "::1") {
        return true;
    }
    in_addr address{}; // a dotted IPv4 literal only, so that "127.0.0.1.example" is no loopback
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

WebRequest::WebRequest(std::unique_ptr<State> state) : _state(std::move(state)) {}

WebRequest WebRequest::Get(std::string url) {
    auto state = std::make_unique<State>();
    state->url = std::move(url);
    state->method = "GET";
    return WebRequest(std::move(state));
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto state = std::make_unique<State>();
    state->url = std::move(url);
    state->method = "POST";
    state->body = std::move(body);
    state->headers.emplace_back("Content-Type", std::move(contentType));
    return WebRequest(std::move(state));
}

// The State keeps its heap address, so a running worker is not disturbed. The request moved from
// has no State and may only be destroyed or assigned to.
WebRequest::WebRequest(WebRequest&& other) noexcept
    : _state(std::move(other._state)), _worker(std::move(other._worker)) {}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        if (_state) {
            _state->abort = true;
        }
        // The join must precede both assignments: the worker still uses the old State, and
        // assigning to a joinable std::thread terminates the process.
        if (_worker.joinable()) {
            _worker.join();
        }
        _state = std::move(other._state);
        _worker = std::move(other._worker);
    }
    return *this;
}

WebRequest::~WebRequest() {
    if (_state) {
        _state->abort = true;
    }
    if (_worker.joinable()) {
        _worker.join();
    }
}

void WebRequest::SetTimeout(double seconds) {
    // Negative values and NaN fail the comparison and also mean no limit.
    _state->timeout = seconds > 0 ? seconds : 0.0;
}

void WebRequest::SetHeader(std::string name, std::string value) {
    _state->headers.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetDownloadFile(std::filesystem::path file) {
    _state->downloadFile = std::move(file);
}

// A refused address ends the request at once, before anything is contacted.
void WebRequest::Send() {
    if (_state->sent) {
        return;
    }
    _state->sent = true;
    if (std::string reason = RefusalReason(_state->url); !reason.empty()) {
        _state->error = reason + ": " + _state->url;
        _state->result = Result::ConnectionError;
        // No worker exists on this path, so the request is done by the time Send returns.
        _state->done = true;
        return;
    }
    GlobalInit();
    State* state = _state.get();
    // Captures the State and not `this`, so the request may be moved while the worker runs.
    _worker = std::thread([state] {
        Run(*state);
        // Must stay the last access to the State: the release pairs with the acquire in isDone and
        // Wait, making everything Run wrote visible to the reader.
        state->done.store(true, std::memory_order_release);
    });
}

Until WebRequest::Wait() const {
    // The returned wait holds a plain pointer to the State, so the request must outlive it, though
    // it may be moved.
    const State* state = _state.get();
    return Until{[state] { return state->done.load(std::memory_order_acquire); }};
}

bool WebRequest::isDone() const {
    return _state->done.load(std::memory_order_acquire);
}

WebRequest::Result WebRequest::result() const {
    return isDone() ? _state->result : Result::InProgress;
}

long WebRequest::responseCode() const {
    return isDone() ? _state->responseCode : 0;
}

const std::string& WebRequest::error() const {
    // Gives the returned reference something lasting to refer to while the worker may still be
    // writing the real string.
    static const std::string none;
    return isDone() ? _state->error : none;
}

const std::string& WebRequest::text() const {
    static const std::string none;
    return isDone() ? _state->text : none;
}

std::vector<std::uint8_t> WebRequest::bytes() const {
    const std::string& body = text();
    // Each call copies the whole body.
    return {body.begin(), body.end()};
}

const std::string& WebRequest::url() const {
    // Needs no check of `done`, since the address does not change after construction.
    return _state->url;
}

} // namespace engine
