// The program's own button artwork, built into the resources under :/icons.
// Every button icon comes in three looks: normal, highlighted (hover or
// pressed) and greyed (disabled); the pictures without variants (application
// icon, dial knob, splash, calibration picture, backgrounds) are loaded by
// their path directly, for example ":/icons/knob.svg".
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

enum class IconLook { Normal, Active, Disabled };

// ":/icons/open.svg", ":/icons/open-active.svg", ":/icons/open-disabled.svg".
QString iconResourcePath(const QString& name, IconLook look = IconLook::Normal);

// The three looks as one QIcon: Normal, Active and Selected (highlighted),
// Disabled (greyed).
QIcon buttonIcon(const QString& name);

// Names of every button icon: the main buttons, the edit group, pause and
// resume, the tools, the view-preset toggle and the seven view presets.
const QStringList& buttonIconNames();

// The seven camera presets in preset order ("view-0" ... "view-6").
QString viewPresetIconName(int preset);
