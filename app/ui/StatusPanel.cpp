/*
 * Builds the status panel's child widgets once in the constructor, each label through addLabel so
 * all share the teal text colour, a transparent background and an accessible description that
 * mirrors their text. The widgets are placed by hand in layoutLabels rather than by a Qt layout,
 * and layoutLabels runs at construction and again on every resize. showModeLabels and showEstimate
 * rewrite the value labels in place and keep their descriptions in step. paintEvent draws only the
 * background and the top rule behind the children.
 */
#include "app/ui/StatusPanel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QToolButton>

namespace {
constexpr std::uint16_t kKorean = 0x0412;
constexpr std::uint16_t kChinese = 0x0804;
}  // namespace

// Picks the font by comparing uiLanguage with the two language constants. Each family list is a
// fallback order, so Qt uses the first family that is installed. Only the kChinese branch sets a
// bold weight, and every branch ends at an 11-pixel size.
QFont StatusPanel::labelFont(std::uint16_t uiLanguage) {
    QFont font;
    if (uiLanguage == kKorean) {
        font.setFamilies({QStringLiteral("Noto Sans CJK KR"), QStringLiteral("Noto Sans KR")});
    } else if (uiLanguage == kChinese) {
        font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans SC")});
        font.setWeight(QFont::Bold);
    } else {
        font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    }
    font.setPixelSize(11);
    return font;
}

StatusPanel::StatusPanel(std::uint16_t uiLanguage, QWidget* parent) : QWidget(parent) {
    setObjectName("statusPanel");
    // The height is fixed to kHeight (64), so a resize changes only the width, and layoutLabels
    // only has to follow the right edge.
    setFixedHeight(kHeight);
    // The labels created below inherit this font from the panel through Qt's font propagation,
    // since none of them sets a font of its own.
    setFont(labelFont(uiLanguage));
    setAccessibleName(tr("Status panel"));

    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setAccessibleName(tr("Progress"));
    startLabel_ = addLabel(tr("0%"), tr("0%"));
    startLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    endLabel_ = addLabel(tr("100%"), tr("100%"));
    safeModeCaption_ = addLabel(tr("Safe Mode : "), tr("Safe Mode"));
    safeModeValue_ = addLabel(QString(), tr("Safe Mode value"));
    filamentCaption_ = addLabel(tr("Filament : "), tr("Filament"));
    filamentValue_ = addLabel(QString(), tr("Filament value"));
    timeCaption_ = addLabel(tr("Exp.Time :"), tr("Exp.Time"));
    // The number and the unit are translated as separate texts, so a translation can change either
    // one on its own.
    timeValue_ = addLabel(tr("0") + tr(" min"), tr("Exp.Time value"));
    weightCaption_ = addLabel(tr("Exp.Weight :"), tr("Exp.Weight"));
    weightValue_ = addLabel(tr("0 g"), tr("Exp.Weight value"));
    sizeCaption_ = addLabel(tr("Size :"), tr("Size"));
    sizeValue_ = addLabel(tr("0 mm"), tr("Size value"));
    auto* info = new QToolButton(this);
    info->setText(tr("Information"));
    info->setToolTip(tr("Information"));
    info->setAccessibleName(tr("Information"));
    info->setCursor(Qt::PointingHandCursor);
    info->setFocusPolicy(Qt::StrongFocus);
    infoButton_ = info;
    // layoutLabels dereferences every widget member, so it must run after all of them exist; any
    // new member has to be created above this call.
    layoutLabels();
}

QLabel* StatusPanel::addLabel(const QString& text, const QString& accessibleName) {
    auto* label = new QLabel(text, this);
    label->setAccessibleName(accessibleName);
    // The name says what the label is; screen readers read the value here.
    label->setAccessibleDescription(text);
    // Translucent, so the background painted in paintEvent shows through behind the text.
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(14, 114, 108));
    label->setPalette(palette);
    return label;
}

// Values are meant in the 0 to 100 range set on the bar in the constructor.
void StatusPanel::setProgress(int percent) { bar_->setValue(percent); }

int StatusPanel::progress() const { return bar_->value(); }

void StatusPanel::showModeLabels(const ModeLabels& labels) {
    // Hidden while the text changes, so no old text shows behind the new one.
    for (auto [label, text] : {std::pair{safeModeValue_, labels.safeMode}, std::pair{filamentValue_, labels.filament}}) {
        label->hide();
        label->setText(QCoreApplication::translate("Pexa", text));
        // The description is refreshed from the new text, so screen readers keep reading the
        // value, as addLabel set it up.
        label->setAccessibleDescription(label->text());
        label->show();
    }
}

void StatusPanel::showEstimate(const std::string& timeLabel, const std::string& weightLabel,
                               const std::string& sizeLabel) {
    // The pairs hold pointers to the caller's strings, so the initializer list does not copy them.
    for (auto [label, text] : {std::pair{timeValue_, &timeLabel}, std::pair{weightValue_, &weightLabel},
                               std::pair{sizeValue_, &sizeLabel}}) {
        label->hide();
        label->setText(QString::fromStdString(*text));
        label->setAccessibleDescription(label->text());
        label->show();
    }
}

void StatusPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLabels();
}

// Two rows: the mode labels and the progress row on top, the estimates
// below. The progress row keeps its place (x 490 to 670) on the standard
// width and moves with the right edge when the window grows.
void StatusPanel::layoutLabels() {
    const int row1 = 8, row2 = 36, h = 20;
    const int right = width();
    // Worked example: at width 700, 700 - 170 - 180 = 350, which is below 490, so the bar starts
    // at 490 and ends at 670. At width 1000 it starts at 650, which is 350 pixels from the right
    // edge.
    const int barLeft = std::max(490, right - 170 - 180);
    safeModeCaption_->setGeometry(16, row1, 90, h);
    safeModeValue_->setGeometry(106, row1, 60, h);
    filamentCaption_->setGeometry(180, row1, 80, h);
    filamentValue_->setGeometry(260, row1, 70, h);
    // The start label sits just left of the bar and the end label 6 pixels past its 180-pixel
    // width, so both move with barLeft.
    startLabel_->setGeometry(barLeft - 40, row1, 36, h);
    bar_->setGeometry(barLeft, row1 + 2, 180, h - 4);
    endLabel_->setGeometry(barLeft + 186, row1, 40, h);
    timeCaption_->setGeometry(16, row2, 90, h);
    timeValue_->setGeometry(106, row2, 80, h);
    weightCaption_->setGeometry(200, row2, 90, h);
    weightValue_->setGeometry(290, row2, 80, h);
    sizeCaption_->setGeometry(390, row2, 50, h);
    sizeValue_->setGeometry(440, row2, 200, h);
    // The information button is anchored 110 pixels from the right edge and follows the width,
    // while the estimate labels keep fixed x positions.
    infoButton_->setGeometry(right - 110, row2 - 4, 100, h + 6);
}

void StatusPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Paints only the background and a one-pixel grey line along the top; the child widgets draw
    // themselves over it.
    painter.fillRect(rect(), QColor(236, 240, 239));
    painter.setPen(QColor(193, 193, 193));
    painter.drawLine(0, 0, width(), 0);
}
