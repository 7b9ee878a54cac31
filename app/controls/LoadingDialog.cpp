#include "app/controls/LoadingDialog.h"

#include <QCoreApplication>
#include <algorithm>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

pexaLoadingDialog::pexaLoadingDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QCoreApplication::translate("Pexa", "Cancel"), this)) {
    setWindowTitle(QCoreApplication::translate("Pexa", "Notice"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setMinimumWidth(320);
    cancel_->setAccessibleName(QCoreApplication::translate("Pexa", "Cancel"));
    cancel_->hide();
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (cancelAction_) cancelAction_();
    });
    setModal(false);
}

void pexaLoadingDialog::setCancelAction(std::function<void()> action) {
    cancelAction_ = std::move(action);
    cancel_->setVisible(static_cast<bool>(cancelAction_));
}

bool pexaLoadingDialog::cancelOffered() const { return !cancel_->isHidden(); }

void pexaLoadingDialog::start(const QString& text) {
    setText(text);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    show();
    raise();
    // The caller works on this thread right after: paint the dialog now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void pexaLoadingDialog::setText(const QString& text) {
    label_->setText(text);
}

void pexaLoadingDialog::setRange(int minimum, int maximum) {
    if (maximum < minimum) maximum = minimum;
    bar_->setRange(minimum, maximum);
}

void pexaLoadingDialog::setPosition(int position) {
    // An empty range is a running marquee: only 100 ends it.
    const int end = bar_->maximum() > bar_->minimum() ? bar_->maximum() : 100;
    const int clamped = std::clamp(position, bar_->minimum(), bar_->maximum());
    if (clamped == bar_->value() && position < end) return;
    bar_->setValue(clamped);
    if (position >= end) {
        done(1);
        return;
    }
    // The work runs on this thread, so the bar is painted here; handing
    // the picture to the window system is limited to a few times a second.
    if (isVisible()) {
        bar_->repaint();
        if (!sinceFlush_.isValid() || sinceFlush_.elapsed() >= kFlushIntervalMs) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceFlush_.restart();
        }
    }
}

int pexaLoadingDialog::position() const {
    return bar_->value();
}

QString pexaLoadingDialog::text() const {
    return label_->text();
}
