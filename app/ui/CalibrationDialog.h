// The manual calibration dialog: one step button that walks the printer's
// nozzle through its four positions (the steps themselves run in the view),
// a help button, and the picture of what to adjust.
#pragma once

#include "app/ui/CalibrationDialogBase.h"
#include "app/ui/ManualCalibration.h"

class QPushButton;

class tolkaEditTab1 : public CalibrationDialogBase {
    Q_OBJECT
public:
    tolkaEditTab1(QWidget* parent, MessageTarget& view, CtolkaApp& app);

    QPushButton* stepButton() const { return step_; }
    void setStepEnabled(bool enabled);

protected:
    void closing() override;

private:
    QPushButton* step_;
};
