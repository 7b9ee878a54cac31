#include "app/prepare/PrintStart.h"

#include "app/prepare/Profile.h"
#include "app/prepare/SliceJob.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"
#include "app/ui/WindowMessages.h"
#include "vendel/BraxDriver.h"
#include "vendel/PrinterCommands.h"

#include <filesystem>
#include <thread>

bool StartPrintJob(PrintStartContext& context, BraxDriver& driver) {
    return StartPrintJob(context, [&driver](const std::string& command) { driver.injectHostCmd(command); });
}

bool StartPrintJob(PrintStartContext& context, const std::function<void(const std::string&)>& send) {
    if (context.view) context.view->sendMessage(UM_PRINT_CLOCK_START);
    if (context.printStarted) *context.printStarted = 1;

    kvSliceManager& slicer = context.slicer;
    slicer.skipFirmwareHeader = true;
    const bool sliced = slicer.PrepareSliceJob(context.scene);

    // A job file left by an earlier print must not be announced for this one.
    std::error_code ec;
    const auto size = std::filesystem::file_size(slicer.jobFilePath, ec);
    if (!sliced || ec) {
        if (slicer.prompt)
            slicer.prompt->ask(uiText(kPrintNotPrepared) +
                                   (slicer.lastFailure.empty() ? "" : "\n\n" + slicer.lastFailure),
                               PromptButtons::Ok, PromptIcon::Warning, uiText(PEXA_TEXT("Notice")));
        return false;
    }

    send(ReadProfileValue("Profile", "safemode") == "1" ? vendel::CMD_SAFE_MODE_ON : vendel::CMD_SAFE_MODE_OFF);
    send(vendel::jobSizeCommand(static_cast<long long>(size)));
    if (context.pause) context.pause(std::chrono::seconds(1));
    else std::this_thread::sleep_for(std::chrono::seconds(1));
    send(vendel::CMD_JOB_HOME);
    const std::string section = ReadProfileValue("Profile", "materials_select") == "0" ? "material1" : "material2";
    const std::string temperature = ReadProfileValue(section, "temperature");
    send(std::string(vendel::CMD_HEAT_PREFIX) +
         (temperature == kProfileNotFound ? std::to_string(vendel::DEFAULT_NOZZLE_TEMPERATURE) : temperature));
    return true;
}
