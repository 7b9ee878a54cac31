#include "app/prepare/QtOpenFlowHost.h"

#include "app/controls/LoadingDialog.h"

#include <QWidget>

QtOpenFlowHost::QtOpenFlowHost(QWidget& view, QWidget& stage, pexaLoadingDialog& loading)
    : view_(view), stage_(stage), loading_(loading) {}

void QtOpenFlowHost::repaintView() {
    // Scheduled, not forced: the loading dialog's own updates let it reach
    // the screen, and a large scene is not drawn several times per open.
    stage_.update();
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
