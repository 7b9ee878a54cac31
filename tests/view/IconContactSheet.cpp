// Draws every picture of res/icons onto one sheet for a visual check: each
// button icon in its normal, highlighted and greyed look at 48 px (and the
// normal look at 96 px), then the single-look pictures.
// Usage: icon_contact_sheet OUTPUT.png
#include "app/controls/ButtonIcons.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// The QApplication is created before the argument check. The icon names themselves come from
// buttonIconNames.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_contact_sheet OUTPUT.png\n");
        return 2;
    }
    const QStringList& names = buttonIconNames();
    constexpr int cell = 300, row = 110, columns = 4;
    // Rows round up: 10 names in 4 columns give 3 rows. The extra 520 px below them hold the
    // single-look pictures.
    const int iconRows = (names.size() + columns - 1) / columns;
    QImage sheet(cell * columns, iconRows * row + 520, QImage::Format_ARGB32);
    sheet.fill(QColor(250, 250, 250));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < names.size(); ++i) {
        // Each cell starts 8 px in from its corner. The three looks sit 56 px apart (48 px plus an
        // 8 px gap), and the 96 px normal look starts at 172.
        const int x = (i % columns) * cell + 8, y = (i / columns) * row + 8;
        const IconLook looks[] = {IconLook::Normal, IconLook::Active, IconLook::Disabled};
        for (int l = 0; l < 3; ++l)
            QSvgRenderer(iconResourcePath(names[i], looks[l])).render(&painter, QRectF(x + l * 56, y, 48, 48));
        QSvgRenderer(iconResourcePath(names[i])).render(&painter, QRectF(x + 172, y, 96, 96));
        painter.setPen(Qt::black);
        painter.drawText(x, y + 70, names[i]);
    }
    // The single-look pictures form one row, spaced 16 px apart.
    int y = iconRows * row + 10;
    const struct { const char* name; QSizeF size; } pictures[] = {
        {"pexa", {128, 128}}, {"knob", {128, 128}}, {"calibration", {240, 160}}, {"splash", {480, 300}}};
    int x = 8;
    for (const auto& p : pictures) {
        QSvgRenderer(QStringLiteral(":/icons/%1.svg").arg(p.name)).render(&painter, QRectF(QPointF(x, y), p.size));
        x += p.size.width() + 16;
    }
    // Moving down 320 px clears the 300 px splash, the tallest picture in the row above.
    y += 320;
    QSvgRenderer(QStringLiteral(":/icons/top-bar.svg")).render(&painter, QRectF(8, y, 800, 85));
    QSvgRenderer(QStringLiteral(":/icons/tools-bar.svg")).render(&painter, QRectF(8, y + 95, 400, 60));
    QSvgRenderer(QStringLiteral(":/icons/panel.svg")).render(&painter, QRectF(420, y + 95, 400, 90));
    painter.end();
    // The exit code is 0 only when the sheet was written; the printed line names the output file
    // either way.
    const bool ok = sheet.save(QString::fromLocal8Bit(argv[1]));
    std::printf("%s %s\n", ok ? "saved" : "FAILED", argv[1]);
    return ok ? 0 : 1;
}
