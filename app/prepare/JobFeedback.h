// What the long preparation flows (save, Smart mode) show while they run:
// the loading dialog with its text and bar, and their short pauses. The Qt
// layer drives pexaLoadingDialog; tests record the calls and skip the waits.
#pragma once

#include "app/geometry/ProgressSink.h"

#include <chrono>
#include <functional>
#include <string>

class JobFeedback : public ProgressSink {
public:
    // Shows the loading dialog with this text (the bar keeps its position).
    virtual void showLoading(const std::string& text) = 0;
    virtual void setLoadingText(const std::string& text) = 0;
    // Closes and hides the loading dialog.
    virtual void closeLoading() = 0;
    // A pause of the flow; the GUI keeps its events flowing meanwhile.
    virtual void pause(std::chrono::milliseconds duration) = 0;
    // While the flow slices, the user may cancel: the dialog offers it and
    // runs cancel; an empty function takes the offer back.
    virtual void offerCancel(std::function<void()> cancel) = 0;
};
