// A slider drawn in a rounded style: rounded channel and thumb in the
// palette's colours; the tick marks stay the platform style's own.
#pragma once

#include <QSlider>

class CMacSliderCtrl : public QSlider {
    Q_OBJECT
public:
    explicit CMacSliderCtrl(Qt::Orientation orientation, QWidget* parent = nullptr);
};
