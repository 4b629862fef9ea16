/*
 * Accepts connections on a free loopback port and answers them from a thread that the constructor
 * starts. That thread waits for a connection, reads one request, records it, calls the handler,
 * holds the answer back for its delay, writes it and closes the connection. The test thread shares
 * the request list with it, guarded by the mutex, and the atomic stop flag. The destructor sets
 * the flag and joins the thread, whose waiting loops end early once they see it.
 */
#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for tests: one thread, one request per connection,
// answers from a handler. Nothing listens beyond the loopback address.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_http {

struct Request {
    std::string method;
    std::string path;
    std::string body;
    std::string headers; // the raw header lines
};

struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::chrono::milliseconds delay{0}; // held back this long before answering
};

class LocalHttpServer {
public:
    using Handler = std::function<Response(const Request&)>;

    explicit LocalHttpServer(Handler handler) : _handler(std::move(handler)) {
        _listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, and getsockname below tells which one, so
        // several servers can run side by side.
        addr.sin_port = 0;
        ::bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(_listen, 16);
        socklen_t len = sizeof addr;
        ::getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        // Started last, because the thread uses the socket and the other members right away.
        _thread = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        _stop = true;
        // The thread polls the listening descriptor, so it must have ended before that is closed.
        _thread.join();
        ::close(_listen);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    int port() const { return _port; }
    std::vector<Request> requests() const {
        std::lock_guard lock(_mutex);
        return _requests;
    }

private:
    // Polls in slices of 20 ms so that a set stop flag is soon noticed; false means stop, not a
    // failed poll.
    static bool WaitReadable(int fd, const std::atomic<bool>& stop) {
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                {
                    { return true; }
                }
            }
        }
        return false;
    }

    void Serve() {
        while (WaitReadable(_listen, _stop)) {
            const int fd = ::accept(_listen, nullptr, nullptr);
            if (fd < 0) {
                {
                    { continue; }
                }
            }
            Handle(fd);
            ::close(fd);
        }
    }

    void Handle(int fd) {
        std::string data;
        char buffer[4096];
        std::size_t headerEnd = std::string::npos;
        std::size_t contentLength = 0;
        while (true) {
            // The 4 is the length of the blank-line mark. A POST with the 7-byte body {"a":1} is
            // complete at headerEnd + 11 bytes; a request without a length is complete at
            // headerEnd + 4.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) {
                {
                    { break; }
                }
            }
            if (!WaitReadable(fd, _stop)) {
                {
                    { return; }
                }
            }
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                {
                    { return; }
                }
            }
            data.append(buffer, std::size_t(n));
            if (headerEnd == std::string::npos &&
                (headerEnd = data.find("\r\n\r\n")) != data.npos) {
                const auto at = data.find("Content-Length:");
                // A match beyond headerEnd lies in the body and does not count. The name with its
                // colon is 15 characters long; stoul skips the space after it and stops at the end
                // of the line.
                if (at != data.npos && at < headerEnd) {
                    {
                        { contentLength = std::stoul(data.substr(at + 15)); }
                    }
                }
            }
        }
        Request request;
        const auto firstSpace = data.find(' ');
        const auto secondSpace = data.find(' ', firstSpace + 1);
        request.method = data.substr(0, firstSpace);
        // For "GET /hello HTTP/1.1" the spaces are at 3 and 10, so the path is the 6 characters
        // from 4 on.
        request.path = data.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        request.body = data.substr(headerEnd + 4, contentLength);
        request.headers = data.substr(0, headerEnd);
        {
            // The lock is released before the handler runs, so a handler may call requests()
            // without a deadlock.
            std::lock_guard lock(_mutex);
            _requests.push_back(request);
        }
        const Response response = _handler(request);
        const auto until = std::chrono::steady_clock::now() + response.delay;
        // Sleeps in short pieces so that the destructor need not sit out a long delay.
        while (!_stop && std::chrono::steady_clock::now() < until) {
            {
                { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }
            }
        }
        std::string out = "HTTP/1.1 " + std::to_string(response.status) +
                          " X\r\nContent-Type: " + response.contentType +
                          "\r\nContent-Length: " + std::to_string(response.body.size()) +
                          "\r\nConnection: close\r\n\r\n" + response.body;
        std::size_t sent = 0;
        while (sent < out.size()) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client
            // that has already left into an error return instead of a SIGPIPE, which would end the
            // test process.
            const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                {
                    { return; }
                }
            }
            sent += std::size_t(n);
        }
    }

    Handler _handler;
    int _listen = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::thread _thread;
    mutable std::mutex _mutex;
    std::vector<Request> _requests;
};

} // namespace testing_http
