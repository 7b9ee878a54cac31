/*
 * Splash screen that shows the artwork, or a drawn fallback picture, and stays on top. A
 * single-shot timer, started when the window is shown, closes it after kShowMs. With
 * WA_DeleteOnClose, closing it also deletes it.
 */
#include "app/controls/SplashWindow.h"

#include <QFile>
#include <QIcon>
#include <QPainter>

namespace {

QPixmap splashPicture() {
    const QSize size(480, 300);
    const QString art = QStringLiteral(":/icons/splash.svg");
    // The artwork is rendered at 480x300, the same size as the fallback.
    if (QFile::exists(art)) return QIcon(art).pixmap(size);
    // Without the artwork the window still says what is starting.
    QPixmap plain(size);
    plain.fill(QColor(250, 250, 250));
    QPainter painter(&plain);
    QFont font = painter.font();
    font.setPixelSize(48);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(60, 60, 60));
    painter.drawText(plain.rect(), Qt::AlignCenter, QStringLiteral("Pexa"));
    return plain;
}

}  // namespace

CSplashWnd::CSplashWnd(QWidget* parent) : QSplashScreen(splashPicture(), Qt::WindowStaysOnTopHint) {
    // parent is not passed on, so the splash is always a top-level window.
    Q_UNUSED(parent);
    setObjectName(QStringLiteral("splash"));
    setAccessibleName(tr("Pexa is starting"));
    setAttribute(Qt::WA_DeleteOnClose);
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire up to 5 % early
    timer_.setInterval(kShowMs);
    connect(&timer_, &QTimer::timeout, this, &QWidget::close);
}

void CSplashWnd::showEvent(QShowEvent* event) {
    QSplashScreen::showEvent(event);
    raise();
    activateWindow();
    // The timer starts on show rather than at construction, so the full interval counts from when
    // the window appears.
    timer_.start();
}
