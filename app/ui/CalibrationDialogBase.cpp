/*
 * Base of both calibration dialogs: a non-modal tool window that deletes itself on close. A
 * two-second timer closes it once the application reports no connection. Its close handler
 * notifies the view and runs the subclass's closing exactly once.
 */
#include "app/ui/CalibrationDialogBase.h"

#include "app/printer/CtolkaApp.h"
#include "app/ui/WindowMessages.h"

#include <QCloseEvent>
#include <QKeyEvent>

CalibrationDialogBase::CalibrationDialogBase(QWidget* parent, MessageTarget& view, CtolkaApp& app,
                                             const QString& title)
    : QDialog(parent, Qt::Tool), view_(view), app_(app) {
    setWindowTitle(title);
    setAccessibleName(title);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setMinimumSize(382, 210);
    // Placed 50, 50 from the parent's top-left corner, in screen coordinates.
    if (parent) move(parent->mapToGlobal(QPoint(50, 50)));
    watch_.setInterval(kWatchMs);
    connect(&watch_, &QTimer::timeout, this, [this] {
        // While the printer is still connected, the timer keeps running.
        if (app_.connected()) return;
        watch_.stop();
        close();
    });
    watch_.start();
}

void CalibrationDialogBase::keyPressEvent(QKeyEvent* event) {
    // Keys that would close the dialog or nudge a value by accident.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Minus:
    case Qt::Key_Equal:
    case Qt::Key_Period:
    case Qt::Key_Plus:
        // Accepting these keys stops them from reaching QDialog, which would accept or reject on
        // Enter and Escape.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CalibrationDialogBase::closeEvent(QCloseEvent* event) {
    // A second close event, for example from the watch timer after the user closed the dialog,
    // repeats neither the view's WM_CLOSE nor closing().
    if (!closed_) {
        closed_ = true;
        watch_.stop();
        view_.sendMessage(WM_CLOSE, 1, 0);
        closing();
    }
    // Not QDialog's close handling, which would run reject() a second time.
    QWidget::closeEvent(event);
}
