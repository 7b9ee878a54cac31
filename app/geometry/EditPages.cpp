/*
 * Builds the dialog's four pages on a shared EditPage base and wires each widget to the input
 * rules of EditInput. A user edit or slider move calls a rule, shows its outcome with signals
 * blocked, records valueEdited, sends the rule's messages to the view in order and shows any
 * notice the rule raised. Apply and restore buttons send the page's apply or restore message;
 * afterwards the page returns to its reset state, except after apply on the rotation and colour
 * pages. A key filter keeps the position and size fields to digits, editing keys and, where
 * allowed, a minus.
 */
#include "app/geometry/EditPages.h"

#include "app/controls/RoundDial.h"
#include "app/controls/RoundedSlider.h"
#include "app/prepare/Profile.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"
#include "app/ui/WindowMessages.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// wParam of a page's message when a slider drag ends; the view ignores it.
constexpr std::uintptr_t kDragEnded = 7;

FieldKey fieldKey(const QKeyEvent* event) {
    // Keypad digits and minus carry KeypadModifier, which is how they are told apart from the main
    // keys.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? FieldKey::KeypadDigit : FieldKey::Digit;
    switch (key) {
    case Qt::Key_Minus: return keypad ? FieldKey::KeypadMinus : FieldKey::Minus;
    case Qt::Key_Left: return FieldKey::Left;
    case Qt::Key_Right: return FieldKey::Right;
    case Qt::Key_Delete: return FieldKey::Delete;
    case Qt::Key_Backspace: return FieldKey::Backspace;
    case Qt::Key_Insert: return FieldKey::Insert;
    default: return FieldKey::Other;
    }
}

// The inch labels are shown unless the profile's "metric" value reads exactly "0".
bool inchUnit() { return ReadProfileValue("Profile", "metric") != "0"; }

// A solid square of the colour, side pixels wide.
QPixmap swatch(const BarColour& c, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(QColor(c.red, c.green, c.blue));
    return pixmap;
}

}  // namespace

// ------------------------------------------------------------------ base

EditPage::EditPage(MessageTarget& view, UserPrompt& prompt, QWidget* parent)
    : QWidget(parent), view_(view), prompt_(prompt) {}

void EditPage::send(const std::vector<EditMessage>& messages) {
    // Messages go out in the outcome's order, for example X, Y, then apply for the position page.
    for (const EditMessage& m : messages) view_.sendMessage(m.message, m.wParam, m.lParam);
}

void EditPage::send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    view_.sendMessage(message, wParam, lParam);
}

void EditPage::notify(const char* notice) {
    // A null notice means the rule found nothing to report, so no prompt appears.
    if (notice) prompt_.ask(uiText(notice), PromptButtons::Ok, PromptIcon::Information);
}

void EditPage::show(QLineEdit* field, QAbstractSlider* slider, const EditOutcome& outcome) {
    // Blocking both widgets keeps setText and setValue from re-entering the edit handlers, which
    // would run the rule again and send a second preview message.
    const QSignalBlocker fieldBlock(field);
    const QSignalBlocker sliderBlock(slider);
    // A text set by the program must fit: setText would cut it to the limit.
    if (outcome.fieldText) {
        // For example a limit of 1 with the text "100" is raised to 3, so the text is not cut to
        // "1".
        field->setMaxLength(std::max(outcome.maxLength, static_cast<int>(outcome.fieldText->size())));
        field->setText(QString::fromStdString(*outcome.fieldText));
    } else if (outcome.maxLength > 0) {
        field->setMaxLength(outcome.maxLength);
    }
    // The slider is always set, even when only the text or the limit changed.
    slider->setValue(outcome.sliderValue);
}

QLineEdit* EditPage::numberField(const QString& accessibleName, bool minusAllowed, bool filtered) {
    auto* field = new QLineEdit(QStringLiteral("0"), this);
    field->setAccessibleName(accessibleName);
    field->setAlignment(Qt::AlignRight);
    // Wide enough for "-0000" plus a margin, one character more than the longest text accepted.
    field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("-0000")) + 16);
    // Kept as a dynamic property so the shared eventFilter can read it from whichever field it is
    // watching.
    field->setProperty("minusAllowed", minusAllowed);
    // The rotation fields pass false, so their keys reach them unfiltered.
    if (filtered) field->installEventFilter(this);
    return field;
}

QPushButton* EditPage::button(const QString& text, const QString& accessibleName) {
    auto* b = new QPushButton(text, this);
    b->setAccessibleName(accessibleName);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLayout* EditPage::buttonRow(const QString& restoreName, std::uint32_t message, std::uintptr_t restore,
                             QPushButton* apply) {
    auto* row = new QHBoxLayout;
    auto* restoreButton = button(tr("default"), restoreName);
    row->addStretch(1);
    row->addWidget(restoreButton);
    row->addWidget(apply);
    // The view is told to restore first, then the page's own fields go back to their reset values.
    connect(restoreButton, &QPushButton::clicked, this, [this, message, restore] {
        send(message, restore, 0);
        reset();
    });
    return row;
}

bool EditPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Moving the focus is no typing: Tab keeps the page usable by keyboard.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        // Returning true drops the key before the field sees it; only key presses are filtered, so
        // other events reach the field as usual.
        if (!fieldKeyPasses(fieldKey(key), shift, watched->property("minusAllowed").toBool())) return true;
    }
    return QWidget::eventFilter(watched, event);
}

// -------------------------------------------------------------- position

tolkaEditTab2::tolkaEditTab2(MessageTarget& view, UserPrompt& prompt, QWidget* parent)
    : EditPage(view, prompt, parent) {
    auto* grid = new QGridLayout(this);
    const QString axes[] = {tr("X"), tr("Y")};
    const bool inches = inchUnit();
    for (int axis = 0; axis < 2; ++axis) {
        auto* name = new QLabel(axes[axis], this);
        sliders_[axis] = new CMacSliderCtrl(Qt::Horizontal, this);
        // The slider range matches the clamp range of -100..100 mm, with a tick and a page step
        // every 10 mm.
        sliders_[axis]->setRange(-kPositionLimit, kPositionLimit);
        sliders_[axis]->setTickPosition(QSlider::TicksBelow);
        sliders_[axis]->setTickInterval(10);
        sliders_[axis]->setPageStep(10);
        sliders_[axis]->setAccessibleName(axis == 0 ? tr("Position X slider") : tr("Position Y slider"));
        fields_[axis] = numberField(axis == 0 ? tr("Position X in mm") : tr("Position Y in mm"), true);
        auto* mm = new QLabel(tr("mm"), this);
        inches_[axis] = new QLabel(QStringLiteral("0.00"), this);
        inches_[axis]->setAccessibleName(axis == 0 ? tr("Position X in inches") : tr("Position Y in inches"));
        inchUnits_[axis] = new QLabel(tr("inch"), this);
        // Visibility is decided once, when the page is built, from the profile.
        inches_[axis]->setVisible(inches);
        inchUnits_[axis]->setVisible(inches);
        grid->addWidget(name, axis, 0);
        grid->addWidget(sliders_[axis], axis, 1);
        grid->addWidget(fields_[axis], axis, 2);
        grid->addWidget(mm, axis, 3);
        grid->addWidget(inches_[axis], axis, 4);
        grid->addWidget(inchUnits_[axis], axis, 5);
        // textEdited fires only for the user's typing, not for setText, so the program's own
        // updates never loop back.
        connect(fields_[axis], &QLineEdit::textEdited, this, [this, axis] { fieldEdited(axis); });
        // valueChanged fires for drags, arrow keys and page steps alike, and each sends one
        // preview message.
        connect(sliders_[axis], &QSlider::valueChanged, this, [this, axis](int v) { sliderMoved(axis, v); });
        connect(sliders_[axis], &QSlider::sliderReleased, this,
                [this] { send(UM_EDIT_POSITION, kDragEnded, 0); });
    }
    grid->setColumnStretch(1, 1);
    apply_ = button(tr("Apply"), tr("Apply the position"));
    // Restore uses wParam 2 on UM_EDIT_POSITION, the same value the dialog's own restore button
    // sends.
    grid->addLayout(buttonRow(tr("Restore the position"), UM_EDIT_POSITION, 2, apply_), 2, 0, 1, 6);
    connect(apply_, &QPushButton::clicked, this, &tolkaEditTab2::applied);
    reset();
}

void tolkaEditTab2::showInches(int axis, int value) {
    inches_[axis]->setText(QString::fromStdString(inchText(value)));
}

void tolkaEditTab2::fieldEdited(int axis) {
    const EditOutcome out = positionFieldChanged(axis, fields_[axis]->text().toStdString());
    show(fields_[axis], sliders_[axis], out);
    valueEdited = out.valueEdited;
    // The inch label follows the clamped value, not the text, so typing "150" shows "3.94".
    showInches(axis, out.sliderValue);
    send(out.messages);
    notify(out.notice);
    // Only the percent-sign rule asks for the focus back after its notice.
    if (out.focusField) fields_[axis]->setFocus();
}

void tolkaEditTab2::sliderMoved(int axis, int value) {
    const EditOutcome out = positionSliderMoved(axis, value);
    show(fields_[axis], sliders_[axis], out);
    valueEdited = out.valueEdited;
    showInches(axis, value);
    send(out.messages);
}

void tolkaEditTab2::applied() {
    // Both fields are read as they stand, so an untouched field applies 0.
    const PositionApply apply = positionApply(fields_[0]->text().toStdString(), fields_[1]->text().toStdString());
    for (int axis = 0; axis < 2; ++axis) {
        // Only a clamped axis has a notice; its field and slider are corrected and the notice
        // shown before the messages go out.
        if (!apply.clamped[axis].notice) continue;
        show(fields_[axis], sliders_[axis], apply.clamped[axis]);
        notify(apply.clamped[axis].notice);
    }
    send(apply.messages);
    // After apply both axes return to 0 and valueEdited to 0.
    reset();
}

void tolkaEditTab2::reset() {
    for (int axis = 0; axis < 2; ++axis) {
        const QSignalBlocker blockField(fields_[axis]);
        const QSignalBlocker blockSlider(sliders_[axis]);
        // A limit of 1 matches the length rule for "0".
        fields_[axis]->setMaxLength(1);
        fields_[axis]->setText(QStringLiteral("0"));
        sliders_[axis]->setValue(0);
        showInches(axis, 0);
    }
    valueEdited = 0;
}

// ------------------------------------------------------------------ size

tolkaEditTab3::tolkaEditTab3(MessageTarget& view, UserPrompt& prompt, QWidget* parent)
    : EditPage(view, prompt, parent) {
    auto* grid = new QGridLayout(this);
    slider_ = new CMacSliderCtrl(Qt::Horizontal, this);
    slider_->setRange(0, kSizeMax);
    slider_->setTickPosition(QSlider::TicksBelow);
    // A tick per percent would merge into a bar at this width: one per ten.
    slider_->setTickInterval(10);
    slider_->setPageStep(5);
    slider_->setAccessibleName(tr("Size slider"));
    field_ = numberField(tr("Size in percent"), false);
    grid->addWidget(new QLabel(tr("Size"), this), 0, 0);
    grid->addWidget(slider_, 0, 1);
    grid->addWidget(field_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 3);
    grid->setColumnStretch(1, 1);
    apply_ = button(tr("Apply"), tr("Apply the size"));
    grid->addLayout(buttonRow(tr("Restore the size"), UM_EDIT_SIZE, 1, apply_), 1, 0, 1, 4);
    grid->setRowStretch(2, 1);

    // Same flow as the position field, without inch labels or a focus request.
    connect(field_, &QLineEdit::textEdited, this, [this] {
        const EditOutcome out = sizeFieldChanged(field_->text().toStdString());
        show(field_, slider_, out);
        valueEdited = out.valueEdited;
        send(out.messages);
        notify(out.notice);
    });
    connect(slider_, &QSlider::valueChanged, this, [this](int v) {
        const EditOutcome out = sizeSliderMoved(v);
        show(field_, slider_, out);
        valueEdited = out.valueEdited;
        send(out.messages);
    });
    connect(slider_, &QSlider::sliderReleased, this, [this] { send(UM_EDIT_SIZE, kDragEnded, 0); });
    connect(apply_, &QPushButton::clicked, this, [this] {
        // The notice comes before the messages, and reset then returns the page to 100 %.
        const EditOutcome out = sizeApply(field_->text().toStdString());
        notify(out.notice);
        send(out.messages);
        reset();
    });
    reset();
}

void tolkaEditTab3::reset() {
    const QSignalBlocker blockField(field_);
    const QSignalBlocker blockSlider(slider_);
    // Three characters hold every value up to "200".
    field_->setMaxLength(3);
    field_->setText(QString::number(kSizeNeutral));
    slider_->setValue(kSizeNeutral);
    valueEdited = 0;
}

// -------------------------------------------------------------- rotation

tolkaEditTab4::tolkaEditTab4(MessageTarget& view, UserPrompt& prompt, QWidget* parent)
    : EditPage(view, prompt, parent) {
    auto* grid = new QGridLayout(this);
    const QString axes[] = {tr("X"), tr("Y"), tr("Z")};
    const QString dialNames[] = {tr("Rotation X dial"), tr("Rotation Y dial"), tr("Rotation Z dial")};
    const QString fieldNames[] = {tr("Rotation X in degrees"), tr("Rotation Y in degrees"),
                                  tr("Rotation Z in degrees")};
    apply_ = button(tr("Apply"), tr("Apply the rotation"));
    for (int axis = 0; axis < 3; ++axis) {
        dials_[axis] = new CRoundSliderCtrl(this);
        dials_[axis]->setAccessibleName(dialNames[axis]);
        dials_[axis]->setFixedSize(72, 72);
        // No key filter and a fixed limit of 3; the rotation rule clamps whatever else is typed.
        fields_[axis] = numberField(fieldNames[axis], false, false);
        fields_[axis]->setMaxLength(3);
        auto* column = new QVBoxLayout;
        auto* title = new QLabel(axes[axis], this);
        title->setAlignment(Qt::AlignCenter);
        column->addWidget(title);
        column->addWidget(dials_[axis], 0, Qt::AlignHCenter);
        auto* fieldRow = new QHBoxLayout;
        fieldRow->addStretch(1);
        fieldRow->addWidget(fields_[axis]);
        fieldRow->addWidget(new QLabel(QStringLiteral("°"), this));
        fieldRow->addStretch(1);
        column->addLayout(fieldRow);
        grid->addLayout(column, 0, axis);
        connect(fields_[axis], &QLineEdit::textEdited, this, [this, axis] {
            const EditOutcome out = rotationFieldChanged(axis, fields_[axis]->text().toStdString());
            show(fields_[axis], dials_[axis], out);
            valueEdited = out.valueEdited;
            send(out.messages);
            notify(out.notice);
        });
        connect(dials_[axis], &CRoundSliderCtrl::scrolled, this, [this, axis](int request, int position) {
            // End-of-scroll and thumb-position requests are skipped; every other request previews
            // the position it carries.
            if (request == DIAL_END_SCROLL || request == DIAL_THUMB_POSITION) return;
            const EditOutcome out = rotationSliderMoved(axis, position);
            show(fields_[axis], dials_[axis], out);
            valueEdited = out.valueEdited;
            // Any dial movement re-enables apply after an earlier apply disabled it; typing in a
            // field does not.
            apply_->setEnabled(true);
            send(out.messages);
        });
    }
    grid->addLayout(buttonRow(tr("Restore the rotation"), UM_EDIT_ROTATION, 3, apply_), 1, 0, 1, 3);
    // The rotation page keeps its values after apply; the button waits for
    // the next dial movement.
    connect(apply_, &QPushButton::clicked, this, [this] {
        send(UM_EDIT_ROTATION, 4, 0);
        apply_->setEnabled(false);
    });
    reset();
}

void tolkaEditTab4::reset() {
    for (int axis = 0; axis < 3; ++axis) {
        const QSignalBlocker blockField(fields_[axis]);
        const QSignalBlocker blockDial(dials_[axis]);
        fields_[axis]->setText(QStringLiteral("0"));
        dials_[axis]->setValue(0);
    }
    // Reset leaves the fields' limits at the 3 set when the page was built.
    apply_->setEnabled(true);
    valueEdited = 0;
}

// ----------------------------------------------------------------- colour

tolkaEditTab5::tolkaEditTab5(MessageTarget& view, UserPrompt& prompt, QWidget* parent)
    : EditPage(view, prompt, parent) {
    auto* layout = new QHBoxLayout(this);
    auto* bar = new QGridLayout;
    bar->setSpacing(4);
    // The swatch side is the font height plus 8 pixels, so the bar scales with the font.
    const int side = fontMetrics().height() + 8;
    for (int i = 0; i < 16; ++i) {
        colours_[i] = new QPushButton(this);
        colours_[i]->setAccessibleName(tr("Colour %1").arg(i + 1));
        colours_[i]->setIcon(swatch(kColourBar[i], side));
        colours_[i]->setIconSize(QSize(side, side));
        colours_[i]->setFlat(true);
        colours_[i]->setAutoDefault(false);
        colours_[i]->setCursor(Qt::PointingHandCursor);
        // Row-major 4 by 4: index 6 lands in row 1, column 2.
        bar->addWidget(colours_[i], i / 4, i % 4);
        connect(colours_[i], &QPushButton::clicked, this, [this, i] { choose(i); });
    }
    layout->addLayout(bar);
    auto* side_ = new QVBoxLayout;
    currentSwatch_ = new QLabel(this);
    currentSwatch_->setAccessibleName(tr("Current colour"));
    // The current-colour swatch is twice the side of a bar swatch.
    currentSwatch_->setPixmap(swatch(current_, 2 * side));
    auto* only = new QRadioButton(tr("Only 3D Model"), this);
    // The only scope offered, checked from the start.
    only->setChecked(true);
    only->setAccessibleName(tr("Only 3D Model"));
    auto* apply = button(tr("Apply"), tr("Apply the colour"));
    side_->addWidget(currentSwatch_, 0, Qt::AlignHCenter);
    side_->addWidget(only);
    side_->addStretch(1);
    side_->addLayout(buttonRow(tr("Restore the colours"), UM_EDIT_COLOR, 3, apply));
    layout->addLayout(side_);
    // Apply sends wParam 4 and leaves the chosen colour in place.
    connect(apply, &QPushButton::clicked, this, [this] { send(UM_EDIT_COLOR, 4, 0); });
}

void tolkaEditTab5::choose(int index) {
    current_ = kColourBar[index];
    // Redrawn at the label's present pixmap width, so the swatch keeps the size set when the page
    // was built.
    currentSwatch_->setPixmap(swatch(current_, currentSwatch_->pixmap().width()));
    // wParam 0 previews the chosen colour, packed red, green, blue into lParam.
    send(UM_EDIT_COLOR, 0, packColour(current_));
}
