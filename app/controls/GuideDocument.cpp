/*
 * Loads the built-in HTML guide with a default font chosen by language and colours for headings,
 * tables and code. It also overrides resource loading so that SVG images in the HTML are
 * rasterised. The font and default style sheet are set before setHtml so that the parsed HTML
 * picks them up.
 */
#include "app/controls/GuideDocument.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QUrl>

namespace {

// Only "ko" and "zh_CN" have their own files; any other language, "en" included, reads the English
// guide.
QString sourcePath(const QString& language) {
    if (language == QLatin1String("ko") || language == QLatin1String("zh_CN"))
        return QStringLiteral(":/help/guide_%1.html").arg(language);
    return QStringLiteral(":/help/guide.html");
}

QFont guideFont(const QString& language) {
    // DejaVu comes with Debian's font configuration; the CJK fonts with
    // fonts-noto-cjk.
    QFont font(QStringLiteral("DejaVu Sans"));
    // setFamilies replaces the family list for these languages, and the SansSerif style hint
    // chooses a fallback if the named family is missing.
    if (language == QLatin1String("ko")) font.setFamilies({QStringLiteral("Noto Sans CJK KR")});
    else if (language == QLatin1String("zh_CN")) font.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10);
    return font;
}

}  // namespace

GuideDocument::GuideDocument(const QString& language, QObject* parent) : QTextDocument(parent) {
    setDefaultFont(guideFont(language));
    setDefaultStyleSheet(QStringLiteral(
        "h1 { color: #0E726C; } h2 { color: #0E726C; } h3 { color: #2E4A47; }"
        "th { background-color: #ECF0EF; } pre { background-color: #ECF0EF; }"));
    setHtml(sourceText(language));
}

QString GuideDocument::sourceText(const QString& language) {
    QFile file(sourcePath(language));
    // A missing resource gives an empty string, so setHtml leaves the document empty instead of
    // failing.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

QVariant GuideDocument::loadResource(int type, const QUrl& name) {
    // "qrc:/icons/x.svg" becomes ":/icons/x.svg", the form QSvgRenderer reads from resources;
    // other URLs are passed as their text.
    const QString path = name.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + name.path()
                                                                  : name.toString();
    if (type == QTextDocument::ImageResource && path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer renderer(path);
        if (renderer.isValid()) {
            // Four times the default size, so a 24x24 SVG becomes 96x96. It is filled transparent
            // first because a new QImage's pixels are undefined.
            QImage image(renderer.defaultSize() * 4, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            painter.end();
            return image;
        }
    }
    // Non-SVG images, SVGs that fail to parse and all other resource types go to the default
    // loader.
    return QTextDocument::loadResource(type, name);
}
