/*
 * Shows questions and file dialogs with Qt, parented to the stored window. Each question runs a
 * modal QMessageBox in its own event loop and stays on a stack while it is open. This lets code
 * outside the box, such as the poll, close a given level through endQuestion, and the waiting ask
 * then returns the matching answer.
 */
#include "app/ui/QtUserPrompt.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// Information, and any value not listed, fall back to the information icon.
QMessageBox::Icon boxIcon(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Error: return QMessageBox::Critical;
    case PromptIcon::Information: break;
    }
    return QMessageBox::Information;
}

QMessageBox::StandardButtons boxButtons(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

// Splits a Qt filter string on ";;" and returns the trimmed entry at index, or an empty string
// when index is out of range.
QString filterIndexName(const QString& filter, int index) {
    const QStringList filters = filter.split(QStringLiteral(";;"));
    return index >= 0 && index < filters.size() ? filters[index].trimmed() : QString();
}

}  // namespace

PromptAnswer QtUserPrompt::ask(const std::string& text, PromptButtons buttons, PromptIcon icon,
                               const std::string& caption) {
    QMessageBox box(boxIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    boxButtons(buttons), parent_.data());
    // Pushed before exec, because exec blocks until the box ends and endQuestion must be able to
    // find the box meanwhile. Nested questions stack, so depth 1 is the outermost.
    open_.emplace_back(&box);
    const int result = box.exec();
    open_.pop_back();
    switch (result) {
    case QMessageBox::Yes: return PromptAnswer::Yes;
    case QMessageBox::No: return PromptAnswer::No;
    case QMessageBox::Ok: return PromptAnswer::Ok;
    default:
        // Closing the box from its title bar counts as the safe answer.
        return buttons == PromptButtons::YesNo ? PromptAnswer::No
               : buttons == PromptButtons::Ok  ? PromptAnswer::Ok
                                               : PromptAnswer::Cancel;
    }
}

void QtUserPrompt::endQuestion(int depth, PromptAnswer answer) {
    // Depth counts from 1; a depth beyond the open boxes, or a box that is already gone, is
    // ignored.
    if (depth < 1 || depth > static_cast<int>(open_.size()) || !open_[depth - 1]) return;
    QMessageBox::StandardButton button = QMessageBox::No;
    switch (answer) {
    case PromptAnswer::Ok: button = QMessageBox::Ok; break;
    case PromptAnswer::Cancel: button = QMessageBox::Cancel; break;
    case PromptAnswer::Yes: button = QMessageBox::Yes; break;
    case PromptAnswer::No: break;
    }
    // done makes the box's exec return this button, which ask then maps back to the answer.
    open_[depth - 1]->done(button);
}

std::vector<std::string> QtUserPrompt::chooseOpenFiles(const FileDialogRequest& request) {
    const QString title = QString::fromStdString(request.title);
    const QString dir = QString::fromStdString(request.initialPath);
    const QString filter = QString::fromStdString(request.filter);
    std::vector<std::string> out;
    // Cancelling either dialog yields an empty list.
    if (request.multiple) {
        for (const QString& path : QFileDialog::getOpenFileNames(parent_.data(), title, dir, filter))
            out.push_back(path.toStdString());
    } else {
        QString path = QFileDialog::getOpenFileName(parent_.data(), title, dir, filter);
        if (!path.isEmpty()) out.push_back(path.toStdString());
    }
    return out;
}

std::string QtUserPrompt::chooseSaveFile(const FileDialogRequest& request, int* selectedFilter) {
    const QString filter = QString::fromStdString(request.filter);
    // selectedFilter works both ways. On the way in, its index picks the preselected filter by
    // name: 1 in "STL (*.stl);;OBJ (*.obj)" preselects OBJ, and null preselects the first.
    QString chosenFilter = filterIndexName(filter, selectedFilter ? *selectedFilter : 0);
    QString path = QFileDialog::getSaveFileName(parent_.data(), QString::fromStdString(request.title),
                                                QString::fromStdString(request.initialPath), filter,
                                                &chosenFilter);
    if (selectedFilter) {
        // Maps the chosen name back to its index; when nothing matches, the index is 0.
        const QStringList filters = filter.split(QStringLiteral(";;"));
        int index = 0;
        for (int i = 0; i < filters.size(); ++i)
            if (filters[i].trimmed() == chosenFilter.trimmed()) index = i;
        *selectedFilter = index;
    }
    // Empty when the user cancels.
    return path.toStdString();
}
