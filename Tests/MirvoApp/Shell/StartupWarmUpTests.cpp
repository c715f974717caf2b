// Start-up work done beside the main thread: what it draws ahead is what the main thread draws, and
// it never keeps the program from ending, whichever way main returns.
#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Controls/ModuleGlyph.h"
#include "MirvoApp/Shell/StartupWarmUp.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace {

/// The tile as the glyph widget paints itself on the main thread.
QImage widgetPicture(Module module, int side, double scale, Qt::LayoutDirection direction) {
    ModuleGlyph glyph(module, side);
    glyph.setLayoutDirection(direction);
    glyph.resize(side, side);
    const int pixels = int(side * scale);
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    glyph.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

} // namespace

TEST(StartupWarmUp, TilesDrawnOnOtherThreadsAreTheGlyphWidgetsOwnPictures) {
    struct Case {
        double scale;
        Qt::LayoutDirection direction;
    };
    const std::array cases{Case{1.0, Qt::LeftToRight}, Case{1.0, Qt::RightToLeft}, Case{2.0, Qt::LeftToRight},
                           Case{2.0, Qt::RightToLeft}};
    const auto& modules = Module::allCases();
    // Every case on a thread of its own, all at once: the symbols' shared cache is read and filled
    // from several threads.
    std::vector<std::vector<QImage>> drawn(cases.size());
    std::vector<std::thread> threads;
    for (std::size_t c = 0; c < cases.size(); ++c) {
        threads.emplace_back([&, c] {
            for (const Module module : modules) {
                drawn[c].push_back(ModuleGlyph::tile(module, 22, cases[c].scale, cases[c].direction));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t c = 0; c < cases.size(); ++c) {
        for (std::size_t m = 0; m < modules.size(); ++m) {
            const QImage expected = widgetPicture(modules[m], 22, cases[c].scale, cases[c].direction);
            EXPECT_EQ(drawn[c][m], expected)
                << "module " << int(modules[m].id()) << " at scale " << cases[c].scale
                << (cases[c].direction == Qt::RightToLeft ? " right to left" : " left to right");
            EXPECT_FALSE(drawn[c][m].isNull());
        }
    }
}

TEST(StartupWarmUp, EndsWhenTheLaunchHandsOverBeforeTheWindowIsMade) {
    // A launch that hands its command line to the running program returns from main right after
    // the application object is made, before the thread is told to go on.
    StartupWarmUp warmUp;
    warmUp.finish();
    warmUp.finish();
}

TEST(StartupWarmUp, EndsAfterItsWorkAndAnyNumberOfFinishes) {
    {
        StartupWarmUp warmUp;
        warmUp.applicationMade();
        warmUp.applicationMade();
        warmUp.finish();
    }
    // Ended by going out of scope, with no finish of its own.
    StartupWarmUp warmUp;
    warmUp.applicationMade();
}
