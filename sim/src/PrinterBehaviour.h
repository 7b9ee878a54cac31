// What the simulated printer does with each command: its mode and the
// replies it gives, each scheduled after a delay a real printer would take
// (scaled by the time scale). Single-threaded: the simulator serialises
// every call.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "pexasim/PrinterSimulator.h"

namespace pexasim {

class PrinterBehaviour {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    enum class Mode {
        Offline,       // no host has the port open
        Ready,
        Sleeping,
        Heating,       // heating for a job, then waiting for the stream
        Printing,
        Paused,
        Resuming,      // reheating after a pause, waiting for "W809"
        Loading,
        Unloading,
        ManualCalibration,
        AutoCalibration,
        Error,
    };

    // Nominal delays in seconds before the time scale is applied.
    static constexpr double kSettle = 0.5;     // after the host opens the port
    static constexpr double kAnswer = 0.2;     // a plain answer
    static constexpr double kGap = 1.2;        // between two replies, so a 1 s poll sees each
    static constexpr double kHeat = 8.0;       // nozzle heating
    static constexpr double kMove = 2.0;       // one calibration move
    static constexpr double kFeed = 6.0;       // filament motor run
    static constexpr double kPark = 2.0;       // parking the head on pause
    static constexpr double kMinute = 60.0;
    static constexpr int kPauseLimitMinutes = 10;
    static constexpr double kProgressPeriod = 1.0;

    explicit PrinterBehaviour(const SimulatorOptions& options);

    void connected(TimePoint now);
    void disconnected();
    void hostCommand(const std::string& line, TimePoint now);
    void streamStarted(TimePoint now);
    void streamLine(const std::string& line, TimePoint now);

    void openDoor(TimePoint now);
    void closeDoor(TimePoint now);
    void raiseError(TimePoint now);
    void clearError(TimePoint now);
    void enterSleep(TimePoint now);
    void stopPrint(TimePoint now);
    void setVersionCheckPasses(bool passes) { versionCheckPasses_ = passes; }
    void setFilament(int filament) { filament_ = filament; }
    int filament() const { return filament_; }
    bool doorOpen() const { return doorOpen_; }
    bool safeMode() const { return safeMode_; }
    Mode mode() const { return mode_; }
    double nozzleHeight() const { return nozzleHeight_; }
    long announcedSize() const { return announcedSize_; }

    // Reply lines due by now, in order.
    void takeDue(TimePoint now, std::vector<std::string>& lines);
    // When takeDue may next have something; nothing when idle.
    std::optional<TimePoint> nextDue(TimePoint now) const;

private:
    struct Step {
        TimePoint due;
        std::vector<std::string> lines;  // sent together, as one burst
    };

    Clock::duration scaled(double seconds) const;
    void schedule(TimePoint now, double delay, std::vector<std::string> lines);
    void cancelPending();
    void abortJob(TimePoint now);
    void answerVersionCheck(TimePoint now);
    bool timelineFree(TimePoint now) const;
    int printPercent() const;

    SimulatorOptions options_;
    bool versionCheckPasses_;
    int filament_;
    Mode mode_ = Mode::Offline;
    bool doorOpen_ = false;
    bool safeMode_ = false;
    long announcedSize_ = 0;
    long receivedBytes_ = 0;
    int reportedPercent_ = 0;
    TimePoint lastProgress_{};
    int minutesLeft_ = 0;
    TimePoint nextMinute_{};
    double nozzleHeight_ = 0.0;
    TimePoint lastActivity_{};
    std::deque<Step> steps_;
    TimePoint lastDue_{};
};

}  // namespace pexasim
