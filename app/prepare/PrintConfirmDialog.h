// The print confirmation dialog: the last look at the settings before a
// print from this computer, with the printer's version and filament
// notices. OK starts the print through the view's UM_PRINT_CONFIRMED;
// Cancel and the title bar's close send UM_SETTINGS_CLOSED with 1.
#pragma once

#include "app/prepare/PrintConfirm.h"

#include <QDialog>

class CtolkaApp;
class MessageTarget;
class UserPrompt;
class QRadioButton;

class tolkaConDialog : public QDialog {
    Q_OBJECT
public:
    tolkaConDialog(CtolkaApp& app, MessageTarget& view, UserPrompt& prompt, std::uint16_t uiLanguage,
                   QWidget* parent);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void onOk();
    void onCancel();

    CtolkaApp& app_;
    MessageTarget& view_;
    UserPrompt& prompt_;
    FilamentChoice atOpening_ = FILAMENT_PLA;
    QRadioButton* pla_ = nullptr;
    QRadioButton* wood_ = nullptr;
    bool closing_ = false;
};
