// The modeless print settings dialog: unit, support, raft, safe mode,
// speed, fill and filament as radio groups over the profile, OK and Cancel
// with the change check, and the buttons that open the information and the
// two calibration dialogs through the view.
#pragma once

#include "app/prepare/PrintSettings.h"

#include <QDialog>
#include <QTimer>

class CtolkaApp;
class MessageTarget;
class UserPrompt;
class QButtonGroup;
class QPushButton;
class QRadioButton;

class tolkaPrintDialog : public QDialog {
    Q_OBJECT
public:
    // parent is the main view; the dialog deletes itself when closed.
    tolkaPrintDialog(QWidget* parent, MessageTarget& view, UserPrompt& prompt, CtolkaApp& app);

    const PrintSettingsSession& session() const { return session_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* calibrationButton() const { return calibration_; }
    QPushButton* autoCalibrationButton() const { return autoCalibration_; }
    QRadioButton* highSpeedRadio() const { return high_; }
    // The 500 ms check, callable at once.
    void refresh();

    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QButtonGroup* group(const QString& caption, const QStringList& options, int* choice, int columns);
    void showChoices();

    CtolkaApp& app_;
    PrintSettingsSession session_;
    QTimer timer_;
    bool closing_ = false;
    std::vector<std::pair<QButtonGroup*, int*>> groups_;
    QButtonGroup* speedGroup_ = nullptr;
    QRadioButton* high_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* info_ = nullptr;
    QPushButton* calibration_ = nullptr;
    QPushButton* autoCalibration_ = nullptr;
};
