/*
 * Manual calibration dialog: a picture, a guide text, and a row with Help on the left and Next on
 * the right. Both buttons send UM_CALIBRATION_STEP to the view, with wParam 1 for Next and 0 for
 * Help. Next stays disabled until the view calls setStepEnabled. The base class calls closing
 * once, however the dialog closes.
 */
#include "app/ui/CalibrationDialog.h"

#include "app/printer/CtolkaApp.h"
#include "app/ui/WindowMessages.h"

#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

tolkaEditTab1::tolkaEditTab1(QWidget* parent, MessageTarget& view, CtolkaApp& app)
    : CalibrationDialogBase(parent, view, app, tr("Calibration")) {
    setObjectName(QStringLiteral("calibrationDialog"));
    auto* picture = new QLabel(this);
    picture->setAlignment(Qt::AlignCenter);
    const QString art = QStringLiteral(":/icons/calibration.svg");
    // The picture is set only when the resource exists; otherwise the label stays empty and the
    // layout is unchanged.
    if (QFile::exists(art)) picture->setPixmap(QIcon(art).pixmap(QSize(180, 120)));
    picture->setAccessibleName(tr("Nozzle calibration picture"));
    auto* guide = new QLabel(tr("Press Next to move the nozzle to the next of four points, then adjust "
                                "the nozzle height there."), this);
    guide->setWordWrap(true);
    step_ = new QPushButton(tr("Next"), this);
    step_->setAccessibleName(tr("Next calibration step"));
    step_->setCursor(Qt::PointingHandCursor);
    // Not auto-default, so Enter never presses Next; the base class also swallows Enter.
    step_->setAutoDefault(false);
    step_->setMinimumWidth(78);
    step_->setEnabled(false);  // the view enables it once the printer is in the mode
    auto* help = new QPushButton(tr("Help"), this);
    help->setAccessibleName(tr("Calibration help"));
    help->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture, 1);
    layout->addWidget(guide);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(step_);
    layout->addLayout(buttons);

    connect(step_, &QPushButton::clicked, this, [this] { view_.sendMessage(UM_CALIBRATION_STEP, 1); });
    connect(help, &QPushButton::clicked, this, [this] { view_.sendMessage(UM_CALIBRATION_STEP, 0); });
}

void tolkaEditTab1::setStepEnabled(bool enabled) {
    step_->setEnabled(enabled);
    // Repaints the dialog so the new state shows at once.
    update();
}

// Runs after the base class has sent WM_CLOSE to the view.
void tolkaEditTab1::closing() { closeManualCalibration(app_); }
