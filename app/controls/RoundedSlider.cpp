/*
 * A proxy style installed on each CMacSliderCtrl paints the slider itself. It first delegates the
 * tick marks to the base style, with only that sub-control set. It then draws the channel and
 * thumb as rounded rectangles in palette colours, inside the base style's groove and handle
 * rectangles. Any other complex control, or an option that is not a slider option, goes straight
 * to the base style.
 */
#include "app/controls/RoundedSlider.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionSlider>

namespace {

// Draws the channel and the thumb itself and leaves the ticks to the
// style underneath.
class RoundedSliderStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_Slider || !slider) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        if (slider->tickPosition != QSlider::NoTicks) {
            // The copy is reduced to tick marks, so the base style paints no groove or handle
            // under ours.
            QStyleOptionSlider ticks = *slider;
            ticks.subControls = SC_SliderTickmarks;
            QProxyStyle::drawComplexControl(control, &ticks, painter, widget);
        }
        const bool horizontal = slider->orientation == Qt::Horizontal;
        const QRect groove = subControlRect(control, slider, SC_SliderGroove, widget);
        const QRect handle = subControlRect(control, slider, SC_SliderHandle, widget);
        // The channel is a third of the groove's cross size, at least 4 pixels; a 21-pixel-high
        // groove gives 7.
        const int thickness = std::max(4, (horizontal ? groove.height() : groove.width()) / 3);
        QRectF channel = horizontal ? QRectF(groove.left(), groove.center().y() - thickness / 2.0, groove.width(), thickness)
                                    : QRectF(groove.center().x() - thickness / 2.0, groove.top(), thickness, groove.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(slider->palette.color(QPalette::Mid));
        // A corner radius of half the thickness makes the channel's ends fully round.
        painter->drawRoundedRect(channel, thickness / 2.0, thickness / 2.0);
        // The thumb's shape follows its rectangle: a pill along the channel's cross direction.
        const QRectF thumb = QRectF(handle).adjusted(1, 1, -1, -1);
        // Half the thumb's shorter side rounds that side completely, so a narrow handle becomes a
        // pill.
        const double radius = std::min(thumb.width(), thumb.height()) / 2.0;
        const bool enabled = slider->state & State_Enabled;
        painter->setBrush(enabled ? slider->palette.color(QPalette::Highlight) : slider->palette.color(QPalette::Mid));
        painter->setPen(QPen(slider->palette.color(QPalette::Dark), 1));
        painter->drawRoundedRect(thumb, radius, radius);
        if (slider->state & State_HasFocus) {
            painter->setPen(QPen(slider->palette.color(QPalette::HighlightedText), 1, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            // The focus ring sits 2 pixels inside the thumb, with its radius reduced to match.
            painter->drawRoundedRect(thumb.adjusted(2, 2, -2, -2), radius - 2, radius - 2);
        }
        painter->restore();
    }
};

}  // namespace

CMacSliderCtrl::CMacSliderCtrl(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {
    // Each slider gets its own style, parented to the slider so it is deleted with it; setStyle
    // takes no ownership.
    auto* style = new RoundedSliderStyle;
    style->setParent(this);
    setStyle(style);
}
