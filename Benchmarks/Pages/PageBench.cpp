#include "Pages/PageBench.h"

#include "MirvoCore/Dates/CalendarKit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QWidget>

#include <cstdlib>

namespace PageBench {

void ensureApplication() {
    if (QCoreApplication::instance()) {
        return;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("LANGUAGE", "en");
    static int argc = 1;
    static char name[] = "mirvo-bench";
    static char* argv[] = {name, nullptr};
    // Lives until the program ends: every page benchmark runs under it.
    static auto* app = new QApplication(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    CalendarKit::arabicNames = false;
    (void)app;
}

Run::Run() {
    ensureApplication();
    store_ = std::make_shared<Store>(
        QFile::encodeName(folder_.filePath(QStringLiteral("mirvo.sqlite"))).toStdString());
    model_ = std::make_unique<AppModel>(store_, clock_);
    RunServices::Endpoints endpoints;
    endpoints.rates = {"127.0.0.1:1", "closed", "127.0.0.1:1"};
    endpoints.translation = {"127.0.0.1:1", "127.0.0.1:1"};
    services_ = std::make_unique<RunServices>(store_, endpoints);
}

Run::~Run() {
    settle();
}

PageContext Run::context() {
    return PageContext{*model_, clock_, *services_, nullptr, nullptr, {}, {}};
}

void showAndPaint(QWidget* page) {
    page->resize(1000, 760);
    page->show();
    QImage frame(page->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    page->render(&painter);
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace PageBench
