// The automatic calibration dialog: four buttons move the nozzle's height
// offset by ±0.1 and ±0.05 mm while the printer follows, the value shows
// the offset, and the store button writes it into the printer.
#pragma once

#include "app/ui/AutoCalibration.h"
#include "app/ui/CalibrationDialogBase.h"

#include <memory>

class UserPrompt;
class QLabel;
class QPushButton;

class tolkaEditTab6 : public CalibrationDialogBase {
    Q_OBJECT
public:
    tolkaEditTab6(QWidget* parent, MessageTarget& view, CtolkaApp& app, UserPrompt& prompt);

    // The view enables the buttons once the printer reached the mode.
    void setControlsEnabled(bool enabled);
    const AutoCalibration& calibration() const { return *calibration_; }
    QPushButton* stepButton(OffsetStep step) const { return steps_[static_cast<int>(step)]; }
    QPushButton* storeButton() const { return store_; }
    QLabel* valueLabel() const { return value_; }

protected:
    void closing() override;

private:
    void showState();

    // Shared with a running step: the step's wait delivers events, and the
    // dialog may be closed and deleted before the step returns.
    std::shared_ptr<AutoCalibration> calibration_;
    QPushButton* steps_[4];
    QPushButton* store_;
    QLabel* value_;
};
