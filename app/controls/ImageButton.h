// A button drawn from our SVG artwork: the normal, highlighted (hover) and
// disabled looks of one icon name under :/icons. Hand cursor, tooltip and
// accessible name come from the owner; the keyboard reaches it with Tab.
#pragma once

#include <QToolButton>

class ImageButton : public QToolButton {
    Q_OBJECT
public:
    // text: the English name (translated by the owner), also shown under the
    // icon when withText is set or while the artwork is missing.
    ImageButton(const QString& iconName, const QString& text, QWidget* parent = nullptr,
                bool withText = false);

    // Switches to another icon (the pause button's resume look).
    void setLook(const QString& iconName);
    const QString& look() const { return iconName_; }

private:
    QString iconName_;
    bool withText_;
};
