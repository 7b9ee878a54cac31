/*
 * Wraps UserPrompt::ask and records the question's depth while it waits, so close() can end it
 * from outside.
 */
#include "app/controls/CMsgBox.h"

PromptAnswer CMsgBox::show(const std::string& text, const std::string& caption, PromptButtons buttons,
                           PromptIcon icon) {
    caption_ = caption;
    // The depth this question will take, used by close(); it is reset to 0 once ask returns.
    depth_ = prompt_.openQuestions() + 1;
    answer_ = prompt_.ask(text, buttons, icon, caption);
    depth_ = 0;
    return answer_;
}

void CMsgBox::close() {
    if (depth_ > 0) prompt_.endQuestion(depth_, PromptAnswer::No);
}
