#include "vendel/BraxDriver.h"

#include "driver/src/BraxDriverPrivate.h"
#include "driver/src/DriverState.h"
#include "driver/src/PortDiscovery.h"
#include "driver/src/ReplyClassifier.h"
#include "driver/src/StreamDecision.h"
#include "driver/src/StreamText.h"
#include "vendel/PrinterCommands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <system_error>

using vendel::moduleState;

namespace {

constexpr std::int32_t kBaudRate = 115200;
constexpr std::size_t kReadChunk = 128;
constexpr std::size_t kReceiveBuffer = 1024;
constexpr int kReaderPassMs = 500;
constexpr int kReaderRestMs = 1000;
constexpr int kPausedPassMs = 1000;
constexpr int kResumeWaitMs = 500;
constexpr int kLineGroupRestMs = 5;
constexpr int kStatusQueryWaitMs = 1000;
// A host line is a few dozen bytes; a line that takes nothing for this long
// has a printer that stopped reading behind it.
constexpr int kHostLineStallMs = 2000;

// A thread the driver cannot start leaves it unable to work at all.
// The name shows in debuggers and lets tools tell the driver's threads apart.
template <class F>
vendel::Worker startThread(const char* name, F&& body) {
    vendel::Worker worker;
    worker.done = std::make_shared<std::atomic<bool>>(false);
    try {
        worker.thread = std::thread([name, body = std::forward<F>(body), done = worker.done]() mutable {
            pthread_setname_np(pthread_self(), name);
            body();
            *done = true;
        });
    } catch (const std::system_error&) {
        std::fflush(nullptr);
        std::_Exit(1);
    }
    return worker;
}

}  // namespace

extern "C" VENDEL_API void VENDEL_STDCALL Register_Callback(HeaterReadyCallback fn) {
    moduleState().heaterReadyCallback.store(fn);
}

// ---- link ---------------------------------------------------------------

std::shared_ptr<vendel::Link> BraxDriverPrivate::currentLink() {
    std::lock_guard lock(controlMutex);
    return link;
}

void BraxDriverPrivate::defer(vendel::Worker& worker) {
    if (!worker.running()) return;
    std::lock_guard lock(controlMutex);
    deferred.push_back(std::move(worker));
}

void BraxDriverPrivate::joinOrDefer(vendel::Worker& worker) {
    if (!worker.running()) return;
    if (worker.thread.get_id() == std::this_thread::get_id()) defer(worker);
    else worker.thread.join();
}

void BraxDriverPrivate::reapDeferred(bool waitAll) {
    std::vector<vendel::Worker> finished;
    {
        std::lock_guard lock(controlMutex);
        for (auto it = deferred.begin(); it != deferred.end();) {
            bool self = it->thread.get_id() == std::this_thread::get_id();
            if (!self && (waitAll || it->done->load())) {
                finished.push_back(std::move(*it));
                it = deferred.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (vendel::Worker& w : finished) w.thread.join();
}

// Ends the reader of the open link (and, when asked, the print thread) and
// lets go of the port. Threads are joined unless the caller is one of them.
void BraxDriverPrivate::closeLink(bool endPrint) {
    std::shared_ptr<vendel::Link> old;
    vendel::Worker reader;
    vendel::Worker printer;
    std::shared_ptr<vendel::Interrupter> stop;
    {
        std::lock_guard lock(controlMutex);
        old = std::move(link);
        link.reset();
        reader = std::move(readerThread);
        if (endPrint) {
            printer = std::move(printThread);
            stop = printStop;
        }
    }
    if (old) {
        old->closing = true;
        old->port->cancelWrites();
        old->readerSleep.interrupt();
    }
    if (stop) stop->interrupt();
    // The print thread never calls out of the driver, so waiting for it is
    // safe; the reader is collected later.
    joinOrDefer(printer);
    defer(reader);
    reapDeferred(false);
}

bool BraxDriverPrivate::openPort(std::int32_t baud) {
    auto port = vendel::createSerialPort();
    // A port that cannot be opened or set up is no link: its reason stays
    // for the application to tell the user.
    if (int error = port->open(devicePath); error != 0) {
        linkError = error;
        return false;
    }
    if (int error = port->configure(baud); error != 0) {
        linkError = error;
        return false;
    }
    linkError = 0;

    auto fresh = std::make_shared<vendel::Link>();
    fresh->port = std::move(port);
    q->readerRunning = 1;
    std::lock_guard lock(controlMutex);
    link = fresh;
    readerThread = startThread("vendel-reader", [this, fresh] { readerThreadProc(fresh); });
    return true;
}

// ---- reader ---------------------------------------------------------------

void BraxDriverPrivate::readerThreadProc(std::shared_ptr<vendel::Link> own) {
    char buffer[kReceiveBuffer];
    long got = 0;
    do {
        if (own->closing) break;
        got = readReplies(*own, buffer);
        if (!own->readerSleep.sleepFor(kReaderPassMs)) break;
    } while (got > 0 || q->readerRunning == 1);
}

long BraxDriverPrivate::readReplies(vendel::Link& own, char* buffer) {
    buffer[0] = 0;
    int waiting = own.port->bytesWaiting();
    if (waiting <= 0) return 0;
    long got = own.port->read(buffer, kReadChunk);
    if (got <= 0) return 0;
    buffer[got] = 0;
    // The bytes are handled as a zero-terminated text: a zero byte ends it.
    std::string_view text(buffer, std::strlen(buffer));
    for (std::string_view line : vendel::splitReplyLines(text)) {
        if (own.closing) break;
        applyReply(own, line);
    }
    return got;
}

void BraxDriverPrivate::applyReply(vendel::Link& own, std::string_view line) {
    vendel::ModuleState& state = moduleState();
    const vendel::ReplyAction action = vendel::classifyReply(line);
    if (action.stopRequested) stopRequested = *action.stopRequested ? 1 : 0;
    if (action.text == vendel::ReplyText::Firmware) state.firmwareVersionText.set(vendel::widen(line));
    if (action.text == vendel::ReplyText::SoftwareRequirement) state.softwareRequirementText.set(vendel::widen(line));
    if (action.rmin) state.rmin = *action.rmin;
    if (action.progress) state.progress = *action.progress;
    if (action.fileSize) state.fileSize = *action.fileSize;
    if (action.status) {
        state.deviceStatus = static_cast<std::int8_t>(*action.status);
        if (action.reply) state.comReply = static_cast<std::int8_t>(*action.status);
    }
    if (action.resumeOK) state.resumeOK = action.resumeOK;
    if (action.permitOK) state.permitOK = action.permitOK;
    if (action.purge) own.port->purge();
    if (action.heaterReady) {
        if (HeaterReadyCallback fn = state.heaterReadyCallback.load()) fn();
    }
    if (action.pauseReader) own.readerSleep.sleepFor(kReaderRestMs);
}

// ---- writing --------------------------------------------------------------

void BraxDriverPrivate::purgePort() {
    if (auto l = currentLink()) l->port->purge();
}

void BraxDriverPrivate::sendHostLine(const std::string& text) {
    auto l = currentLink();
    if (!l) return;
    std::string out = text + '\n';
    // Host commands come from the window's thread: a printer that stopped
    // reading must not hold it longer than this.
    l->port->writeAll(out.data(), out.size(), l->closing, kHostLineStallMs);
}

void BraxDriverPrivate::sendStreamLine(const std::string& text, const std::atomic<bool>* cancel) {
    auto l = currentLink();
    if (!l) return;
    if (vendel::isExtrusionLine(text)) lastExtrusionLine = static_cast<std::int32_t>(lineIndex.load());
    const std::string out = vendel::scrambleStreamLine(text, vendel::scrambleLetter(moduleState().keyIndex));
    // The print thread's own stop also ends a write stuck on a line that
    // stopped draining.
    l->port->writeAll(out.data(), out.size(), cancel ? *cancel : l->closing);
}

// ---- print thread -----------------------------------------------------------

void BraxDriverPrivate::printThreadProc(std::shared_ptr<vendel::Interrupter> stop) {
    q->injectHostCmd(vendel::STREAM_HEADER_LINE);
    if (!currentLink()) return;
    vendel::ModuleState& state = moduleState();
    state.keyIndex = 0;
    bool pauseHandled = false;
    if (stopRequested == 1) {
        stopRequested = 0;
        return;
    }
    do {
        if (stop->interrupted()) return;
        // One reading of the state decides the pass: a pause or a resume
        // changes it in one step, so the reading is always a state some
        // writer meant, never half of a pause.
        switch (vendel::decidePrintStep(q->state_.load(), pauseHandled)) {
        case vendel::PrintStep::HoldPause:
            if (!pauseHandled) {
                pauseHandled = true;
                purgePort();
                sendHostLine(vendel::CMD_PAUSE_ENTER);
                sendHostLine(vendel::CMD_PAUSE_HOLD);
                q->resumeReady = 0;
            }
            stop->sleepFor(kPausedPassMs);
            break;
        case vendel::PrintStep::Resume: {
            purgePort();
            pauseHandled = false;
            sendHostLine(vendel::CMD_RESUME);
            sendHostLine(vendel::CMD_HEAT_RESUME);
            {
                std::lock_guard hold(streamLock);
                while (q->resumeReady == 0 && stop->sleepFor(kResumeWaitMs)) {
                }
            }
            if (stop->interrupted()) return;
            state.keyIndex = 0;
            streamStep(*stop);
            break;
        }
        case vendel::PrintStep::End:
            return;
        case vendel::PrintStep::SendLine:
            streamStep(*stop);
            break;
        }
    } while (stopRequested != 1);
    stopRequested = 0;
}

void BraxDriverPrivate::streamStep(vendel::Interrupter& stop) {
    sendNextLine(stop);
    vendel::ModuleState& state = moduleState();
    if (state.keyIndex > 2) {
        state.keyIndex = 0;
        stop.sleepFor(kLineGroupRestMs);
    } else {
        state.keyIndex += 1;
    }
}

void BraxDriverPrivate::sendNextLine(vendel::Interrupter& stop) {
    if (!currentLink()) return;
    const std::uint32_t index = lineIndex;
    const bool lineLeft = index < lines.size();
    // Finishing clears streaming only from the very state it was judged on:
    // a pause or a resume landing meanwhile makes the exchange fail and the
    // new state is judged again, so a resume is never undone and a pause
    // always keeps the place.
    std::uint8_t seen = q->state_.load();
    while (!vendel::sendsLine(seen, lineLeft)) {
        if (q->state_.compare_exchange_weak(seen, vendel::finishedState(seen))) {
            if (!vendel::keepsPlaceWhenFinished(seen)) lineIndex = 0;
            return;
        }
    }
    const std::string text = vendel::rewriteStreamLine(lines[index], lines, lastExtrusionLine);
    sendStreamLine(text, &stop.flag());
    lineIndex = index + 1;
}

// ---- exported methods -------------------------------------------------------

BraxDriver::BraxDriver() : d(new BraxDriverPrivate(this)) {}

// The application disconnects before it destroys the driver; whatever is
// still running is ended here so that no thread outlives the object.
BraxDriver::~BraxDriver() {
    d->closeLink(true);
    vendel::Worker printer;
    std::shared_ptr<vendel::Interrupter> stop;
    {
        std::lock_guard lock(d->controlMutex);
        printer = std::move(d->printThread);
        stop = d->printStop;
    }
    if (stop) stop->interrupt();
    d->joinOrDefer(printer);
    d->reapDeferred(true);
    delete d;
}

const wchar_t* BraxDriver::autoDevice() {
    d->reapDeferred(false);
    std::vector<vendel::PortEntry> ports = vendel::enumerateSerialPorts();
    std::optional<std::size_t> chosen = vendel::findPrinterPort(ports);
    if (!chosen) {
        d->portPath = L"NaN";
        return nullptr;
    }
    const vendel::PortEntry& port = ports[*chosen];
    d->portNumber = port.number;

    // A second connect replaces the open link instead of leaking it and
    // leaving two readers on one line.
    d->closeLink(false);
    d->baudRate = kBaudRate;
    readerRunning = 0;
    paused = 0;
    d->lineIndex = 0;
    d->devicePath = port.devicePath;
    d->portPath = vendel::widen(port.devicePath);

    d->openPort(d->baudRate);
    return d->portPath.c_str();
}

std::int32_t BraxDriver::getLinkError() { return d->linkError; }

std::string BraxDriver::getLinkErrorText() {
    const int error = d->linkError;
    if (error == 0) return {};
    // The English description whatever the process's locale.
    const char* text = strerrordesc_np(error);
    return text ? text : "Error " + std::to_string(error);
}

bool BraxDriver::getComState() {
    return vendel::findPrinterPort(vendel::enumerateSerialPorts()).has_value();
}

void BraxDriver::disconDevice() {
    if (!d->currentLink()) return;
    readerRunning = 0;
    streaming = 0;
    d->closeLink(true);
    moduleState().deviceStatus = 0;
}

std::int8_t BraxDriver::getStatusDevice() { return moduleState().deviceStatus; }
std::int8_t BraxDriver::getComReply() { return moduleState().comReply; }
void BraxDriver::setComReply() { moduleState().comReply = 0; }
std::int32_t BraxDriver::getResumeOK() { return moduleState().resumeOK; }
void BraxDriver::setResumeOK() { moduleState().resumeOK = 0; }
std::int32_t BraxDriver::getPermitOK() { return moduleState().permitOK; }
void BraxDriver::setPermitOK() { moduleState().permitOK = 0; }
std::int32_t BraxDriver::getRmin() { return moduleState().rmin; }
void BraxDriver::setRmin() { moduleState().rmin = 10; }
std::int32_t BraxDriver::getProgress() { return moduleState().progress; }
void BraxDriver::setProgress(std::int32_t p) { moduleState().progress = p; }
std::int32_t BraxDriver::getFileSize() { return moduleState().fileSize; }
std::int32_t BraxDriver::getisPexa() { return 0; }

// The returned text stays valid until the same thread asks for that text
// again, however often the reader replaces it in between.
const wchar_t* BraxDriver::getFwVersion() {
    thread_local std::shared_ptr<const std::wstring> held;
    held = moduleState().firmwareVersionText.get();
    return held->c_str();
}

const wchar_t* BraxDriver::getSwsVersion() {
    thread_local std::shared_ptr<const std::wstring> held;
    held = moduleState().softwareRequirementText.get();
    return held->c_str();
}

void BraxDriver::injectHostCmd(std::string text) {
    auto startsWith = [&text](const char* prefix) { return text.rfind(prefix, 0) == 0; };
    if (startsWith(vendel::MACRO_PAUSE)) {
        d->changeState(vendel::pausedState);
        return;
    }
    if (startsWith(vendel::MACRO_RESUME)) {
        d->changeState(vendel::resumedState);
        return;
    }
    for (int corner = 0; corner < 4; ++corner) {
        if (startsWith(vendel::MACRO_ZERO[corner])) {
            d->sendHostLine(vendel::MACRO_ZERO_FEED);
            d->sendHostLine(vendel::MACRO_ZERO_MOVE[corner]);
            return;
        }
    }
    if (startsWith(vendel::MACRO_DISCON)) {
        d->sendHostLine(vendel::MACRO_DISCON_LIFT);
        disconDevice();
        return;
    }
    if (startsWith(vendel::MACRO_HEAT)) {
        d->sendHostLine(vendel::MACRO_HEAT_LINE);
        return;
    }
    if (startsWith(vendel::MACRO_HOME)) {
        for (const char* line : vendel::MACRO_HOME_LINES) d->sendHostLine(line);
        return;
    }
    d->sendHostLine(text);
}

bool BraxDriver::start3Dprint(std::ifstream& file) {
    if (streaming == 1) return false;

    // A print thread still alive (a paused stream) would otherwise go on
    // beside the new one with the lines replaced under it.
    vendel::Worker previous;
    std::shared_ptr<vendel::Interrupter> previousStop;
    {
        std::lock_guard lock(d->controlMutex);
        previous = std::move(d->printThread);
        previousStop = std::move(d->printStop);
    }
    if (previousStop) previousStop->interrupt();
    d->joinOrDefer(previous);

    streaming = 1;
    vendel::PrintLines loaded;
    if (loaded.load(file) != vendel::PrintLines::LoadResult::Ok) {
        // Nothing can be streamed from a file that could not be held.
        streaming = 0;
        return false;
    }
    d->lines.swap(loaded);
    d->lineIndex = 0;
    if (!d->lines.empty()) {
        auto stop = std::make_shared<vendel::Interrupter>();
        std::lock_guard lock(d->controlMutex);
        d->printStop = stop;
        d->printThread = startThread("vendel-print", [this, stop] { d->printThreadProc(stop); });
    }
    return true;
}

void BraxDriver::pauseDevice() {
    if (paused == 0) injectHostCmd(vendel::MACRO_PAUSE);
}

void BraxDriver::resumeDevice() {
    if (paused == 1) injectHostCmd(vendel::MACRO_RESUME);
}

void BraxDriver::zeroDevice() {
    paused = 1;
    injectHostCmd(vendel::MACRO_HOME);
}

std::int32_t BraxDriver::getStatusQuery(std::string text) {
    d->sendStreamLine(text, nullptr);
    std::this_thread::sleep_for(vendel::scaledDelay(kStatusQueryWaitMs));
    return moduleState().deviceStatus;
}
