/*
 * Builds the resource paths for the three looks of each button icon and bundles them into one
 * QIcon. buttonIcon asks iconResourcePath for every mode, so the file naming lives in a single
 * switch. buttonIconNames builds its function-local static list once, on the first call.
 * viewPresetIconName forms names the same way as the list's "view-0" to "view-6".
 */
#include "app/controls/ButtonIcons.h"

QString iconResourcePath(const QString& name, IconLook look) {
    switch (look) {
    case IconLook::Active: return QStringLiteral(":/icons/%1-active.svg").arg(name);
    case IconLook::Disabled: return QStringLiteral(":/icons/%1-disabled.svg").arg(name);
    // Normal leaves the switch and takes the plain path below it.
    case IconLook::Normal: break;
    }
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

QIcon buttonIcon(const QString& name) {
    QIcon icon;
    icon.addFile(iconResourcePath(name, IconLook::Normal), {}, QIcon::Normal);
    icon.addFile(iconResourcePath(name, IconLook::Active), {}, QIcon::Active);
    // Selected reuses the highlighted picture, so a selected button looks like a hovered one.
    icon.addFile(iconResourcePath(name, IconLook::Active), {}, QIcon::Selected);
    icon.addFile(iconResourcePath(name, IconLook::Disabled), {}, QIcon::Disabled);
    return icon;
}

const QStringList& buttonIconNames() {
    static const QStringList names = {
        QStringLiteral("open"), QStringLiteral("save"), QStringLiteral("edit"),
        QStringLiteral("smart"), QStringLiteral("print"),
        QStringLiteral("undo"), QStringLiteral("redo"), QStringLiteral("delete"),
        QStringLiteral("pause"), QStringLiteral("resume"),
        QStringLiteral("help"), QStringLiteral("settings"),
        QStringLiteral("load-filament"), QStringLiteral("unload-filament"),
        QStringLiteral("test-print"),
        QStringLiteral("view-presets"), QStringLiteral("view-presets-open"),
        QStringLiteral("view-0"), QStringLiteral("view-1"), QStringLiteral("view-2"),
        QStringLiteral("view-3"), QStringLiteral("view-4"), QStringLiteral("view-5"),
        QStringLiteral("view-6"),
    };
    return names;
}

QString viewPresetIconName(int preset) {
    // The number is formatted as it comes: preset 3 gives "view-3".
    return QStringLiteral("view-%1").arg(preset);
}
