/*
 * Builds the modeless print settings dialog and ties its controls to one PrintSettingsSession.
 * Each radio group writes its clicked index straight into an int of session_.current, and
 * showChoices copies those ints back onto the radios when the dialog opens. A 500 ms timer runs
 * refresh, which sets the calibration buttons and shows or hides the High speed radio as the
 * filament changes. accept, reject and closeEvent share closing_ and stop the timer first, so each
 * opening ends with exactly one of the session's accept, cancel or title-bar close.
 */
#include "app/prepare/PrintDialog.h"

#include "app/printer/CtolkaApp.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The dialog's command buttons. The shared artwork has no pictures for
// them yet, so they carry their text, which also names them for readers.
QPushButton* commandButton(const QString& text, QWidget* parent) {
    // Auto-default is turned off so a focused button never becomes the default; only OK is made
    // the default, so Enter always means OK.
    auto* button = new QPushButton(text, parent);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Qt::Tool gives the dialog a tool window. session_ reads the profile's choices as it is built, so
// opening and current are filled before any radio exists.
tolkaPrintDialog::tolkaPrintDialog(QWidget* parent, MessageTarget& view, UserPrompt& prompt, CtolkaApp& app)
    : QDialog(parent, Qt::Tool), app_(app), session_(view, prompt) {
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(tr("SETTING"));
    setAccessibleName(tr("SETTING"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    // Each group gets a pointer into session_.current, which lives as long as the dialog. Fill has
    // five options in five columns, so its radios sit on one row; the others sit two to a row.
    const QString on = tr("On"), off = tr("Off");
    auto* grid = new QGridLayout;
    PrintChoices& c = session_.current;
    QButtonGroup* unit = group(tr("Unit"), {tr("mm"), tr("inch")}, &c.unit, 2);
    QButtonGroup* support = group(tr("Support"), {on, off}, &c.support, 2);
    QButtonGroup* raft = group(tr("Raft"), {on, off}, &c.raft, 2);
    QButtonGroup* safe = group(tr("Safe Mode"), {on, off}, &c.safeMode, 2);
    speedGroup_ = group(tr("Print Speed"), {tr("Normal"), tr("High")}, &c.speed, 2);
    QButtonGroup* fill = group(tr("Fill"), {"1", "2", "3", "4", "5"}, &c.fill, 5);
    QButtonGroup* filament = group(tr("Filament settings"), {tr("PLA"), tr("Wood")}, &c.filament, 2);
    // Id 1 of the speed group is "High", the radio that wood hides.
    high_ = static_cast<QRadioButton*>(speedGroup_->button(1));
    // This order sets the grid. Index i goes to row i/2 and column i%2: unit (0,0), support (0,1),
    // raft (1,0), safe mode (1,1), speed (2,0), filament (2,1). Fill is placed apart, on row 3
    // across both columns.
    const QList<QButtonGroup*> order = {unit, support, raft, safe, speedGroup_, filament, fill};
    for (int i = 0; i < order.size(); ++i) {
        // The first radio's parent is the QGroupBox that group() made, so the whole box is placed.
        QWidget* box = order[i]->buttons().first()->parentWidget();
        if (order[i] == fill)
            grid->addWidget(box, 3, 0, 1, 2);
        else
            grid->addWidget(box, i / 2, i % 2);
    }

    ok_ = commandButton(tr("OK"), this);
    cancel_ = commandButton(tr("Cancel"), this);
    info_ = commandButton(tr("Information"), this);
    calibration_ = commandButton(tr("Calibration"), this);
    autoCalibration_ = commandButton(tr("Auto Calibration"), this);
    ok_->setDefault(true);
    auto* tools = new QHBoxLayout;
    tools->addWidget(info_);
    tools->addWidget(calibration_);
    tools->addWidget(autoCalibration_);
    tools->addStretch(1);
    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(ok_);
    closing->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(tools);
    layout->addLayout(closing);

    // OK and Cancel go through the accept and reject overrides, so the closing_ guard and the
    // session calls always run.
    connect(ok_, &QPushButton::clicked, this, &tolkaPrintDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &tolkaPrintDialog::reject);
    connect(info_, &QPushButton::clicked, this, [this] { session_.openInformation(app_); });
    connect(calibration_, &QPushButton::clicked, this, [this] { session_.openCalibration(); });
    connect(autoCalibration_, &QPushButton::clicked, this, [this] { session_.openAutoCalibration(); });

    // During a print from this computer only the unit may change.
    if (app_.pcPrintActive)
        for (QButtonGroup* g : {support, raft, safe, fill, speedGroup_, filament})
            for (QAbstractButton* b : g->buttons()) b->setEnabled(false);
    // These are only the starting states. refresh then changes the calibration buttons every 500
    // ms, but OK's enabled state is set only here.
    const bool connected = app_.connected();
    calibration_->setEnabled(connected);
    autoCalibration_->setEnabled(connected);
    ok_->setEnabled(!printUnderWay(app_.driver.getProgress(), static_cast<std::uint8_t>(app_.driver.getStatusDevice())));
    showChoices();

    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, &tolkaPrintDialog::refresh);
    timer_.start();
}

// Radio ids are the option indexes 0..n-1, so an id is the value stored in the choice. The group's
// buttons are exclusive by default, and the group box owns them. Each group is recorded in groups_
// so showChoices can check the stored index.
QButtonGroup* tolkaPrintDialog::group(const QString& caption, const QStringList& options, int* choice,
                                      int columns) {
    auto* box = new QGroupBox(caption, this);
    auto* row = new QGridLayout(box);
    auto* buttons = new QButtonGroup(box);
    for (int i = 0; i < options.size(); ++i) {
        auto* radio = new QRadioButton(options[i], box);
        radio->setAccessibleName(tr("%1: %2").arg(caption, options[i]));
        buttons->addButton(radio, i);
        row->addWidget(radio, i / columns, i % columns);
    }
    connect(buttons, &QButtonGroup::idClicked, this, [choice](int id) { *choice = id; });
    groups_.emplace_back(buttons, choice);
    return buttons;
}

void tolkaPrintDialog::showChoices() {
    // For an id with no radio, button() returns null and that group is left with nothing checked.
    for (auto& [buttons, choice] : groups_)
        if (QAbstractButton* b = buttons->button(*choice)) b->setChecked(true);
    // Wood has one speed: "Normal" is shown whatever its stored index.
    high_->setVisible(highSpeedOffered(session_.current.filament));
    // setChecked does not emit idClicked, so current.speed keeps its stored value. Wood's preset
    // ignores that value anyway.
    if (!highSpeedOffered(session_.current.filament)) speedGroup_->button(0)->setChecked(true);
}

// Keep leaves both calibration buttons as they are, so a state between Enable and Disable does not
// flicker them.
void tolkaPrintDialog::refresh() {
    switch (calibrationButtonsState(app_)) {
    case CalibrationButtonsState::Disable:
        calibration_->setEnabled(false);
        autoCalibration_->setEnabled(false);
        break;
    case CalibrationButtonsState::Enable:
        calibration_->setEnabled(true);
        autoCalibration_->setEnabled(true);
        break;
    case CalibrationButtonsState::Keep:
        break;
    }
    // Example: on PLA the user picks High (speed 1), then Wood. Within 500 ms Normal is checked
    // and High is hidden, while speed stays 1. Back on PLA, High is still hidden, so radio 1 is
    // checked again before it is shown.
    const bool offered = highSpeedOffered(session_.current.filament);
    if (!offered) {
        speedGroup_->button(0)->setChecked(true);
    } else if (high_->isHidden()) {
        // Back to PLA: the radio shown is the speed that OK will write.
        speedGroup_->button(session_.current.speed)->setChecked(true);
    }
    high_->setVisible(offered);
}

void tolkaPrintDialog::accept() {
    // closing_ is set before QDialog::accept, so a close event raised while closing does not also
    // send the title-bar message. The timer stops so refresh cannot run during the session's
    // messages.
    if (closing_) return;
    closing_ = true;
    timer_.stop();
    QDialog::accept();
    session_.accept();
}

void tolkaPrintDialog::reject() {
    if (closing_) return;
    closing_ = true;
    timer_.stop();
    // The session cancels first, so any save prompt appears while the dialog still exists. Escape
    // also arrives here.
    session_.cancel();
    QDialog::reject();
}

void tolkaPrintDialog::closeEvent(QCloseEvent* event) {
    // This branch runs only for a close that was not started by OK or Cancel. It sends the
    // cancelled message and saves nothing.
    if (!closing_) {
        closing_ = true;
        timer_.stop();
        session_.closedFromTitleBar();
    }
    // Not QDialog's own close handling: that would run the Cancel path too.
    QWidget::closeEvent(event);
}
