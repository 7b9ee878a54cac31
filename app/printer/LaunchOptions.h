// What the command line asks for: the model to open at start-up, the
// printer simulator instead of a real printer, a screenshot of the main
// window for reviews and tests, or only the usage or the version.
// Read before any window system connection, so --help and --version answer
// without a display.
#pragma once

#include <QStringList>

#include <string>

struct LaunchOptions {
    std::string startupFile;          // the one file argument
    bool simulator = false;           // --simulator or PEXA_SIMULATOR=1
    double simulatorTimeScale = 1.0;  // --simulator-time-scale X
    std::string screenshotFile;       // --screenshot FILE
    int screenshotDelayMs = 3000;     // --screenshot-delay MS
    bool quitAfterScreenshot = false; // --quit-after-screenshot
    bool statusLog = false;           // --status-log: echo status-bar texts to standard output
    bool showHelp = false;            // -h, --help: print launchUsage() and end
    bool showVersion = false;         // -v, --version: print launchVersion() and end
    std::string error;                // why the command line was refused; empty when fine
};

// arguments with the program name first, as main() receives them;
// simulatorEnv is the value of PEXA_SIMULATOR (nullptr when unset). The
// window system's own options (-platform, -style, ...) are accepted and
// left for QApplication.
LaunchOptions parseLaunchOptions(const QStringList& arguments, const char* simulatorEnv);

// The options with one line each, for --help and for a refused command line.
std::string launchUsage(const QString& programName);

// "Pexa" and the version, for --version.
std::string launchVersion();
