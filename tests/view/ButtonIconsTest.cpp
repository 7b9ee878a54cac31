/*
 * Renders each button icon's SVG resources onto 48-pixel images and checks three things: every
 * look exists and covers more than half the square, the highlighted and greyed looks differ from
 * the normal one, and the greyed look holds no coloured pixel. The QIcon from buttonIcon must then
 * draw the normal and disabled looks pixel for pixel like the direct render. The parameterised
 * test runs once for each name in buttonIconNames. Two further tests check that the seven view
 * presets draw seven different pictures, and that the single-look pictures keep their proportions
 * and fill their area.
 */
#include "app/controls/ButtonIcons.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Draws the SVG scaled to size onto a transparent, premultiplied image. A missing or invalid file
// gives a null QImage, which the tests catch with isNull; the fixed format lets the result be
// compared with QIcon pixmaps converted to the same format.
QImage render(const QString& path, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    // Returns before any painting, so the caller gets a null image rather than a blank transparent
    // one.
    if (!renderer.isValid()) return {};
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// Counts pixels with any alpha at all. At 48 by 48, the tests require more than 1152 of the 2304
// pixels.
int opaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) ++count;
    return count;
}

// Pixels that are not a shade of grey: the greyed look must have none.
int colouredPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // A gap of up to 2 between channels still counts as grey, so antialiasing rounding
            // passes: (120, 121, 123) is grey, while (120, 124, 120) is coloured.
            if (qAlpha(p) > 0 && (std::abs(qRed(p) - qGreen(p)) > 2 || std::abs(qGreen(p) - qBlue(p)) > 2))
                ++count;
        }
    return count;
}

class ButtonIconTest : public ::testing::TestWithParam<QString> {};

TEST_P(ButtonIconTest, EveryLookLoadsFromTheResourcesAndDraws) {
    const QString name = GetParam();
    const QImage normal = render(iconResourcePath(name, IconLook::Normal), {48, 48});
    const QImage active = render(iconResourcePath(name, IconLook::Active), {48, 48});
    const QImage disabled = render(iconResourcePath(name, IconLook::Disabled), {48, 48});
    for (const QImage* look : {&normal, &active, &disabled}) {
        ASSERT_FALSE(look->isNull()) << name.toStdString() << ": missing or not valid SVG";
        // 48 * 48 / 2 is 1152, so each look must cover more than half of the square.
        EXPECT_GT(opaquePixels(*look), 48 * 48 / 2) << name.toStdString();
    }
    EXPECT_NE(normal, active) << name.toStdString() << ": the highlighted look must differ";
    EXPECT_NE(normal, disabled) << name.toStdString();
    EXPECT_GT(colouredPixels(normal), 0) << name.toStdString();
    EXPECT_EQ(colouredPixels(disabled), 0) << name.toStdString() << ": the greyed look has colour";

    // Through QIcon, as the buttons take it (needs the SVG image plugin).
    const QIcon icon = buttonIcon(name);
    // The pixmap is converted to the format render uses, so both sides of the comparison are the
    // same kind of image and are compared pixel for pixel.
    EXPECT_EQ(icon.pixmap(48, 48, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              normal);
    EXPECT_EQ(icon.pixmap(48, 48, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              disabled);
}

// Test names may hold only letters, digits and underscores, so each hyphen in an icon name becomes
// an underscore: a name such as a-b becomes a_b.
INSTANTIATE_TEST_SUITE_P(All, ButtonIconTest, ::testing::ValuesIn(buttonIconNames()),
                         [](const auto& info) {
                             std::string name = info.param.toStdString();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(ButtonIconsTest, TheSevenViewPresetsHaveSevenDifferentPictures) {
    std::vector<QImage> seen;
    // Presets 0 to 6 are each compared with every earlier picture, which makes 21 pairs. Any two
    // equal pictures fail, and the message names the later preset.
    for (int preset = 0; preset < 7; ++preset) {
        const QImage image = render(iconResourcePath(viewPresetIconName(preset)), {48, 48});
        ASSERT_FALSE(image.isNull()) << preset;
        for (const QImage& other : seen) EXPECT_NE(image, other) << "preset " << preset;
        seen.push_back(image);
    }
}

// A resource name under :/icons, the size to render it at, and whether its corners must stay fully
// transparent.
struct Picture {
    const char* name;
    QSize size;
    bool transparentCorners;
};

TEST(ButtonIconsTest, SingleLookPicturesDraw) {
    const Picture pictures[] = {
        {"pexa", {64, 64}, false},   {"knob", {64, 64}, true},
        {"splash", {480, 300}, false}, {"calibration", {240, 160}, false},
        {"top-bar", {800, 85}, false}, {"tools-bar", {400, 60}, false},
        {"panel", {400, 120}, false},
    };
    for (const Picture& picture : pictures) {
        const QString path = QStringLiteral(":/icons/%1.svg").arg(picture.name);
        QSvgRenderer renderer(path);
        ASSERT_TRUE(renderer.isValid()) << picture.name;
        const QSize own = renderer.defaultSize();
        // Cross-multiplying compares the width-to-height ratios without floating-point division.
        // For example, a default size of 960x600 against 480x300 gives 960 * 300 = 600 * 480 =
        // 288000.
        EXPECT_EQ(own.width() * picture.size.height(), own.height() * picture.size.width())
            << picture.name << ": wrong proportions";
        const QImage image = render(path, picture.size);
        EXPECT_GT(opaquePixels(image), picture.size.width() * picture.size.height() / 2) << picture.name;
        // Only the 64-pixel knob sets this flag. The point (9, 9) lies about 32.5 px from the
        // centre (32, 32), just outside the inscribed circle of radius 32.
        if (picture.transparentCorners) {
            // The dial paints the knob into its round window: nothing outside the circle.
            for (QPoint corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 63), QPoint(63, 63), QPoint(9, 9)})
                EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << picture.name;
        }
    }
}

}  // namespace
