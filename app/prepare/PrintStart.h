// The start of a print over USB, once the user confirmed it: the print
// clock starts, the scene is sliced without the firmware header, and the
// printer is told the mode, the job's size, to home and to heat.
#pragma once

#include "app/ui/TextMarker.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

struct SceneState;
class BraxDriver;
class MessageTarget;
class kvSliceManager;

inline constexpr const char* kPrintNotPrepared = PEXA_TEXT("The print could not be prepared.");

struct PrintStartContext {
    kvSliceManager& slicer;
    const SceneState& scene;
    MessageTarget* view = nullptr;          // receives UM_PRINT_CLOCK_START
    std::uint8_t* printStarted = nullptr;   // the application's print-started flag
    // The one-second pause before "W28"; a plain sleep when empty.
    std::function<void(std::chrono::milliseconds)> pause;
};

// Sends the codes through the driver's host-command operation. Returns
// false, having sent nothing, when no job file came out of the slicing:
// announcing a job that does not exist would leave the printer heating
// for nothing.
bool StartPrintJob(PrintStartContext& context, BraxDriver& driver);
// The same with any sender of host commands.
bool StartPrintJob(PrintStartContext& context, const std::function<void(const std::string&)>& send);
