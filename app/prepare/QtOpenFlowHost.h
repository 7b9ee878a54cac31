// The open flow's window side in the Qt application: the 3D widget to
// repaint, the view to disable while loading, and the loading dialog.
#pragma once

#include "app/prepare/OpenModelFlow.h"

#include <functional>

class QWidget;
class pexaLoadingDialog;

class QtOpenFlowHost : public OpenFlowHost {
public:
    QtOpenFlowHost(QWidget& view, QWidget& stage, pexaLoadingDialog& loading);

    void repaintView() override;
    void setViewEnabled(bool enabled) override;
    void showLoading(const std::string& text) override;
    void hideLoading() override;
    void finishLoading() override;
    void updatePrintEstimate() override;

    // Set by the view once the print estimate is wired in.
    std::function<void()> onEstimate;

private:
    QWidget& view_;
    QWidget& stage_;
    pexaLoadingDialog& loading_;
};
