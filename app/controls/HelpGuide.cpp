/*
 * Picks the guide language from the app's interface-language code, then tries the matching PDF in
 * the desktop viewer and falls back to a window inside the program. openHelpGuide calls
 * helpGuideLanguage, helpGuidePdfPath and pdfViewerAssociated in that order. It builds a
 * HelpGuideWindow only when the PDF is missing, no viewer is associated or the open call fails.
 */
#include "app/controls/HelpGuide.h"

#include "app/controls/GuideDocument.h"
#include "app/geometry/StlFile.h"
#include "app/printer/CtolkaApp.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Opening a file with no associated program still "succeeds" on many
// desktops (the opener starts and then fails on its own), so the
// association is looked up first, as the desktop's opener would.
bool pdfViewerAssociated() {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
    // Allows xdg-mime three seconds. A hang is killed and counted as no viewer, with a short wait
    // to reap the process. A failed start also ends here.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    // Needs a normal exit, code 0 and a non-empty answer naming the default application.
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

QString helpGuideLanguage() {
    const CtolkaApp* app = CtolkaApp::instance();
    // Without an app instance the fallback code leads to English below.
    const std::uint16_t language = app ? app->uiLanguage : 0x0409;
    if (language == 0x0412) return QStringLiteral("ko");
    if (language == 0x0804) return QStringLiteral("zh_CN");
    return QStringLiteral("en");
}

QString helpGuidePdfPath(const QString& language) {
    const QString res = QString::fromStdString((executableFolder() / "res").string());
    if (language == QLatin1String("ko") || language == QLatin1String("zh_CN")) {
        // For "ko" the candidate is res/help_ko.pdf beside the executable. When it is absent, the
        // English path is returned, whether or not that file exists.
        const QString own = QStringLiteral("%1/help_%2.pdf").arg(res, language);
        if (QFileInfo::exists(own)) return own;
    }
    return res + QStringLiteral("/help.pdf");
}

void openHelpGuide(QWidget* parent) {
    const QString language = helpGuideLanguage();
    const QString pdf = helpGuidePdfPath(language);
    // The checks short-circuit, so xdg-mime runs only when the PDF exists.
    if (QFileInfo::exists(pdf) && pdfViewerAssociated() &&
        QDesktopServices::openUrl(QUrl::fromLocalFile(pdf)))
        return;
    // Not modal; WA_DeleteOnClose frees it when closed, so each Help click that reaches here opens
    // a new window.
    auto* window = new HelpGuideWindow(language, parent);
    window->show();
    window->raise();
}

HelpGuideWindow::HelpGuideWindow(const QString& language, QWidget* parent)
    : QDialog(parent), browser_(new QTextBrowser(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Pexa Help"));
    setAccessibleName(tr("User guide"));
    browser_->setAccessibleName(tr("User guide text"));
    browser_->setOpenExternalLinks(true);
    // The document is parented to the browser and is deleted with it.
    browser_->setDocument(new GuideDocument(language, browser_));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(tr("Close"), QDialogButtonBox::RejectRole);
    close->setAccessibleName(tr("Close"));
    // Close has RejectRole, so the box's rejected signal ends the dialog through reject, as Escape
    // does.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(760, 820);
}
