// A simulated printer on a real pseudo-terminal, so the driver and the
// application can be exercised end to end without hardware.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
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
    std::string requiredSoftwareVersion = "2.0.3.0";  // named in the "Required:" line of a failed version check
    double idleSleepSeconds = 0.0;          // idle time before "Sleep State" (scaled); 0 = never
};

enum class TranscriptKind { Host, Stream, Header };

struct TranscriptEntry {
    TranscriptKind kind;
    std::string text;   // without terminator
    int keyIndex;       // key letter index of a stream line, -1 otherwise
};

// The printer answers the host's commands the way the application expects
// (banner, version line and "Ready State" when the port is opened; heating,
// streaming with progress, pause and resume, filament, calibration, door,
// sleep and error states). Its replies keep their order and come at least
// 1.2 s apart, heating takes 8 s and a calibration move 2 s, all times the
// time scale, so a one-second poll sees every state. A print ends with the
// end-code line "M801": "100.0", "P_mode_E", then "Ready State". Progress
// lines count the stream against the size announced by "W996 S".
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

    void sendLine(const std::string& line);  // a reply line, sent at once (the line end is appended); dropped while no host has the port open
    void holdReplies(bool hold);             // while held, automatic replies queue up; releasing sends them in order
    void stopReading(bool stopped);          // while stopped, the printer takes nothing off the line (a hung printer)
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

    // Beyond the agreed interface: more scripted situations and insight.
    std::string lastError() const;           // why start() failed
    bool connected() const;                  // a host has the port open
    void raiseError();                       // "Error State"; a running job ends
    void clearError();                       // back to "Ready State"
    void enterSleep();                       // "Sleep State" while idle; "W993" wakes it
    void stopPrint();                        // the printer ends its job: "Printing Stop", "Ready State"
    int filament() const;                    // the filament the printer believes is loaded
    double nozzleHeight() const;             // last "W920 H" value
    bool safeMode() const;                   // "W988" turned it on, "W987" off
    long announcedJobSize() const;           // last "W996 S" value
    std::vector<std::string> sentLines() const;  // every reply line written, in order
    bool waitForSentLine(const std::string& line, std::chrono::milliseconds timeout) const;
    std::size_t discardedBytes() const;      // input bytes that belonged to no line (cut by a purge)
    // Called on the printer thread for every line received or sent
    // ("< W800", "~0 G1 X10", "> Heater Ready"); set before start().
    void setMonitor(std::function<void(const std::string&)> monitor);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pexasim
