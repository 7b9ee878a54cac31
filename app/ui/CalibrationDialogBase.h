// What both calibration dialogs share: their place and size, the keys they
// swallow so that neither Enter nor Escape closes them, and the connection
// watch that closes them within two seconds of losing the printer.
#pragma once

#include <QDialog>
#include <QTimer>

class CtolkaApp;
class MessageTarget;

class CalibrationDialogBase : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWatchMs = 2000;

protected:
    CalibrationDialogBase(QWidget* parent, MessageTarget& view, CtolkaApp& app, const QString& title);

    // The dialog's own close path, run once whichever way it closes.
    virtual void closing() = 0;

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    MessageTarget& view_;
    CtolkaApp& app_;
    QTimer watch_;
    bool closed_ = false;
};
