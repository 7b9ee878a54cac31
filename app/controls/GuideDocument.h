// The user guide as a rich-text document: the HTML source with the button
// pictures it shows drawn from our SVG artwork. The same document is printed
// to the guide's PDF at build time and shown in the program's help window.
#pragma once

#include <QString>
#include <QTextDocument>

class GuideDocument : public QTextDocument {
public:
    // language: "en", "ko" or "zh_CN"; the default font follows it, so the
    // Korean and Chinese guides get real glyphs.
    explicit GuideDocument(const QString& language, QObject* parent = nullptr);

    // The HTML source built into the program for the language (":/help/..."),
    // the English one for an unknown language; empty when missing.
    static QString sourceText(const QString& language);

protected:
    // SVG pictures at four times their own size, so they stay sharp in the
    // PDF and on high-density screens.
    QVariant loadResource(int type, const QUrl& name) override;
};
