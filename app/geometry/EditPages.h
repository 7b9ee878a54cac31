// The four pages of the edit dialog. They never touch the models: every
// slider movement, typed value and button becomes one of the view's edit
// messages, so the 3D view previews the change while the user works.
#pragma once

#include "app/geometry/EditInput.h"

#include <QWidget>

class MessageTarget;
class UserPrompt;
class QAbstractSlider;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class CMacSliderCtrl;
class CRoundSliderCtrl;

// What the pages share: the view they talk to, the notices, the buttons.
class EditPage : public QWidget {
    Q_OBJECT
public:
    EditPage(MessageTarget& view, UserPrompt& prompt, QWidget* parent);
    // Back to the neutral values (on every tab switch and "default").
    virtual void reset() = 0;

protected:
    void send(const std::vector<EditMessage>& messages);
    void send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam = 0);
    void notify(const char* notice);
    // Shows a rule's outcome in a field and its slider without re-running the rules.
    void show(QLineEdit* field, QAbstractSlider* slider, const EditOutcome& outcome);
    // A number field: only digits and editing keys (and minus where allowed) pass.
    QLineEdit* numberField(const QString& accessibleName, bool minusAllowed, bool filtered = true);
    QPushButton* button(const QString& text, const QString& accessibleName);
    // The page's "default" and apply buttons in a row; "default" sends the
    // page's restore message and resets the page.
    QLayout* buttonRow(const QString& restoreName, std::uint32_t message, std::uintptr_t restore,
                       QPushButton* apply);
    bool eventFilter(QObject* watched, QEvent* event) override;

    MessageTarget& view_;
    UserPrompt& prompt_;
};

class tolkaEditTab2 : public EditPage {  // Position
    Q_OBJECT
public:
    tolkaEditTab2(MessageTarget& view, UserPrompt& prompt, QWidget* parent = nullptr);
    void reset() override;
    QLineEdit* field(int axis) const { return fields_[axis]; }
    CMacSliderCtrl* slider(int axis) const { return sliders_[axis]; }
    QLabel* inchLabel(int axis) const { return inches_[axis]; }
    QPushButton* applyButton() const { return apply_; }
    std::uint8_t valueEdited = 0;

private:
    void fieldEdited(int axis);
    void sliderMoved(int axis, int value);
    void applied();
    void showInches(int axis, int value);

    QLineEdit* fields_[2];
    CMacSliderCtrl* sliders_[2];
    QLabel* inches_[2];
    QLabel* inchUnits_[2];
    QPushButton* apply_;
};

class tolkaEditTab3 : public EditPage {  // Size
    Q_OBJECT
public:
    tolkaEditTab3(MessageTarget& view, UserPrompt& prompt, QWidget* parent = nullptr);
    void reset() override;
    QLineEdit* field() const { return field_; }
    CMacSliderCtrl* slider() const { return slider_; }
    QPushButton* applyButton() const { return apply_; }
    std::uint8_t valueEdited = 0;

private:
    QLineEdit* field_;
    CMacSliderCtrl* slider_;
    QPushButton* apply_;
};

class tolkaEditTab4 : public EditPage {  // Rotation
    Q_OBJECT
public:
    tolkaEditTab4(MessageTarget& view, UserPrompt& prompt, QWidget* parent = nullptr);
    void reset() override;
    QLineEdit* field(int axis) const { return fields_[axis]; }
    CRoundSliderCtrl* dial(int axis) const { return dials_[axis]; }
    QPushButton* applyButton() const { return apply_; }
    std::uint8_t valueEdited = 0;

private:
    QLineEdit* fields_[3];
    CRoundSliderCtrl* dials_[3];
    QPushButton* apply_;
};

class tolkaEditTab5 : public EditPage {  // Color
    Q_OBJECT
public:
    tolkaEditTab5(MessageTarget& view, UserPrompt& prompt, QWidget* parent = nullptr);
    void reset() override {}  // the colour page keeps its state
    QPushButton* colourButton(int index) const { return colours_[index]; }
    BarColour current() const { return current_; }

private:
    void choose(int index);

    QPushButton* colours_[16];
    QLabel* currentSwatch_;
    BarColour current_ = kColourBarStart;
};
