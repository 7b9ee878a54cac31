/*
 * Runs the slicer engine as a child process and reports how it ended. The engine's stdin reads
 * from /dev/null and its stdout and stderr go into one log file, which lastLines reads back for
 * error messages. catchTerminationRequests installs handlers that only set a flag. runEngine
 * passes that request on to the engine, and callers read the flag through
 * bridgeTerminationRequested.
 */
#include "tools/slicer-bridge/EngineProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Written only by the signal handler and read by the functions below; volatile sig_atomic_t is the
// type a handler may set.
volatile std::sig_atomic_t terminationRequested = 0;

extern "C" void onTerminationRequest(int) { terminationRequested = 1; }

}  // namespace

void catchTerminationRequests() {
    struct sigaction action {};
    action.sa_handler = onTerminationRequest;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART a signal makes waitpid fail with EINTR. The loop then sees the flag and
    // passes SIGTERM on to the engine.
    action.sa_flags = 0;  // no restart: the wait for the engine returns
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

bool bridgeTerminationRequested() { return terminationRequested != 0; }

EngineRun runEngine(const std::string& program, const std::vector<std::string>& args, const std::string& logPath) {
    EngineRun run;
    std::vector<char*> argv;
    // The strings in args outlive the spawn, so pointers into them serve as argv. The cast only
    // fits exec's char* signature.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Comes after the open of descriptor 1, so stderr joins the same log as stdout.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, hence strerror(rc).
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        run.error = "Cannot start the slicer engine " + program + ": " + std::strerror(rc);
        return run;
    }
    run.started = true;
    int status = 0;
    bool passedOn = false;
    for (;;) {
        // SIGTERM is sent to the engine once; the loop then keeps waiting until the engine has
        // really exited.
        if (terminationRequested && !passedOn) {
            ::kill(pid, SIGTERM);
            passedOn = true;
        }
        if (waitpid(pid, &status, 0) >= 0) break;
        if (errno != EINTR) {
            run.error = std::string("Lost track of the slicer engine: ") + std::strerror(errno);
            run.exitCode = -1;
            return run;
        }
    }
    // signal stays 0 on a normal exit, which is how callers choose between reporting an exit code
    // and a signal.
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

std::string lastLines(const std::string& path, int lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    std::streamoff from = size > 8192 ? size - 8192 : 0;
    in.seekg(from);
    std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
    std::size_t start = tail.size();
    for (int n = 0; n < lines && start > 0; ++n) {
        std::size_t nl = tail.rfind('\n', start - 1);
        start = nl == std::string::npos ? 0 : nl;
        if (nl == std::string::npos) break;
    }
    // start sits on the newline before the first kept line, so that newline is skipped.
    if (start < tail.size() && tail[start] == '\n') ++start;
    return tail.substr(start);
}
