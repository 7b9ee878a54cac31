/*
 * Tab strip with four fixed tabs that start out empty. retranslate fills their labels, so it can
 * run again whenever the language changes; the constructor calls it once after adding the tabs.
 */
#include "app/controls/EditTabBar.h"

kvTabCtrl::kvTabCtrl(QWidget* parent) : QTabBar(parent) {
    setObjectName(QStringLiteral("editTabs"));
    setFocusPolicy(Qt::NoFocus);
    setExpanding(true);
    setDrawBase(true);
    setElideMode(Qt::ElideNone);
    for (int i = 0; i < 4; ++i) addTab(QString());
    retranslate();
    // Selected page: bold dark text on white; the others regular grey text.
    setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 0.3em 0.8em; color: #606060; background: #e4e4e4;"
        " border: 1px solid #c0c0c0; border-bottom: none; }"
        "QTabBar::tab:selected { color: #1a1a1a; background: #ffffff; font-weight: bold; }"));
}

void kvTabCtrl::retranslate() {
    const QString labels[] = {tr("Position"), tr("Size"), tr("Rotation"), tr("Color")};
    // Relies on the constructor's four tabs; the labels follow tab order.
    for (int i = 0; i < 4; ++i) setTabText(i, labels[i]);
    setAccessibleName(tr("Edit pages"));
}
