// A UserPrompt for tests: answers come from queues filled by the test,
// every question is recorded. An unscripted question gets the safe answer
// (Cancel/No/empty) and is still recorded, so a test never blocks.
#pragma once

#include "app/ui/UserPrompt.h"

#include <deque>

struct RecordedPrompt {
    std::string kind;      // "ask", "open" or "save"
    std::string text;      // message text or dialog title
    PromptButtons buttons = PromptButtons::Ok;
    PromptIcon icon = PromptIcon::Information;
    std::string caption;
};

class ScriptedPrompt : public UserPrompt {
public:
    std::deque<PromptAnswer> answers;
    std::deque<std::vector<std::string>> openResults;
    std::deque<std::pair<std::string, int>> saveResults;
    std::vector<RecordedPrompt> asked;

    PromptAnswer ask(const std::string& text, PromptButtons buttons, PromptIcon icon,
                     const std::string& caption) override {
        asked.push_back({"ask", text, buttons, icon, caption});
        if (!answers.empty()) {
            PromptAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        switch (buttons) {
        case PromptButtons::Ok: return PromptAnswer::Ok;
        case PromptButtons::YesNo: return PromptAnswer::No;
        default: return PromptAnswer::Cancel;
        }
    }

    std::vector<std::string> chooseOpenFiles(const FileDialogRequest& request) override {
        asked.push_back({"open", request.title, PromptButtons::Ok, PromptIcon::Information, {}});
        if (openResults.empty()) return {};
        auto r = openResults.front();
        openResults.pop_front();
        return r;
    }

    std::string chooseSaveFile(const FileDialogRequest& request, int* selectedFilter) override {
        asked.push_back({"save", request.title, PromptButtons::Ok, PromptIcon::Information, {}});
        if (saveResults.empty()) return {};
        auto r = saveResults.front();
        saveResults.pop_front();
        if (selectedFilter) *selectedFilter = r.second;
        return r.first;
    }

    // Texts of the message boxes shown, in order.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& p : asked)
            if (p.kind == "ask") out.push_back(p.text);
        return out;
    }
};
