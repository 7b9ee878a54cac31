// The status panel under the 3D view: the print's progress bar between
// "0%" and "100%", the safe-mode and filament labels, and the estimated
// time, weight and size. Its texts are drawn in the panel colour with the
// interface language's font.
#pragma once

#include "app/prepare/PrintEstimate.h"
#include "app/ui/PanelRules.h"

#include <QWidget>

#include <cstdint>

class QAbstractButton;
class QLabel;
class QProgressBar;

class StatusPanel : public QWidget, public PrintEstimateDisplay {
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    explicit StatusPanel(std::uint16_t uiLanguage, QWidget* parent = nullptr);

    // Opens the information dialog (versions and the last print's time).
    QAbstractButton* infoButton() const { return infoButton_; }

    void setProgress(int percent);
    int progress() const;
    void showModeLabels(const ModeLabels& labels);
    void showEstimate(const std::string& timeLabel, const std::string& weightLabel,
                      const std::string& sizeLabel) override;

    // The label font of a language: Noto Sans CJK KR for Korean, SC for
    // Simplified Chinese (bold), the system sans for the rest; 11 pixels.
    static QFont labelFont(std::uint16_t uiLanguage);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* addLabel(const QString& text, const QString& accessibleName);
    void layoutLabels();

    QProgressBar* bar_;
    QAbstractButton* infoButton_;
    QLabel* startLabel_;
    QLabel* endLabel_;
    QLabel* safeModeCaption_;
    QLabel* safeModeValue_;
    QLabel* filamentCaption_;
    QLabel* filamentValue_;
    QLabel* timeCaption_;
    QLabel* timeValue_;
    QLabel* weightCaption_;
    QLabel* weightValue_;
    QLabel* sizeCaption_;
    QLabel* sizeValue_;
};
