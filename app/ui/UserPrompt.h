// The one way the application asks the user anything (message boxes and
// file dialogs). The Qt build answers with real dialogs; tests answer from
// a script and record every question, so no test waits on a modal window.
#pragma once

#include <string>
#include <vector>

enum class PromptButtons { Ok, YesNo, OkCancel, YesNoCancel };
enum class PromptIcon { Information, Warning, Question, Error };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct FileDialogRequest {
    std::string title;
    std::string filter;          // e.g. "STL files (*.stl)" or "... ;; ..."
    std::string initialPath;     // folder or suggested file name
    bool multiple = false;       // open dialog: several files at once
};

class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    // A message box with the caption "Notice" unless one is given.
    virtual PromptAnswer ask(const std::string& text, PromptButtons buttons,
                             PromptIcon icon = PromptIcon::Information,
                             const std::string& caption = "Notice") = 0;
    // Paths chosen in an open dialog; empty when cancelled.
    virtual std::vector<std::string> chooseOpenFiles(const FileDialogRequest& request) = 0;
    // Path chosen in a save dialog; empty when cancelled. selectedFilter
    // receives the index of the filter the user picked.
    virtual std::string chooseSaveFile(const FileDialogRequest& request, int* selectedFilter) = 0;

    // Boxes ask() is showing right now; a box opened while another waits
    // counts on top of it.
    virtual int openQuestions() const { return 0; }
    // Ends the box at this depth (1: the first one opened) with the answer,
    // if it is still open; the ask() that showed it returns that answer.
    virtual void endQuestion(int /*depth*/, PromptAnswer /*answer*/) {}
};
