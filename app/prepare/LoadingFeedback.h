// JobFeedback on the loading dialog: what the save and Smart mode flows
// show goes to pexaLoadingDialog; their pauses keep the events flowing.
#pragma once

#include "app/prepare/JobFeedback.h"

class pexaLoadingDialog;

class LoadingFeedback : public JobFeedback {
public:
    explicit LoadingFeedback(pexaLoadingDialog& dialog) : dialog_(dialog) {}

    void setRange(int minimum, int maximum) override;
    void setPosition(int position) override;
    void showLoading(const std::string& text) override;
    void setLoadingText(const std::string& text) override;
    void closeLoading() override;
    void pause(std::chrono::milliseconds duration) override;

    void offerCancel(std::function<void()> cancel) override;

    // For kvSliceManager::pumpEvents: repaints and input while the slicer runs.
    static void pumpEvents();

private:
    pexaLoadingDialog& dialog_;
};
