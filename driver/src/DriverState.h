// Printer status shared by every driver object of the process: written by
// the reader thread, read by the application's threads.
#pragma once

#include "vendel/BraxDriver.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace vendel {

// A text replaced whole by one thread and read by others: readers get
// either the old or the new text, never one being written.
class GuardedText {
public:
    GuardedText() : text_(std::make_shared<const std::wstring>()) {}
    void set(std::wstring text);
    std::shared_ptr<const std::wstring> get() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const std::wstring> text_;
};

struct ModuleState {
    std::atomic<std::int8_t> deviceStatus{0};
    std::atomic<std::int8_t> comReply{0};
    std::atomic<std::int32_t> resumeOK{0};
    std::atomic<std::int32_t> permitOK{0};
    std::atomic<std::int32_t> progress{-1};
    std::atomic<std::int32_t> fileSize{-1};
    std::atomic<std::int32_t> rmin{10};
    GuardedText firmwareVersionText;
    GuardedText softwareRequirementText;
    std::atomic<HeaterReadyCallback> heaterReadyCallback{nullptr};
    std::atomic<std::int32_t> keyIndex{0};  // key letter of the next stream line
};

ModuleState& moduleState();

// Reply bytes are UTF-8 (plain ASCII in practice); a byte that is not valid
// UTF-8 becomes U+FFFD.
std::wstring widen(std::string_view bytes);

}  // namespace vendel
