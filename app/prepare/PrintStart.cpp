/*
 * Starts a USB print once it is confirmed. It starts the print clock, sets the started flag, reads
 * the job profile once, slices the scene and checks that a job file exists. Only then does it
 * send, in order, safe mode, the job size, a one-second pause, home, and heat with the material's
 * temperature. The driver overload only wraps injectHostCmd as the sender.
 */
#include "app/prepare/PrintStart.h"

#include "app/prepare/JobProfile.h"
#include "app/prepare/SliceJob.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"
#include "app/ui/WindowMessages.h"
#include "vendel/BraxDriver.h"
#include "vendel/PrinterCommands.h"

#include <filesystem>
#include <thread>

bool StartPrintJob(PrintStartContext& context, BraxDriver& driver) {
    // driver is held by reference only for this call.
    return StartPrintJob(context, [&driver](const std::string& command) { driver.injectHostCmd(command); });
}

bool StartPrintJob(PrintStartContext& context, const std::function<void(const std::string&)>& send) {
    // Both happen before any check, so a refused start has still sent the clock message and set
    // the flag.
    if (context.view) context.view->sendMessage(UM_PRINT_CLOCK_START);
    if (context.printStarted) *context.printStarted = 1;

    kvSliceManager& slicer = context.slicer;
    // The reason follows a blank line when it is not empty. The result is false even when there is
    // no prompt to show.
    auto refuse = [&slicer](const std::string& reason) {
        if (slicer.prompt)
            slicer.prompt->ask(uiText(kPrintNotPrepared) + (reason.empty() ? "" : "\n\n" + reason),
                               PromptButtons::Ok, PromptIcon::Warning, uiText(PEXA_TEXT("Notice")));
        return false;
    };

    // One reading of the profile for the whole start: the slicing job and
    // the codes below use the same checked values.
    JobProfile settings = JobProfile::read();
    const std::string safeMode = settings.get("Profile", "safemode");
    const std::string temperature = settings.get(settings.materialSection(), "temperature");
    // The values were read first, but they are used only after the profile passed its check.
    if (!settings.problem().empty()) return refuse(settings.problem());

    slicer.skipFirmwareHeader = true;
    const bool sliced = slicer.PrepareSliceJob(context.scene, &settings);

    // A job file left by an earlier print must not be announced for this one.
    std::error_code ec;
    const auto size = std::filesystem::file_size(slicer.jobFilePath, ec);
    // A missing job file gives an error code, and the start is refused. An empty lastFailure shows
    // only the base text.
    if (!sliced || ec) return refuse(slicer.lastFailure);

    send(safeMode == "1" ? vendel::CMD_SAFE_MODE_ON : vendel::CMD_SAFE_MODE_OFF);
    send(vendel::jobSizeCommand(static_cast<long long>(size)));
    // A set pause replaces the sleep. Otherwise the calling thread is blocked for one second.
    if (context.pause) context.pause(std::chrono::seconds(1));
    else std::this_thread::sleep_for(std::chrono::seconds(1));
    send(vendel::CMD_JOB_HOME);
    // The material's temperature string is appended as it is.
    send(std::string(vendel::CMD_HEAT_PREFIX) + temperature);
    return true;
}
