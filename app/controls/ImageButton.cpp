/*
 * Tool button whose icon is built from :/icons/<name>.svg and its optional -active and -disabled
 * variants. setLook rebuilds the icon and picks the button style from two things: whether the
 * plain artwork was found, and withText.
 */
#include "app/controls/ImageButton.h"

#include <QFile>
#include <QIcon>

namespace {

QIcon iconFor(const QString& name) {
    QIcon icon;
    const QString base = QStringLiteral(":/icons/") + name;
    // Without the plain SVG the icon stays null, and setLook then switches the button to text
    // only.
    if (!QFile::exists(base + ".svg")) return icon;
    icon.addFile(base + ".svg", {}, QIcon::Normal);
    // A missing highlighted variant falls back to the plain picture; a missing disabled one is
    // left for Qt to derive.
    icon.addFile(QFile::exists(base + "-active.svg") ? base + "-active.svg" : base + ".svg", {}, QIcon::Active);
    if (QFile::exists(base + "-disabled.svg")) icon.addFile(base + "-disabled.svg", {}, QIcon::Disabled);
    return icon;
}

}  // namespace

ImageButton::ImageButton(const QString& iconName, const QString& text, QWidget* parent, bool withText)
    : QToolButton(parent), withText_(withText) {
    setText(text);
    setToolTip(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAutoRaise(true);
    setLook(iconName);
}

void ImageButton::setLook(const QString& iconName) {
    iconName_ = iconName;
    const QIcon icon = iconFor(iconName);
    setIcon(icon);
    // Until the artwork is there the button still says what it does.
    if (icon.isNull()) setToolButtonStyle(Qt::ToolButtonTextOnly);
    else setToolButtonStyle(withText_ ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}
