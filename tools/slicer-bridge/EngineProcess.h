// Runs the slicer engine as a child process: by absolute path, never
// through a shell, with its output kept in a log file for error reports.
#pragma once

#include <string>
#include <vector>

struct EngineRun {
    bool started = false;
    int exitCode = -1;   // valid when it ended normally
    int signal = 0;      // non-zero when a signal ended it
    std::string error;   // why it could not start
    bool succeeded() const { return started && signal == 0 && exitCode == 0; }
};

// args excludes the program. The child's standard output and error go to
// logPath; its standard input is /dev/null. A termination request to the
// bridge (bridgeTerminationRequested) is passed on to the engine, which is
// then waited for, so no engine outlives the bridge.
EngineRun runEngine(const std::string& program, const std::vector<std::string>& args, const std::string& logPath);

// Catches SIGTERM, SIGINT and SIGHUP so the bridge can end its engine and
// remove its temporary files instead of dying on the spot.
void catchTerminationRequests();
bool bridgeTerminationRequested();

// The last lines of a text file, for showing why the engine failed.
std::string lastLines(const std::string& path, int lines);
