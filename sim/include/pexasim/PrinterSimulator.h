// A simulated printer on a real pseudo-terminal, so the driver and the
// application can be exercised end to end without hardware.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pexasim {

struct SimulatorOptions {
    std::string firmwareVersion = "3.7";   // the firmware version line, e.g. "Version : 3.7"
    int filament = 0;                       // filament loaded in the printer: 0 PLA, 1 wood
    bool versionCheckPasses = true;         // answer to the version check: "Version Guaranteed" or "Version Failed"
    double timeScale = 1.0;                 // multiplies every printer delay (heating, moves): 0.01 runs 100x faster
    bool throttle = true;                   // take bytes no faster than 115200 baud allows (false for benchmarks)
    std::string linkPath;                   // where to publish the device; empty = a fresh private temp folder
};

enum class TranscriptKind { Host, Stream, Header };

struct TranscriptEntry {
    TranscriptKind kind;
    std::string text;   // without terminator
    int keyIndex;       // key letter index of a stream line, -1 otherwise
};

class PrinterSimulator {
public:
    explicit PrinterSimulator(SimulatorOptions options = {});
    ~PrinterSimulator();  // stop()
    PrinterSimulator(const PrinterSimulator&) = delete;
    PrinterSimulator& operator=(const PrinterSimulator&) = delete;

    // Open a pseudo-terminal, publish linkPath() (a symlink to the pty
    // slave), plug in and start the printer thread.
    bool start();
    void stop();
    std::string linkPath() const;
    // Value for VENDEL_PORTS: "COM7|USB Serial Device (COM7)|<linkPath>".
    std::string portsEnv(const std::string& deviceId = "COM7") const;
    void unplug();  // remove linkPath and close the terminal
    void plug();    // a fresh terminal published again at linkPath
    bool plugged() const;

    void sendLine(const std::string& line);  // a reply line, sent at once (the line end is appended)
    void holdReplies(bool hold);             // while held, automatic replies queue up; releasing sends them in order
    void openDoor();
    void closeDoor();
    void setVersionCheckPasses(bool passes);
    void setFilament(int filament);

    std::vector<TranscriptEntry> transcript() const;  // every host command and decoded stream line, in arrival order
    std::vector<std::string> hostCommands() const;
    std::vector<std::string> streamLines() const;     // decoded stream lines, without the carriage return
    void clearTranscript();
    // Block until the condition holds or the timeout passes; true when it held.
    bool waitForHostCommand(const std::string& command, std::chrono::milliseconds timeout) const;
    bool waitForStreamLines(std::size_t count, std::chrono::milliseconds timeout) const;
    std::uint8_t printerState() const;  // the simulated printer's state as the DeviceStatus byte it last reported

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pexasim
