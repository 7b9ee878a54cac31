// A message box that another part of the program can end: the Pause
// question is closed with the answer "No" by the poll when the printer
// leaves the paused state. The box is asked through UserPrompt, which keeps
// the open box, so closing needs no search of windows.
#pragma once

#include "app/ui/UserPrompt.h"

#include <string>

class CMsgBox {
public:
    explicit CMsgBox(UserPrompt& prompt) : prompt_(prompt) {}

    // Shows the box and waits for the answer (or for close()).
    PromptAnswer show(const std::string& text, const std::string& caption, PromptButtons buttons,
                      PromptIcon icon = PromptIcon::Question);
    // Ends the open box with the answer "No"; does nothing when none is open.
    void close();

    bool isOpen() const { return depth_ > 0; }
    const std::string& caption() const { return caption_; }
    PromptAnswer answer() const { return answer_; }

private:
    UserPrompt& prompt_;
    std::string caption_;
    PromptAnswer answer_ = PromptAnswer::No;
    int depth_ = 0;
};
