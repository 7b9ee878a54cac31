// What the command line asks for: the model to open at start-up, the
// printer simulator instead of a real printer, and a screenshot of the
// main window for reviews and tests.
#pragma once

#include <string>
#include <vector>

struct LaunchOptions {
    std::string startupFile;          // the one file argument
    bool simulator = false;           // --simulator or PEXA_SIMULATOR=1
    double simulatorTimeScale = 1.0;  // --simulator-time-scale X
    std::string screenshotFile;       // --screenshot FILE
    int screenshotDelayMs = 3000;     // --screenshot-delay MS
    bool quitAfterScreenshot = false; // --quit-after-screenshot
    bool statusLog = false;           // --status-log: echo status-bar texts to standard output
    std::string error;                // why the command line was refused; empty when fine
};

// args without the program name; simulatorEnv is the value of PEXA_SIMULATOR
// (nullptr when unset).
LaunchOptions parseLaunchOptions(const std::vector<std::string>& args, const char* simulatorEnv);

// One line per option, for --help and for a refused command line.
std::string launchUsage();
