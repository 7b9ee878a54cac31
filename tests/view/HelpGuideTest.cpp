/*
 * Checks the user guide for each language in kGuides. The built-in source must contain the given
 * phrases, and every picture it references must load through GuideDocument. The PDF beside the
 * program must start like a PDF, exceed 20000 bytes and name the language's font. A last test
 * empties PATH so that openHelpGuide falls back to a non-modal HelpGuideWindow, whose Close button
 * deletes it.
 */
#include "app/controls/GuideDocument.h"
#include "app/controls/HelpGuide.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <cstdlib>
#include <string>

namespace {

// Each field is read as UTF-8 or Latin-1 text, so the Korean and Chinese phrases must stay UTF-8
// in this source.
struct GuideCase {
    const char* language;
    const char* pdf;
    // The step users miss after joining the serial ports' group.
    const char* phrase;
    // Font the PDF must embed so the script shows real glyphs.
    const char* font;
};

const GuideCase kGuides[] = {
    {"en", "help.pdf", "log out and log in again", "DejaVuSans"},
    {"ko", "help_ko.pdf", "로그아웃했다가 다시 로그인", "NotoSansCJKkr"},
    {"zh_CN", "help_zh_CN.pdf", "注销并重新登录", "NotoSansCJKsc"},
};

class HelpGuideTest : public ::testing::TestWithParam<GuideCase> {};

TEST_P(HelpGuideTest, TheGuideIsBuiltIntoTheProgramWithItsPictures) {
    const GuideCase& guide = GetParam();
    const QString source = GuideDocument::sourceText(guide.language);
    ASSERT_FALSE(source.isEmpty()) << guide.language;
    EXPECT_TRUE(source.contains(QString::fromUtf8(guide.phrase))) << guide.language;
    EXPECT_TRUE(source.contains(QLatin1String("dialout")));
    EXPECT_TRUE(source.contains(QLatin1String("cura-engine")));

    // Every picture the guide shows exists in our artwork.
    GuideDocument document(guide.language);
    // Captures only double-quoted src attributes; an image written with single quotes would not be
    // matched or checked.
    const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
    int pictures = 0;
    for (const auto& match : image.globalMatch(source)) {
        const QString name = match.captured(1);
        const QImage picture =
            document.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        EXPECT_FALSE(picture.isNull()) << guide.language << ": " << name.toStdString();
        ++pictures;
    }
    // Without this check, a guide with no matched images would pass the loop above without
    // checking anything.
    EXPECT_GT(pictures, 0);
}

TEST_P(HelpGuideTest, ThePdfIsBuiltBesideTheProgramWithTheLanguagesFont) {
    const GuideCase& guide = GetParam();
    QFile pdf(QStringLiteral(PEXA_BINARY_DIR "/bin/res/") + QLatin1String(guide.pdf));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << pdf.fileName().toStdString();
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_GT(bytes.size(), 20000) << "a real guide, not an empty page";
    // The font name is searched as raw bytes, which finds it only where the PDF stores it
    // uncompressed, as in font names.
    EXPECT_TRUE(bytes.contains(guide.font)) << guide.pdf << " does not embed " << guide.font;
}

// Each generated test name is the language code itself, for example zh_CN.
INSTANTIATE_TEST_SUITE_P(Languages, HelpGuideTest, ::testing::ValuesIn(kGuides),
                         [](const auto& info) {
                             return std::string(info.param.language == std::string("zh_CN")
                                                    ? "zh_CN" : info.param.language);
                         });

// Returns the first visible top-level HelpGuideWindow, or null when none is open.
HelpGuideWindow* openGuideWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<HelpGuideWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}

TEST(HelpGuideWindowTest, WithoutAPdfViewerTheGuideOpensInAWindowThatCloses) {
    // No program on the search path: no desktop opener, so no viewer.
    QTemporaryDir empty;
    // The old PATH is kept, or an empty string if none is set, so it can be put back right after
    // openHelpGuide returns.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", empty.path().toLocal8Bit().constData(), 1);
    openHelpGuide(nullptr);
    ::setenv("PATH", oldPath.c_str(), 1);

    // A QPointer turns null once the window is deleted, which the last check relies on.
    QPointer<HelpGuideWindow> window = openGuideWindow();
    ASSERT_TRUE(window) << "the fallback window did not open";
    EXPECT_FALSE(window->isModal()) << "a modal window would block the program";
    EXPECT_EQ(window->accessibleName(), "User guide");
    EXPECT_EQ(window->browser()->accessibleName(), "User guide text");
    const QString text = window->browser()->toPlainText();
    for (const char* part : {"Getting started", "Opening and arranging models", "The edit dialog",
                             "Print settings", "Pausing and resuming", "Loading and unloading filament",
                             "Calibration", "Test print", "Troubleshooting", "dialout", "No printer found",
                             "The slicer is missing"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part;

    QPushButton* close = nullptr;
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->accessibleName() == "Close") close = button;
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    QApplication::processEvents();
    // Deletions queued with deleteLater are not run by processEvents alone, so deferred-delete
    // events are sent explicitly before checking that the window is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the window is deleted when closed";
}

}  // namespace
