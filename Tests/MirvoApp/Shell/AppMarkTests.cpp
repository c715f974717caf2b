// The application mark at its two sizes and the version text.

#include "ShellTestSupport.h"

#include "MirvoApp/Base/AppInfo.h"
#include "MirvoApp/Controls/AppMark.h"

#include <QCoreApplication>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// The pixel at artwork point (x, y) of an image of the whole mark.
QColor at(const QImage& image, double x, double y) {
    // The artwork is 824 units wide. In an image of 600 pixels, x = 504 becomes 504 * 600 / 824 =
    // 366.99 and is cut to pixel 366. The same factor serves y, so the image has to be square.
    const double unit = image.width() / 824.0;
    return image.pixelColor(int(x * unit), int(y * unit));
}

// Compares channel by channel, so each of the three may be off by the tolerance; alpha is not
// looked at.
bool near(const QColor& color, int red, int green, int blue, int tolerance = 14) {
    return std::abs(color.red() - red) <= tolerance && std::abs(color.green() - green) <= tolerance &&
           std::abs(color.blue() - blue) <= tolerance;
}

// The limit is inclusive: 33.5 has no details and 34 has them. The scale of 600 / size keeps the
// image 600 pixels wide, so the size in points is what changes between cases.
TEST(AppMark, ClockHandsAndDotsAppearFrom34Points) {
    struct Case {
        double size;
        bool details;
    };
    for (const Case c : {Case{30, false}, Case{33.5, false}, Case{34, true}, Case{44, true}}) {
        // Drawn large enough that a dot of the small mark covers whole pixels.
        const QImage image = AppMark::image(c.size, 600 / c.size);
        EXPECT_EQ(AppMark::showsDetails(c.size), c.details);
        const QColor dot = at(image, 504, 533);
        const QColor hand = at(image, 300, 281); // on the hand toward (322, 292), inside the ring
        if (c.details) {
            EXPECT_TRUE(near(dot, 255, 255, 255)) << c.size << " dot " << dot.name().toStdString();
            EXPECT_TRUE(near(hand, 255, 191, 61)) << c.size << " hand " << hand.name().toStdString();
        } else {
            // The disc and a white dot both have full red, so it is the low blue that proves the
            // dot is absent.
            EXPECT_EQ(dot.red(), 255) << c.size;
            EXPECT_LT(dot.blue(), 90) << c.size << " the disc shows where the dot would be";
            EXPECT_FALSE(near(hand, 255, 191, 61)) << c.size;
            EXPECT_GT(hand.blue(), 150) << c.size << " the tile shows inside the ring";
        }
    }
}

TEST(AppMark, At824PointsOneArtworkUnitIsOnePoint) {
    const QImage image = AppMark::image(824);
    ASSERT_EQ(image.size(), QSize(824, 824));
    EXPECT_TRUE(near(image.pixelColor(412, 412), 255, 255, 255)) << "the middle of the slash";
    // This spot gets a tolerance of 30 instead of the usual 14.
    EXPECT_TRUE(near(image.pixelColor(556, 558), 255, 160, 48, 30)) << "the disc between its dot rows";
    EXPECT_TRUE(near(image.pixelColor(268, 266 - 112), 255, 255, 255)) << "the top of the ring";
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0) << "outside the rounded corner";
    EXPECT_EQ(image.pixelColor(823, 823).alpha(), 0);
    EXPECT_EQ(image.pixelColor(412, 2).alpha(), 255) << "the edge between the corners is filled";
}

// The radius is 0.225 of the size: 30 gives 6.75 and 44 gives 9.9.
TEST(AppMark, TheCornerRadiusFollowsTheSize) {
    EXPECT_DOUBLE_EQ(AppMark::cornerRadius(30), 6.75);
    EXPECT_DOUBLE_EQ(AppMark::cornerRadius(44), 9.9);
    // At 30 points, a pixel just inside the square's corner lies outside the rounding.
    const QImage image = AppMark::image(30, 4);
    // At scale 4 the radius is 27 pixels. Pixel (2, 2) is about 35 from the rounding's centre at
    // (27, 27), so it stays transparent.
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);
    EXPECT_EQ(image.pixelColor(60, 60).alpha(), 255);
}

TEST(AppInfo, VersionComesFromTheApplicationElseSaysDevelopmentBuild) {
    // The version is shared by the whole process, so it is saved here and put back below. The
    // checks between do not stop the test on failure, so the restore is reached.
    const QString kept = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(AppInfo::version(),
              AppTest::arabicRun() ? QStringLiteral("نسخة تطويرية") : QStringLiteral("development build"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.4.1"));
    EXPECT_EQ(AppInfo::version(), QStringLiteral("2.4.1"));
    QCoreApplication::setApplicationVersion(kept);
    // The pattern is anchored at both ends, so a build version with a suffix or with two numbers
    // fails.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(R"(^\d+\.\d+\.\d+$)")).match(AppInfo::buildVersion()).hasMatch())
        << AppInfo::buildVersion().toStdString();
}

} // namespace
