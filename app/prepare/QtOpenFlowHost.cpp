#include "app/prepare/QtOpenFlowHost.h"

#include "app/controls/LoadingDialog.h"

#include <QCoreApplication>
#include <QWidget>

QtOpenFlowHost::QtOpenFlowHost(QWidget& view, QWidget& stage, pexaLoadingDialog& loading)
    : view_(view), stage_(stage), loading_(loading) {}

void QtOpenFlowHost::repaintView() {
    stage_.update();
    // Loading runs on this thread: let the new picture reach the screen.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtOpenFlowHost::setViewEnabled(bool enabled) {
    view_.setEnabled(enabled);
}

void QtOpenFlowHost::showLoading(const std::string& text) {
    loading_.start(QString::fromStdString(text));
}

void QtOpenFlowHost::hideLoading() {
    loading_.hide();
}

void QtOpenFlowHost::finishLoading() {
    loading_.setPosition(100);
    loading_.hide();
}

void QtOpenFlowHost::updatePrintEstimate() {
    if (onEstimate) onEstimate();
}
