#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace engine::test {

// A virtual X display of our own for the drawing tests, started with -displayfd so that it picks
// a free display number, and stopped (by its process id) when the tests end. Mesa's software
// renderer draws into it, the same on every machine.
class Xvfb {
public:
    Xvfb() {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        int fds[2];
        if (pipe(fds) != 0) {
            {
                {
                    { return; }
                }
            }
        }
        _pid = fork();
        if (_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "540x960x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[32] = {};
        std::size_t got = 0;
        while (got + 1 < sizeof buffer) {
            const ssize_t n = read(fds[0], buffer + got, sizeof buffer - 1 - got);
            if (n <= 0) {
                {
                    {
                        { break; }
                    }
                }
            }
            got += std::size_t(n);
            if (buffer[got - 1] == '\n') {
                {
                    {
                        { break; }
                    }
                }
            }
        }
        close(fds[0]);
        if (got == 0) {
            _error = "Xvfb did not start (is the xvfb package installed?)";
            return;
        }
        char name[sizeof buffer + 1] = {};
        std::snprintf(name, sizeof name, ":%.*s", int(got - (buffer[got - 1] == '\n' ? 1 : 0)),
                      buffer);
        _display = name;
        setenv("DISPLAY", _display.c_str(), 1);
    }
    ~Xvfb() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& display() const { return _display; }
    const std::string& error() const { return _error; }

private:
    pid_t _pid = -1;
    std::string _display;
    std::string _error;
};

} // namespace engine::test
