// The modeless edit dialog: a tab strip over the four pages and its own
// "default" button. Switching pages resets the page shown; closing it from
// the title bar lets the view ask about edits not applied.
#pragma once

#include <QDialog>

class MessageTarget;
class UserPrompt;
class kvTabCtrl;
class EditPage;
class QStackedWidget;
class tolkaEditTab2;
class tolkaEditTab3;
class tolkaEditTab4;
class tolkaEditTab5;

class tolkaEditDialog : public QDialog {
    Q_OBJECT
public:
    // parent is the main view; the dialog deletes itself when closed.
    tolkaEditDialog(QWidget* parent, MessageTarget& view, UserPrompt& prompt);

    void showPage(int index);
    int currentPage() const;
    kvTabCtrl* tabs() const { return tabs_; }
    tolkaEditTab2* positionPage() const { return position_; }
    tolkaEditTab3* sizePage() const { return size_; }
    tolkaEditTab4* rotationPage() const { return rotation_; }
    tolkaEditTab5* colorPage() const { return color_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    EditPage* page(int index) const;

    MessageTarget& view_;
    kvTabCtrl* tabs_;
    QStackedWidget* stack_;
    tolkaEditTab2* position_;
    tolkaEditTab3* size_;
    tolkaEditTab4* rotation_;
    tolkaEditTab5* color_;
};
