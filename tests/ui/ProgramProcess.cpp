/*
 * Runs the built Pexa as a child process in a chosen folder with a chosen environment, capturing
 * its standard output and error through two pipes. waitForOutput and waitForExit both pump the
 * pipes through readSome until their condition holds or the time runs out. kill, also called by
 * the destructor, ends the child and closes the read ends, so each wait needs start to have run
 * first.
 */
#include "ProgramProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path builtPexa() { return fs::path(PEXA_BINARY_DIR) / "bin" / "Pexa"; }

ProgramProcess::~ProgramProcess() { kill(); }

bool ProgramProcess::start(const fs::path& program, const std::vector<std::string>& args,
                           const fs::path& folder, const Environment& env) {
    int out[2], err[2];
    // O_CLOEXEC keeps the pipe ends from passing into the executed program; dup2 gives the copies
    // on stdout and stderr no such flag, so those two stay open.
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return false;
    }
    // If fork fails, pid_ is negative and start returns false, but the read ends are still stored
    // for kill to close.
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        // Exit code 127 marks a failed chdir or execv, and waitForExit returns it.
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        for (const auto& [name, value] : env) {
            // A value of nullopt unsets the variable, letting a test run the child without, for
            // example, DISPLAY.
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
    return pid_ > 0;
}

bool ProgramProcess::readSome(int timeoutMs) {
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    // A timeout or poll error returns false without reading anything.
    if (::poll(fds, 2, timeoutMs) <= 0) return false;
    bool any = false;
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
        // POLLHUP is read too, so end of file is seen; poll skips a descriptor already set to -1.
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
        if (n > 0) {
            (i == 0 ? out_ : err_).append(buffer, static_cast<std::size_t>(n));
            any = true;
        } else {
            ::close(fds[i].fd);
            (i == 0 ? outFd_ : errFd_) = -1;
        }
    }
    // Stays true while either pipe is still open, even when this call read nothing.
    return any || outFd_ >= 0 || errFd_ >= 0;
}

bool ProgramProcess::waitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (out_.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        // Once both pipes are closed, no more output can come, so it stops waiting at once.
        if (left <= 0 || (outFd_ < 0 && errFd_ < 0)) return false;
        readSome(static_cast<int>(left));
    }
    return true;
}

int ProgramProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    // Draining the pipes first keeps a child that writes a lot from blocking on a full pipe before
    // it exits.
    while (outFd_ >= 0 || errFd_ >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) break;
        readSome(static_cast<int>(left));
    }
    int status = 0;
    // Then it polls waitpid every 20 ms until the same deadline; on timeout the child is killed
    // and -1 is returned.
    while (pid_ > 0) {
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            pid_ = -1;
            // A child ended by a signal yields -1 rather than an exit code.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (Clock::now() >= end) {
            kill();
            return -1;
        }
        ::usleep(20000);
    }
    return -1;
}

void ProgramProcess::kill() {
    // SIGKILL followed by a blocking waitpid reaps the child; pid_ and the descriptors are set to
    // -1, so a second call does nothing.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    for (int* fd : {&outFd_, &errFd_}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}
