/*
 * Runs the simulated printer as a state machine on mode_, turning host commands, stream lines and
 * scripted events into timed bursts of reply lines queued in steps_. schedule places each burst at
 * its delay, but never earlier than kGap after the last one (lastDue_), so bursts keep their
 * order. The simulator calls takeDue to collect what is due. Only when the queue is empty and the
 * gap has passed does takeDue add its own lines: progress, the pause countdown or idle sleep.
 * nextDue tells the simulator when to call again. hostCommand, streamStarted and streamLine ignore
 * everything while Offline, so connected must come first.
 */
#include "sim/src/PrinterBehaviour.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "sim/src/PrinterReplies.h"

namespace pexasim {

namespace {

// A line without a space is returned whole.
std::string commandWord(const std::string& line) {
    return line.substr(0, line.find(' '));
}

// The value of argument `letter` ("W930 F1" → "1"), empty when absent.
std::string argument(const std::string& line, char letter) {
    // Walks the words after the first one and returns the rest of the first word whose opening
    // character is the letter. For "W920 H1.5 F2" and 'H' it returns "1.5".
    std::size_t pos = line.find(' ');
    while (pos != std::string::npos) {
        const std::size_t start = pos + 1;
        pos = line.find(' ', start);
        // The command word is never tested. An empty word from a double space fails the letter
        // test and is skipped.
        if (start < line.size() && line[start] == letter)
            return line.substr(start + 1, pos == std::string::npos ? std::string::npos : pos - start - 1);
    }
    return {};
}

bool isOneOf(const std::string& word, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
}

}  // namespace

PrinterBehaviour::PrinterBehaviour(const SimulatorOptions& options)
    : options_(options), versionCheckPasses_(options.versionCheckPasses), filament_(options.filament) {}

PrinterBehaviour::Clock::duration PrinterBehaviour::scaled(double seconds) const {
    // A zero or negative time scale makes every delay zero.
    const double scale = options_.timeScale > 0 ? options_.timeScale : 0.0;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds * scale));
}

// Replies keep their order and stay at least one gap apart, so the host's
// reader, which keeps only the last line of each pass, sees every one.
void PrinterBehaviour::schedule(TimePoint now, double delay, std::vector<std::string> lines) {
    TimePoint due = now + scaled(delay);
    // lastDue_ at its default means nothing has been scheduled since connect, so no gap applies.
    // At scale 1, a 0.2 s answer asked for when the last burst is due at t=5 gets due at
    // max(now+0.2, 6.2).
    if (lastDue_ != TimePoint{}) due = std::max(due, lastDue_ + scaled(kGap));
    lastDue_ = due;
    // Each due is no earlier than the one before, so steps_ stays in due order. takeDue relies on
    // this when it stops at the first step that is not yet due.
    steps_.push_back({due, std::move(lines)});
}

void PrinterBehaviour::cancelPending() {
    // lastDue_ is kept, so replies scheduled afterwards still keep their gap from the last burst
    // scheduled, even a dropped one.
    steps_.clear();
}

bool PrinterBehaviour::timelineFree(TimePoint now) const {
    // takeDue emits its own lines only when this holds.
    return steps_.empty() && (lastDue_ == TimePoint{} || now >= lastDue_ + scaled(kGap));
}

int PrinterBehaviour::printPercent() const {
    if (announcedSize_ <= 0) return 0;
    // With 512 of 1000 announced bytes this gives 51. More bytes than announced are held at 99.
    const long percent = receivedBytes_ * 100 / announcedSize_;
    return static_cast<int>(std::min<long>(percent, 99));  // 100 only when the job ends
}

void PrinterBehaviour::connected(TimePoint now) {
    // A fresh connection drops everything left over from the last one and starts in Ready.
    cancelPending();
    lastDue_ = {};
    mode_ = Mode::Ready;
    announcedSize_ = 0;
    receivedBytes_ = 0;
    lastActivity_ = now;
    // The host purges the line right after opening it; a banner sent
    // before that would be lost.
    const double settle = std::max(kSettle * std::max(options_.timeScale, 0.0), 0.05);
    steps_.push_back({now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settle)),
                      {reply::kBanner}});
    // Set by hand because the banner bypasses schedule, so the next two lines are spaced from it.
    lastDue_ = steps_.back().due;
    schedule(now, kAnswer, {reply::kVersionPrefix + options_.firmwareVersion});
    // A door already open when the port opens is reported in place of the ready line.
    schedule(now, kAnswer, {doorOpen_ ? reply::kInitialDoorOpen : reply::kReady});
}

void PrinterBehaviour::disconnected() {
    cancelPending();
    // Clearing lastDue_ lets the next connect start a fresh timeline with no gap held over.
    lastDue_ = {};
    mode_ = Mode::Offline;
}

void PrinterBehaviour::answerVersionCheck(TimePoint now) {
    if (versionCheckPasses_)
        schedule(now, kAnswer, {reply::kVersionGuaranteed});
    else  // one burst: the requirement text first, the verdict last
        schedule(now, kAnswer,
                 {reply::kRequiredPrefix + options_.requiredSoftwareVersion, reply::kVersionFailed});
}

void PrinterBehaviour::abortJob(TimePoint now) {
    // Dropping the queue keeps heating, progress or pause replies from arriving after the stop.
    cancelPending();
    mode_ = Mode::Ready;
    schedule(now, kAnswer, {reply::kPrintingStop});
    schedule(now, kAnswer, {reply::kReady});
}

void PrinterBehaviour::hostCommand(const std::string& line, TimePoint now) {
    if (mode_ == Mode::Offline) return;
    // Every command, even an unknown one, restarts the idle time before sleep.
    lastActivity_ = now;
    const std::string word = commandWord(line);

    if (word == "W993") {  // wake up
        // W993 outside Sleeping gets no reply.
        if (mode_ == Mode::Sleeping) {
            mode_ = Mode::Ready;
            schedule(now, kAnswer, {reply::kWakeUp});
            schedule(now, kAnswer, {reply::kReady});
        }
    } else if (word == "W800" || word == "W998") {
        answerVersionCheck(now);
    } else if (word == "W930") {
        const std::string f = argument(line, 'F');
        // A missing F never matches. "F01" matches filament 1 because atoi reads it as 1.
        const bool match = !f.empty() && std::atoi(f.c_str()) == filament_;
        schedule(now, kAnswer, {match ? reply::kFilamentGuaranteed : reply::kFilamentFailed});
    } else if (word == "W931") {
        const std::string f = argument(line, 'F');
        // Only an exact "0" or "1" changes the filament; W931 never replies.
        if (f == "0" || f == "1") filament_ = std::atoi(f.c_str());
    } else if (word == "W987" || word == "W988") {
        // Switches the flag silently, with no reply.
        safeMode_ = word == "W988";
    } else if (word == "W996") {
        // A missing or non-numeric S sets 0, and printPercent then reports 0.
        announcedSize_ = std::atol(argument(line, 'S').c_str());
    } else if (word == "W109") {
        if (mode_ == Mode::Paused) {
            // Resume handshake: permission at once, then reheating.
            mode_ = Mode::Resuming;
            schedule(now, kAnswer, {reply::kResumePermit});
            // Reheating after a pause takes half the full heating time.
            schedule(now, kHeat / 2, {reply::kHeaterReady});
        } else if (mode_ == Mode::Ready || mode_ == Mode::Heating) {
            // A second W109 while already heating queues another heating pair behind the first.
            mode_ = Mode::Heating;
            schedule(now, kAnswer, {reply::kHeating});
            schedule(now, kHeat, {reply::kHeaterReady});
        }
    } else if (word == "W808") {  // pause
        if (mode_ == Mode::Printing) {
            mode_ = Mode::Paused;
            // Cancelling first drops any queued stream replies, so the pause replies follow
            // straight after the last burst already due.
            cancelPending();
            schedule(now, kAnswer, {reply::kResumeProtect});
            schedule(now, kPark, {reply::kResumePermit});
            minutesLeft_ = kPauseLimitMinutes;
            schedule(now, kPark, {reply::kRminPrefix + std::to_string(minutesLeft_) + ".0"});
            // The first countdown line shows the full limit. takeDue counts down one minute after
            // it is due.
            nextMinute_ = lastDue_ + scaled(kMinute);
        }
    } else if (word == "W809") {  // continue after the resume handshake
        if (mode_ == Mode::Resuming) {
            mode_ = Mode::Printing;
            schedule(now, kAnswer, {reply::kPcPrinting});
            schedule(now, kAnswer, {reply::kPausePermit});
        }
    } else if (word == "W102") {  // stop the job
        stopPrint(now);
    } else if (word == "W103") {  // the host gave up starting a job
        if (mode_ == Mode::Heating) {
            // Giving up a job start is silent: the queued heating replies are dropped and no ready
            // line follows.
            cancelPending();
            mode_ = Mode::Ready;
        }
    } else if (word == "W802") {
        // In any other mode the command is dropped without a reply.
        if (mode_ != Mode::Ready) return;  // busy with a job or another operation
        mode_ = Mode::Loading;
        schedule(now, kAnswer, {reply::kLoadStart});
        schedule(now, kHeat, {reply::kLoadMotor});
        // Both delays count from now, but the gap decides the second one. At scale 1: start at 0.2
        // s, motor at 8 s, end at max(6, 9.2) = 9.2 s.
        schedule(now, kFeed, {reply::kLoadEnd});
    } else if (word == "W803") {
        // W803 ends loading whenever it arrives, even before the end reply. The queued load
        // replies are not cancelled and still follow.
        if (mode_ == Mode::Loading) {
            mode_ = Mode::Ready;
            schedule(now, kAnswer, {reply::kReady});
        }
    } else if (word == "W804") {
        if (mode_ != Mode::Ready) return;  // busy with a job or another operation
        mode_ = Mode::Unloading;
        schedule(now, kAnswer, {reply::kUnloadStart});
        schedule(now, kHeat, {reply::kUnloadMotor});
        schedule(now, kFeed, {reply::kUnloadEnd});
    } else if (word == "W805") {
        if (mode_ == Mode::Unloading) {
            mode_ = Mode::Ready;
            schedule(now, kAnswer, {reply::kReady});
        }
    } else if (word == "W806") {
        if (mode_ != Mode::Ready) return;  // busy with a job or another operation
        mode_ = Mode::ManualCalibration;
        schedule(now, kAnswer, {reply::kManualStart});
    } else if (isOneOf(word, {"W911", "W912", "W913", "W914"})) {
        // Each move answers with a stop line after kMove; the mode stays until W807.
        if (mode_ == Mode::ManualCalibration) schedule(now, kMove, {reply::kManualStop});
    } else if (word == "W807") {
        if (mode_ == Mode::ManualCalibration) {
            mode_ = Mode::Ready;
            schedule(now, kAnswer, {reply::kManualEnd});
            schedule(now, kAnswer, {reply::kReady});
        }
    } else if (word == "W810") {
        if (mode_ != Mode::Ready) return;  // busy with a job or another operation
        mode_ = Mode::AutoCalibration;
        schedule(now, kAnswer, {reply::kAutoStart});
        schedule(now, kMove, {reply::kAutoStop});
    } else if (isOneOf(word, {"W903", "W904", "W905", "W906"})) {
        // Each move answers again with the auto stop line; the mode stays until W811.
        if (mode_ == Mode::AutoCalibration) schedule(now, kMove, {reply::kAutoStop});
    } else if (word == "W920") {
        const std::string h = argument(line, 'H');
        // An absent H keeps the old height; a non-numeric one gives 0.
        if (!h.empty()) nozzleHeight_ = std::atof(h.c_str());
    } else if (word == "W811") {
        if (mode_ == Mode::AutoCalibration) {
            mode_ = Mode::Ready;
            schedule(now, kAnswer, {reply::kAutoEnd});
            schedule(now, kAnswer, {reply::kReady});
        }
    }
    // Anything else ("W999", "W28", "W100", "W101", "W900", G-code) needs no answer.
}

void PrinterBehaviour::streamStarted(TimePoint now) {
    if (mode_ == Mode::Offline) return;
    lastActivity_ = now;
    // Streaming switches to Printing from any connected mode, not only after heating.
    // announcedSize_ is kept from the last W996.
    mode_ = Mode::Printing;
    receivedBytes_ = 0;
    reportedPercent_ = 0;
    lastProgress_ = now;
    schedule(now, kAnswer, {reply::kPcPrinting});
    schedule(now, kAnswer, {reply::kPausePermit});
}

void PrinterBehaviour::streamLine(const std::string& line, TimePoint now) {
    if (mode_ == Mode::Offline) return;
    lastActivity_ = now;
    // Lines outside Printing only refresh the idle time.
    if (mode_ != Mode::Printing) return;
    receivedBytes_ += static_cast<long>(line.size()) + 2;  // the job file holds CR LF line ends
    // After this the mode is Ready, so takeDue adds no more progress lines behind the final burst.
    if (commandWord(line) == "M801") {  // last line of the end code
        mode_ = Mode::Ready;
        schedule(now, kAnswer, {"100.0"});
        schedule(now, kAnswer, {reply::kPrintDone});
        schedule(now, kAnswer, {reply::kReady});
    }
}

void PrinterBehaviour::openDoor(TimePoint now) {
    // Opening the door again is ignored. While Offline it is only recorded, and connected reports
    // it later.
    if (doorOpen_) return;
    doorOpen_ = true;
    if (mode_ == Mode::Offline) return;
    schedule(now, kAnswer, {reply::kDoorOpen});
}

void PrinterBehaviour::closeDoor(TimePoint now) {
    if (!doorOpen_) return;
    doorOpen_ = false;
    // In other modes, Offline included, closing the door sends nothing.
    switch (mode_) {
        case Mode::Ready: schedule(now, kAnswer, {reply::kReady}); break;
        case Mode::Printing: schedule(now, kAnswer, {reply::kPcPrinting}); break;
        case Mode::Heating: schedule(now, kAnswer, {reply::kHeating}); break;
        default: break;
    }
}

void PrinterBehaviour::raiseError(TimePoint now) {
    if (mode_ == Mode::Offline) return;
    // The error drops every queued reply, including those of a running job.
    cancelPending();
    mode_ = Mode::Error;
    schedule(now, kAnswer, {reply::kError});
}

void PrinterBehaviour::clearError(TimePoint now) {
    if (mode_ != Mode::Error) return;
    mode_ = Mode::Ready;
    schedule(now, kAnswer, {reply::kReady});
}

void PrinterBehaviour::stopPrint(TimePoint now) {
    // In other modes, Ready included, a stop is ignored without a reply.
    if (mode_ == Mode::Printing || mode_ == Mode::Paused || mode_ == Mode::Resuming || mode_ == Mode::Heating)
        abortJob(now);
}

void PrinterBehaviour::enterSleep(TimePoint now) {
    // Only a Ready printer falls asleep.
    if (mode_ != Mode::Ready) return;
    mode_ = Mode::Sleeping;
    schedule(now, kAnswer, {reply::kSleep});
}

void PrinterBehaviour::takeDue(TimePoint now, std::vector<std::string>& lines) {
    // Moves each due burst's lines out in order, so a burst of two lines arrives together.
    while (!steps_.empty() && steps_.front().due <= now) {
        for (std::string& l : steps_.front().lines) lines.push_back(std::move(l));
        steps_.pop_front();
    }
    // While anything is queued or the gap is still running, progress, countdown and sleep wait.
    if (!timelineFree(now)) return;

    if (mode_ == Mode::Printing) {
        const int percent = printPercent();
        // The percent only rises and is reported at most once per kProgressPeriod. Setting
        // lastDue_ to now makes the next reply keep its gap from this line.
        if (percent > reportedPercent_ && now >= lastProgress_ + scaled(kProgressPeriod)) {
            reportedPercent_ = percent;
            lastProgress_ = now;
            lastDue_ = now;
            lines.push_back(std::to_string(percent) + ".0");
        }
    } else if (mode_ == Mode::Paused && now >= nextMinute_) {
        // The printer gives up a pause that lasts too long.
        if (--minutesLeft_ <= 0) {
            abortJob(now);
            return;
        }
        nextMinute_ = now + scaled(kMinute);
        lastDue_ = now;
        lines.push_back(reply::kRminPrefix + std::to_string(minutesLeft_) + ".0");
    } else if (mode_ == Mode::Ready && options_.idleSleepSeconds > 0 &&
               now >= lastActivity_ + scaled(options_.idleSleepSeconds)) {
        // lastActivity_ moves only on connect, host commands and stream lines, so replies alone do
        // not delay sleep.
        enterSleep(now);
    }
}

std::optional<PrinterBehaviour::TimePoint> PrinterBehaviour::nextDue(TimePoint now) const {
    // A queued step comes first, even while a gap from an earlier line is still running.
    if (!steps_.empty()) return steps_.front().due;
    // Otherwise this is the earliest time takeDue may add its own line, never before the gap. It
    // may already have passed, which means the simulator should call now.
    const TimePoint free = lastDue_ == TimePoint{} ? now : std::max(now, lastDue_ + scaled(kGap));
    // Printing with nothing new to report gives nothing until more stream bytes arrive.
    if (mode_ == Mode::Printing && printPercent() > reportedPercent_)
        return std::max(free, lastProgress_ + scaled(kProgressPeriod));
    if (mode_ == Mode::Paused) return std::max(free, nextMinute_);
    if (mode_ == Mode::Ready && options_.idleSleepSeconds > 0)
        return std::max(free, lastActivity_ + scaled(options_.idleSleepSeconds));
    return std::nullopt;
}

}  // namespace pexasim
