// The round rotation dial: a QDial whose angle starts at the top and runs
// clockwise, that follows the mouse from its centre, steps with Page
// Up/Down and Left/Right with wrap-around, and reports every change with
// the request codes of DialMath.h. Painted with the knob artwork.
#pragma once

#include "app/controls/DialMath.h"

#include <QDial>
#include <QPixmap>

class CRoundSliderCtrl : public QDial {
    Q_OBJECT
public:
    explicit CRoundSliderCtrl(QWidget* parent = nullptr);

    void setZeroAngle(int degrees) { zeroAngle_ = degrees; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    const DialGeometry& geometry() const { return dial_; }

signals:
    // request is a DialRequest; position the value after it.
    void scrolled(int request, int position);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void updateGeometry();
    bool moveTo(const QPoint& point);

    DialGeometry dial_;
    int zeroAngle_ = 0;
    bool inverted_ = false;
    bool dragging_ = false;
    bool changedDuringDrag_ = false;
    QPixmap knob_;
};
