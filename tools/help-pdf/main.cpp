// Prints the user guide to PDF at build time:
//   help-pdf LANGUAGE OUTPUT.pdf
// LANGUAGE is en, ko or zh_CN; the guide's source and pictures are the ones
// built into the program, so the PDF and the help window show the same guide.
#include "app/controls/GuideDocument.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <cstdio>

int main(int argc, char** argv) {
    // Runs during the build, where there may be no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: help-pdf LANGUAGE OUTPUT.pdf\n");
        return 2;
    }
    const QString language = QString::fromLocal8Bit(argv[1]);
    GuideDocument guide(language);
    if (guide.isEmpty()) {
        std::fprintf(stderr, "help-pdf: no guide for the language \"%s\"\n", argv[1]);
        return 1;
    }
    QPdfWriter writer(QString::fromLocal8Bit(argv[2]));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    writer.setTitle(guide.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator(QStringLiteral("Pexa"));
    guide.print(&writer);
    return 0;
}
