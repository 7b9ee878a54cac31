/*
 * Builds the edit dialog: a tab bar driving a stack of four EditPage widgets, plus a restore
 * button that acts on whichever page is shown. Tab changes go through showPage, which keeps the
 * bar and the stack on the same index and resets the page it shows. Edits reach the view only as
 * messages through MessageTarget. Closing notifies the view and clears uiFlags.editDialogOpen.
 */
#include "app/geometry/EditDialog.h"

#include "app/controls/EditTabBar.h"
#include "app/geometry/EditPages.h"
#include "app/ui/WindowMessages.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

tolkaEditDialog::tolkaEditDialog(QWidget* parent, MessageTarget& view, UserPrompt& prompt)
    : QDialog(parent, Qt::Tool), view_(view) {
    setObjectName(QStringLiteral("editDialog"));
    setWindowTitle(tr("EDIT"));
    setAccessibleName(tr("EDIT"));
    // With WA_DeleteOnClose every close destroys the dialog and its pages, so pointers from the
    // page getters go stale once it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);

    tabs_ = new kvTabCtrl(this);
    stack_ = new QStackedWidget(this);
    // Each page takes the stack as parent and is added in this order, so indices 0 to 3 are
    // position, size, rotation and colour, which the tab indices and page() rely on.
    position_ = new tolkaEditTab2(view, prompt, stack_);
    size_ = new tolkaEditTab3(view, prompt, stack_);
    rotation_ = new tolkaEditTab4(view, prompt, stack_);
    color_ = new tolkaEditTab5(view, prompt, stack_);
    for (QWidget* p : {static_cast<QWidget*>(position_), static_cast<QWidget*>(size_),
                       static_cast<QWidget*>(rotation_), static_cast<QWidget*>(color_)})
        stack_->addWidget(p);

    auto* restore = new QPushButton(tr("default"), this);
    restore->setAccessibleName(tr("Restore the models"));
    restore->setAutoDefault(false);
    restore->setCursor(Qt::PointingHandCursor);
    connect(restore, &QPushButton::clicked, this, [this] {
        page(currentPage())->reset();
        view_.sendMessage(UM_EDIT_POSITION, 2, 0);  // restore, whatever the page
        update();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(stack_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(restore);
    layout->addLayout(bottom);

    connect(tabs_, &QTabBar::currentChanged, this, &tolkaEditDialog::showPage);
    showPage(0);
    setMinimumSize(382, 249);
    // Placed 10 pixels in from the parent's top-left corner, in screen coordinates.
    if (parent) move(parent->mapToGlobal(QPoint(10, 10)));
}

EditPage* tolkaEditDialog::page(int index) const {
    return static_cast<EditPage*>(stack_->widget(index));
}

int tolkaEditDialog::currentPage() const { return stack_->currentIndex(); }

void tolkaEditDialog::showPage(int index) {
    // An index outside the stack, such as -1, is ignored.
    if (index < 0 || index >= stack_->count()) return;
    if (tabs_->currentIndex() != index) tabs_->setCurrentIndex(index);  // comes back here once
    stack_->setCurrentIndex(index);
    page(index)->reset();
}

void tolkaEditDialog::keyPressEvent(QKeyEvent* event) {
    // Neither Enter nor Escape closes the dialog.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Accepting the key stops QDialog's own handling, which would close the dialog on Escape
        // or press a default button on Enter.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void tolkaEditDialog::closeEvent(QCloseEvent* event) {
    // The view asks about previews not applied, then the flag goes.
    view_.sendMessage(WM_CLOSE, 1, 0);
    uiFlags.editDialogOpen = 0;
    QDialog::closeEvent(event);
}
