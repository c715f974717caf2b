#include "ControlsTestSupport.h"

#include "MirvoApp/Controls/PaintThreads.h"

#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

namespace {

/// Large antialiased shapes of every kind a page paints (translucent and opaque fills, borders, a
/// gradient, text, a faded group, an image scaled smoothly), each well over the 96 spans from which Qt
/// would hand the fill to its thread pool in pieces.
QImage scene() {
    QImage image(900, 700, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xf4, 0xf4, 0xf4));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(20.5, 20.5, 860, 500), 12, 12);
    painter.fillPath(card, QColor(40, 90, 200, 31));
    painter.strokePath(card, QPen(QColor(40, 90, 200, 180), 2));
    for (int i = 0; i < 6; ++i) {
        QPainterPath tile;
        tile.addRoundedRect(QRectF(40.5 + i * 130, 60.5, 120, 150), 9, 9);
        painter.setOpacity(i % 2 ? 0.38 : 1.0);
        painter.fillPath(tile, QColor(255, 140, 0, 30 + 30 * i));
        painter.setPen(Qt::black);
        painter.setFont(QFont(QStringLiteral("Noto Sans"), 40));
        painter.drawText(QRectF(40.5 + i * 130, 60.5, 120, 150), Qt::AlignCenter, QString::number(i + 10));
    }
    painter.setOpacity(1.0);
    QLinearGradient gradient(0, 540, 0, 690);
    gradient.setColorAt(0, QColor(200, 30, 80, 200));
    gradient.setColorAt(1, QColor(30, 200, 80, 120));
    painter.setBrush(gradient);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(20.5, 540.5, 400, 150));
    QImage small(64, 64, QImage::Format_ARGB32_Premultiplied);
    small.fill(QColor(10, 120, 220, 160));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(450, 540, 430, 150), small);
    painter.end();
    return image;
}

TEST(PaintThreads, TheGuiThreadPaintsEveryPieceItselfAndTheSamePixels) {
    // The start-up the tests share with the program turned it on.
    ASSERT_TRUE(PaintThreads::keptOnGuiThread());
    const auto restore = qScopeGuard([] { PaintThreads::keepOnGuiThread(true); });

    PaintThreads::keepOnGuiThread(false);
    const std::uint64_t untouched = PaintThreads::keptCount();
    const QImage shared = scene();
    // Off, Qt's own answer stands and nothing is kept.
    EXPECT_EQ(PaintThreads::keptCount(), untouched);

    PaintThreads::keepOnGuiThread(true);
    const QImage alone = scene();
    // Qt's raster engine asked before each large fill and was told to keep it: it reads this answer.
    EXPECT_GT(PaintThreads::keptCount(), untouched + 10);
    EXPECT_EQ(alone, shared);
}

TEST(PaintThreads, EveryOtherQuestionGetsQtsOwnAnswer) {
    const bool before = PaintThreads::keptOnGuiThread();
    const auto restore = qScopeGuard([before] { PaintThreads::keepOnGuiThread(before); });
    PaintThreads::keepOnGuiThread(true);

    QThreadPool own;
    QThreadPool* global = QThreadPool::globalInstance();
    // What a thread of each pool answers about itself, asked from inside the pool.
    const auto askedFrom = [](QThreadPool& pool, QThreadPool& about) {
        std::atomic<bool> answer{false};
        QSemaphore done;
        pool.start([&] {
            answer = about.contains(QThread::currentThread());
            done.release();
        });
        done.acquire();
        return answer.load();
    };
    struct Case {
        const char* name;
        bool expected;
        bool answer;
    };
    const Case cases[] = {
        {"the GUI thread about the global pool", true, global->contains(QThread::currentThread())},
        {"the GUI thread about another pool", false, own.contains(QThread::currentThread())},
        {"a thread of the global pool about its pool", true, askedFrom(*global, *global)},
        {"a thread of another pool about its pool", true, askedFrom(own, own)},
        {"a thread of another pool about the global pool", false, askedFrom(own, *global)},
        {"a thread of the global pool about another pool", false, askedFrom(*global, own)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.answer, c.expected) << c.name;
    }

    PaintThreads::keepOnGuiThread(false);
    EXPECT_FALSE(global->contains(QThread::currentThread())) << "turned off, the GUI thread is no pool's";
}

} // namespace
