/*
 * Builds the automatic calibration dialog: four step buttons, a large offset label and a Store
 * button in one grid. All of them are wired to a shared AutoCalibration that holds the logic. The
 * model reports every change through onChange, and showState() then copies the button states and
 * the offset text into the widgets. The view calls setControlsEnabled() once the printer is in
 * calibration mode. closing() abandons any pending printer wait before the model's close question
 * runs.
 */
#include "app/ui/AutoCalibrationDialog.h"

#include "app/printer/CtolkaApp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

tolkaEditTab6::tolkaEditTab6(QWidget* parent, MessageTarget& view, CtolkaApp& app, UserPrompt& prompt)
    : CalibrationDialogBase(parent, view, app, tr("Auto Calibration")),
      calibration_(std::make_shared<AutoCalibration>(app, prompt)) {
    setObjectName(QStringLiteral("autoCalibrationDialog"));
    const QString texts[] = {QStringLiteral("+0.1"), QStringLiteral("-0.1"), QStringLiteral("+0.05"),
                             QStringLiteral("-0.05")};
    const QString names[] = {tr("Raise the offset by 0.1 mm"), tr("Lower the offset by 0.1 mm"),
                             tr("Raise the offset by 0.05 mm"), tr("Lower the offset by 0.05 mm")};
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        steps_[i] = new QPushButton(texts[i], this);
        steps_[i]->setAccessibleName(names[i]);
        steps_[i]->setCursor(Qt::PointingHandCursor);
        steps_[i]->setAutoDefault(false);
        steps_[i]->setStyleSheet(QStringLiteral("QPushButton { background: rgb(254, 248, 247); }"));
        // i = 0..3 lands at (0,0), (0,2), (1,0) and (1,2). Column 1 holds the value and column 3
        // holds Store.
        grid->addWidget(steps_[i], i / 2, (i % 2) * 2);  // + on the left, - on the right
        // The cast relies on the texts[] and names[] order matching OffsetStep's enumerator order.
        const auto step = static_cast<OffsetStep>(i);
        connect(steps_[i], &QPushButton::clicked, this, [this, step] {
            // The local copy keeps the model alive for the whole step, even if calibration_ or the
            // dialog goes away while the step waits.
            std::shared_ptr<AutoCalibration> calibration = calibration_;
            calibration->step(step);
        });
    }
    value_ = new QLabel(this);
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value_->setAccessibleName(tr("Height offset in mm"));
    QFont big = value_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    value_->setFont(big);
    auto* value = new QHBoxLayout;
    value->addWidget(value_);
    value->addWidget(new QLabel(tr("mm"), this));
    grid->addLayout(value, 0, 1, 2, 1, Qt::AlignCenter);
    store_ = new QPushButton(tr("Store"), this);
    store_->setAccessibleName(tr("Store the offset in the printer"));
    store_->setCursor(Qt::PointingHandCursor);
    store_->setAutoDefault(false);
    grid->addWidget(store_, 1, 3);
    // Column 1 is kept at twice the width of "-0.00" in the enlarged font, so the value does not
    // shift the buttons as it changes.
    grid->setColumnMinimumWidth(1, value_->fontMetrics().horizontalAdvance(QStringLiteral("-0.00")) * 2);
    connect(store_, &QPushButton::clicked, this, [this] {
        closed_ = true;  // stored: closing asks nothing more
        watch_.stop();
        calibration_->store();
        accept();
        close();
    });

    // The model can outlive the dialog while a step holds it, so the callback redraws only if the
    // dialog still exists.
    QPointer<tolkaEditTab6> self(this);
    calibration_->onChange = [self] {
        if (self) self->showState();
    };
    // The first display shows "0.00" with every button disabled until setControlsEnabled(true)
    // arrives.
    showState();
}

void tolkaEditTab6::setControlsEnabled(bool enabled) { calibration_->setControlsEnabled(enabled); }

void tolkaEditTab6::showState() {
    const OffsetButtons& b = calibration_->buttons;
    steps_[0]->setEnabled(b.plusTenth);
    steps_[1]->setEnabled(b.minusTenth);
    steps_[2]->setEnabled(b.plusTwentieth);
    steps_[3]->setEnabled(b.minusTwentieth);
    store_->setEnabled(b.store);
    value_->setText(QString::fromStdString(calibration_->offsetText));
    update();
}

void tolkaEditTab6::closing() {
    // A step still waiting for the printer stops waiting.
    app_.replyWaitCount = kReplyWaitAbandoned;
    // The model's close() may still ask to store a changed offset, then leaves calibration mode.
    calibration_->close();
}
