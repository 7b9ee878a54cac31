/*
 * Builds the modeless print confirmation: the sliced settings, the version notice and the filament
 * notice. The filament notice shows the software and printer filament, and PLA or wood buttons
 * only on a mismatch. OK passes the choice to confirmPrint and, when it agrees, posts
 * UM_PRINT_CONFIRMED. Cancel, Escape and a user close all run onCancel, which posts
 * UM_SETTINGS_CLOSED. Both paths hide the dialog and schedule its deletion; closing_ marks the
 * closes the dialog starts itself.
 */
#include "app/prepare/PrintConfirmDialog.h"

#include "app/controls/ImageButton.h"
#include "app/printer/CtolkaApp.h"
#include "app/ui/QtText.h"
#include "app/ui/StatusPanel.h"
#include "app/ui/TextMarker.h"
#include "app/ui/WindowMessages.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QColor kNoticeRed(226, 80, 64);
const QColor kNoticeGrey(125, 125, 125);

// The label is made without a parent; the layout it joins reparents it to the layout's widget,
// which then owns it.
QLabel* colouredLabel(const QString& text, const QColor& colour, const QFont& font, const QString& name) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setFont(font);
    label->setAccessibleName(name);
    QPalette p = label->palette();
    // Only the text colour changes; the background follows the dialog.
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

}  // namespace

tolkaConDialog::tolkaConDialog(CtolkaApp& app, MessageTarget& view, UserPrompt& prompt, std::uint16_t uiLanguage,
                               QWidget* parent)
    : QDialog(parent), app_(app), view_(view), prompt_(prompt) {
    setObjectName("tolkaConDialog");
    setWindowTitle(trText(PEXA_TEXT("Printing settings")));
    setAccessibleName(trText(PEXA_TEXT("Printing settings")));
    setModal(false);
    resize(305, 495);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(254, 248, 247));
    setPalette(background);
    setAutoFillBackground(true);

    // Read once, so profile changes made while the dialog is open are not shown.
    const PrintConfirmSettings s = readPrintConfirmSettings();
    // Kept so onOk can tell whether the user changed the preselected filament.
    atOpening_ = s.softwareFilament;
    // Only exactly 1 counts as a match.
    const bool match = app.filamentMatch == 1;

    auto* layout = new QVBoxLayout(this);
    auto* settings = new QGroupBox(trText(PEXA_TEXT("Printing settings")), this);
    auto* grid = new QGridLayout(settings);
    int row = 0;
    // row is captured by reference, so each call fills the next grid row.
    const auto addRow = [&](const char* caption, const QString& value) {
        auto* name = new QLabel(trText(caption), settings);
        auto* shown = new QLabel(value, settings);
        shown->setAccessibleName(trText(caption));
        shown->setAccessibleDescription(value);  // the value, for screen readers
        grid->addWidget(name, row, 0);
        grid->addWidget(shown, row, 1);
        ++row;
    };
    addRow(PEXA_TEXT("Support"), trText(s.support));
    addRow(PEXA_TEXT("Raft"), trText(s.raft));
    addRow(PEXA_TEXT("Safe Mode"), trText(s.safeMode));
    addRow(PEXA_TEXT("Print Speed"), trText(s.printSpeed));
    addRow(PEXA_TEXT("Fill"), QString::fromStdString(s.fill));
    layout->addWidget(settings);

    QFont noticeFont = StatusPanel::labelFont(uiLanguage);
    noticeFont.setBold(true);

    auto* version = new QGroupBox(trText(PEXA_TEXT("Version Info")), this);
    auto* versionLayout = new QVBoxLayout(version);
    // Red when details are wanted or the versions do not match exactly, grey otherwise.
    const bool versionRed = app.versionDetailWanted == 1 || app.versionMatch != 1;
    versionLayout->addWidget(colouredLabel(QString::fromStdString(app.versionNoticeText),
                                           versionRed ? kNoticeRed : kNoticeGrey, noticeFont, trText(PEXA_TEXT("Version Info"))));
    layout->addWidget(version);

    auto* filament = new QGroupBox(trText(PEXA_TEXT("Filament Info")), this);
    auto* filamentLayout = new QGridLayout(filament);
    // Every filament label shares one colour: grey on a match, red on a mismatch.
    const QColor filamentColour = match ? kNoticeGrey : kNoticeRed;
    const auto name = [](FilamentChoice f) { return f == FILAMENT_PLA ? trText(PEXA_TEXT("PLA")) : trText(PEXA_TEXT("Wood")); };
    filamentLayout->addWidget(colouredLabel(QString::fromStdString(app.filamentNoticeText), filamentColour,
                                            noticeFont, trText(PEXA_TEXT("Filament Info"))),
                              0, 0, 1, 2);
    filamentLayout->addWidget(colouredLabel(trText(PEXA_TEXT("Software : ")), filamentColour, noticeFont, trText(PEXA_TEXT("Software : "))), 1, 0);
    filamentLayout->addWidget(colouredLabel(name(s.softwareFilament), filamentColour, noticeFont, trText(PEXA_TEXT("Software filament"))), 1, 1);
    filamentLayout->addWidget(colouredLabel(trText(PEXA_TEXT("Printer : ")), filamentColour, noticeFont, trText(PEXA_TEXT("Printer : "))), 2, 0);
    filamentLayout->addWidget(colouredLabel(name(printerFilament(s.softwareFilament, match)), filamentColour,
                                            noticeFont, trText(PEXA_TEXT("Printer filament"))),
                              2, 1);
    auto* choice = new QGroupBox(trText(PEXA_TEXT("Filament settings")), filament);
    auto* choiceLayout = new QHBoxLayout(choice);
    pla_ = new QRadioButton(trText(PEXA_TEXT("PLA")), choice);
    wood_ = new QRadioButton(trText(PEXA_TEXT("Wood")), choice);
    pla_->setAccessibleName(trText(PEXA_TEXT("PLA")));
    wood_->setAccessibleName(trText(PEXA_TEXT("Wood")));
    choiceLayout->addWidget(pla_);
    choiceLayout->addWidget(wood_);
    (atOpening_ == FILAMENT_PLA ? pla_ : wood_)->setChecked(true);
    // On a match the choice stays hidden, and confirmPrint returns true before the choice matters.
    choice->setVisible(!match);
    filamentLayout->addWidget(choice, 3, 0, 1, 2);
    layout->addWidget(filament);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* ok = new ImageButton(QStringLiteral("print"), trText(PEXA_TEXT("OK")), this, true);
    auto* cancel = new ImageButton(QStringLiteral("delete"), trText(PEXA_TEXT("Cancel")), this, true);
    ok->setObjectName("confirmOk");
    cancel->setObjectName("confirmCancel");
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QToolButton::clicked, this, &tolkaConDialog::onOk);
    connect(cancel, &QToolButton::clicked, this, &tolkaConDialog::onCancel);
    ok->setFocus();
}

void tolkaConDialog::onOk() {
    const FilamentChoice chosen = wood_->isChecked() ? FILAMENT_WOOD : FILAMENT_PLA;
    const bool start = confirmPrint(app_.filamentMatch == 1, atOpening_, chosen, prompt_,
                                    [this](const char* code) { app_.driver.injectHostCmd(code); });
    // False means the user declined, so the dialog stays open for another choice.
    if (!start) return;
    // Set before hide, so a close event during teardown reaches QDialog instead of cancelling
    // again.
    closing_ = true;
    hide();
    view_.sendMessage(UM_PRINT_CONFIRMED);
    // Deleted later, not now, because this slot still runs inside the dialog.
    deleteLater();
}

void tolkaConDialog::onCancel() {
    closing_ = true;
    hide();
    view_.sendMessage(UM_SETTINGS_CLOSED, 1);
    deleteLater();
}

// Escape takes the Cancel path, so the view is told and the dialog is deleted, not merely hidden.
void tolkaConDialog::reject() { onCancel(); }

// A close the user asks for is ignored and turned into onCancel; only closes after closing_ is set
// reach QDialog.
void tolkaConDialog::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        event->ignore();
        onCancel();
        return;
    }
    QDialog::closeEvent(event);
}
