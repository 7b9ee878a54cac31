/*
 * Builds a modeless dialog of labelled, selectable values taken from the app, the caller's
 * print-time text and built-in constants. OK, Escape and the title bar's close all end in finish,
 * which runs once. It hides the dialog, tells the view through UM_INFO_CLOSED and schedules the
 * dialog's own deletion.
 */
#include "app/ui/InfoDialog.h"

#include "app/printer/CtolkaApp.h"
#include "app/ui/ViewController.h"
#include "app/ui/WindowMessages.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

pexaInfo::pexaInfo(CtolkaApp& app, MessageTarget& view, const std::string& printTimeText, QWidget* parent)
    : QDialog(parent), view_(view) {
    setObjectName("pexaInfo");
    // Modeless, so the main view keeps taking input while the dialog is shown.
    setModal(false);
    setWindowTitle(tr("Pexa") + " " + tr("Info"));
    setAccessibleName(windowTitle());

    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(tr("Pexa"), this);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    name->setFont(big);
    name->setAccessibleName(tr("Program name"));
    layout->addWidget(name);

    auto* form = new QFormLayout;
    // Each value gets its caption as accessible name and its own text as description, and it can
    // be selected with the mouse for copying.
    const auto addValue = [&](const QString& caption, const QString& value, const char* objectName) {
        auto* shown = new QLabel(value, this);
        shown->setObjectName(objectName);
        shown->setAccessibleName(caption);
        shown->setAccessibleDescription(value);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, shown);
    };
    addValue(tr("Software version"), QString::fromLatin1(kSoftwareVersion), "softwareVersion");
    addValue(tr("Firmware version"), QString::fromStdString(infoFirmwareText(app)), "firmwareVersion");
    addValue(tr("Time : "), QString::fromStdString(printTimeText), "printTime");
    layout->addLayout(form);

    auto* legal = new QLabel(tr("Copyright (C) Pexa. All rights reserved."), this);
    legal->setAccessibleName(tr("Legal notice"));
    layout->addWidget(legal);
    // The homepage text fills both the link target and the shown text; a click opens it in the
    // system browser.
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromLatin1(kMakerHomepage)), this);
    link->setOpenExternalLinks(true);
    link->setAccessibleName(tr("Homepage"));
    layout->addWidget(link);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setAccessibleName(tr("OK"));
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &pexaInfo::finish);
}

void pexaInfo::finish() {
    // The guard means a second route, such as a close event after OK, sends no second message and
    // schedules no second deletion.
    if (closed_) return;
    closed_ = true;
    hide();
    view_.sendMessage(UM_INFO_CLOSED, 1);
    deleteLater();
}

void pexaInfo::reject() { finish(); }

void pexaInfo::closeEvent(QCloseEvent* event) {
    // Ignored so QDialog does not close the dialog by its own path; finish hides it and deletes it
    // instead.
    event->ignore();
    finish();
}
