// The Help button: the user guide for the interface language in the
// desktop's PDF viewer, or in a window of the program where no viewer is
// associated with PDF files.
#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

// The guide's language for the session's interface language: "en", "ko" or
// "zh_CN".
QString helpGuideLanguage();

// "help.pdf", "help_ko.pdf" or "help_zh_CN.pdf" in res/ beside the program;
// the English guide when the language's one is missing.
QString helpGuidePdfPath(const QString& language);

void openHelpGuide(QWidget* parent);

// The guide in a window of the program: shown without blocking, deleted when
// closed.
class HelpGuideWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpGuideWindow(const QString& language, QWidget* parent = nullptr);

    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};
