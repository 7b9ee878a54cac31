/*
 * A QDial subclass that replaces QDial's own input and painting. Geometry comes from DialMath and
 * is recomputed on every resize. Presses and drags map points to values through moveTo, keys go
 * through dialKeyStep, and each change is reported by the scrolled signal with a DialRequest code.
 * The two drag flags link press, move and release, so one THUMB_POSITION is sent only when the
 * drag changed the value. Painting draws the cached knob pixmap, or a plain circle without it,
 * then a marker dot.
 */
#include "app/controls/RoundDial.h"

#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>
#include <numbers>

namespace {

// Keys not mapped here give nullopt. keyPressEvent swallows them, and keyReleaseEvent sends no
// END_SCROLL for them.
std::optional<DialKey> dialKey(int key) {
    switch (key) {
    case Qt::Key_PageUp: return DialKey::PageUp;
    case Qt::Key_PageDown: return DialKey::PageDown;
    case Qt::Key_Left: return DialKey::Left;
    case Qt::Key_Right: return DialKey::Right;
    default: return std::nullopt;
    }
}

}  // namespace

CRoundSliderCtrl::CRoundSliderCtrl(QWidget* parent) : QDial(parent) {
    // 0..359 with wrapping gives one value per degree.
    setRange(0, 359);
    setSingleStep(1);
    setPageStep(10);
    setWrapping(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(48, 48);
    // Computes the geometry once here; later sizes arrive through resizeEvent.
    updateGeometry();
}

void CRoundSliderCtrl::updateGeometry() {
    dial_ = dialGeometry(width(), height());
    // Round on screen: clicks outside the circle belong to what lies below.
    setMask(QRegion(0, 0, dial_.diameter, dial_.diameter, QRegion::Ellipse));
    const int side = 2 * dial_.radius;
    const QString art = QStringLiteral(":/icons/knob.svg");
    // Rasterised at the device pixel ratio. It stays null when the side is 0 or the artwork is
    // missing, which paintEvent checks.
    knob_ = side > 0 && QFile::exists(art) ? QIcon(art).pixmap(QSize(side, side), devicePixelRatioF()) : QPixmap();
}

void CRoundSliderCtrl::resizeEvent(QResizeEvent* event) {
    QDial::resizeEvent(event);
    updateGeometry();
}

bool CRoundSliderCtrl::moveTo(const QPoint& point) {
    const int position = dialPositionAt(dial_, point.x(), point.y(), minimum(), maximum(), inverted_, zeroAngle_);
    // Returns false without emitting when the point maps to the current value, so moves within one
    // step send nothing.
    if (position == value()) return false;
    setValue(position);
    emit scrolled(DIAL_THUMB_TRACK, position);
    return true;
}

void CRoundSliderCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    dragging_ = true;
    // The press itself may already change the value, and that counts toward the drag's final
    // report.
    changedDuringDrag_ = moveTo(event->position().toPoint());
    update();
}

void CRoundSliderCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    if (moveTo(event->position().toPoint())) changedDuringDrag_ = true;
    update();
}

void CRoundSliderCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) return;
    dragging_ = false;
    if (moveTo(event->position().toPoint())) changedDuringDrag_ = true;
    // A drag from 10 to 40 sends a THUMB_TRACK for each change, then one THUMB_POSITION with 40. A
    // click on the current value sends none.
    if (changedDuringDrag_) emit scrolled(DIAL_THUMB_POSITION, value());
    changedDuringDrag_ = false;
    update();
}

void CRoundSliderCtrl::keyPressEvent(QKeyEvent* event) {
    const auto key = dialKey(event->key());
    if (!key) {
        // Home, End, Up and Down leave the dial as it is.
        event->accept();
        return;
    }
    // dialKey yields only the four keys dialKeyStep handles, so step always holds a value here.
    const auto step = dialKeyStep(*key, value(), minimum(), maximum(), singleStep(), pageStep());
    setValue(step->position);
    emit scrolled(step->request, step->position);
    update();
}

void CRoundSliderCtrl::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat releases are skipped, so holding a key sends one END_SCROLL at the real release.
    if (dialKey(event->key()) && !event->isAutoRepeat()) emit scrolled(DIAL_END_SCROLL, value());
    event->accept();
}

void CRoundSliderCtrl::wheelEvent(QWheelEvent* event) {
    // The dial turns only by drag and keys, so the page can scroll over it.
    event->ignore();
}

void CRoundSliderCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(dial_.centreX, dial_.centreY);
    const double r = dial_.radius;
    const QRectF circle(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    if (!knob_.isNull()) {
        painter.drawPixmap(circle, knob_, QRectF(knob_.rect()));
    } else {
        painter.setPen(QPen(palette().color(QPalette::Mid), 1.5));
        painter.setBrush(palette().color(QPalette::Button));
        painter.drawEllipse(circle);
    }
    // The marker: a dot on the circle at the current angle, 0 at the top.
    const int span = maximum() + 1 - minimum();
    // Reverses dialPositionAt: on 0..359 the value 90 draws at 90 degrees, right of the centre.
    // zeroAngle_ is added back where the mapping subtracted it.
    const double degrees = span > 0 ? (value() - minimum()) * 360.0 / span + zeroAngle_ : 0.0;
    const double radians = degrees * std::numbers::pi / 180.0;
    const double sense = inverted_ ? -1.0 : 1.0;
    // Inside the knob's rim, so the marker reads as part of the knob.
    const double reach = r * 0.72;
    const QPointF marker(centre.x() + sense * std::sin(radians) * reach, centre.y() - std::cos(radians) * reach);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hasFocus() ? palette().color(QPalette::Highlight) : QColor(40, 40, 40));
    // The dot's radius is an eighth of the knob radius, but never below 3 pixels.
    const double dot = std::max(3.0, r / 8);
    painter.drawEllipse(marker, dot, dot);
}
