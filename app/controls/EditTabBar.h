// The edit dialog's tab strip: four tabs "Position", "Size", "Rotation"
// and "Color", labels centred on one line, the selected tab in its own font
// and colours, and never taking the keyboard focus from the fields.
#pragma once

#include <QTabBar>

class kvTabCtrl : public QTabBar {
    Q_OBJECT
public:
    explicit kvTabCtrl(QWidget* parent = nullptr);
    // Sets the labels in the user-interface language.
    void retranslate();
};
