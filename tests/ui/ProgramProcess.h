// The built Pexa as a child process of a test: started with its own
// environment and folder, its standard output read as it comes, so a test
// can wait for a status text without hanging when it never comes.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

class ProgramProcess {
public:
    using Environment = std::map<std::string, std::optional<std::string>>;

    ProgramProcess() = default;
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Starts program with args in folder; env entries are added to (or,
    // without a value, removed from) the test's own environment.
    // Standard error is kept apart from standard output.
    bool start(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& folder, const Environment& env);
    // Reads standard output until text appears or the time is up.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds timeout);
    // Waits for the end; the exit code, or -1 when it did not end in time
    // (the process is killed then) or ended by a signal.
    int waitForExit(std::chrono::milliseconds timeout);
    void kill();

    const std::string& output() const { return out_; }
    const std::string& errors() const { return err_; }

private:
    bool readSome(int timeoutMs);

    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    std::string out_;
    std::string err_;
};

// The built program.
std::filesystem::path builtPexa();
