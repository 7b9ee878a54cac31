// UserPrompt answered with real message boxes and file dialogs.
#pragma once

#include "app/ui/UserPrompt.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <vector>

class QtUserPrompt : public UserPrompt {
public:
    // Boxes are owned by parent when one is set (none before the window exists).
    explicit QtUserPrompt(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    PromptAnswer ask(const std::string& text, PromptButtons buttons, PromptIcon icon,
                     const std::string& caption) override;
    std::vector<std::string> chooseOpenFiles(const FileDialogRequest& request) override;
    std::string chooseSaveFile(const FileDialogRequest& request, int* selectedFilter) override;
    int openQuestions() const override { return static_cast<int>(open_.size()); }
    void endQuestion(int depth, PromptAnswer answer) override;

private:
    QPointer<QWidget> parent_;
    // The boxes ask() shows, outermost first (kept to end them by program).
    std::vector<QPointer<QMessageBox>> open_;
};
