// The small modal-looking window with a progress bar shown while models
// load (and later while saving and slicing). The readers feed it directly
// through ProgressSink; since that work runs on the UI thread, every update
// repaints the bar at once.
#pragma once

#include "app/geometry/ProgressSink.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

class pexaLoadingDialog : public QDialog, public ProgressSink {
    Q_OBJECT
public:
    explicit pexaLoadingDialog(QWidget* parent = nullptr);

    // Shows the dialog with the bar at 0 and the given line of text.
    void start(const QString& text);
    void setText(const QString& text);

    void setRange(int minimum, int maximum) override;
    // Reaching the end of the range ends the dialog with result 1.
    void setPosition(int position) override;

    int position() const;
    QString text() const;

    // Offers a Cancel button that runs action (a long job that can be
    // stopped, such as slicing); an empty action takes the button away.
    void setCancelAction(std::function<void()> action);
    bool cancelOffered() const;

private:
    static constexpr int kFlushIntervalMs = 40;

    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* cancel_;
    std::function<void()> cancelAction_;
    QElapsedTimer sinceFlush_;
};
