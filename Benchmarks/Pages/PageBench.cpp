#include "Pages/PageBench.h"

#include "MirvoApp/Controls/PaintThreads.h"
#include "MirvoApp/Host/CalculatorHost.h"
#include "MirvoApp/Shell/PageSwitch.h"
#include "MirvoApp/Shell/Sidebar.h"
#include "MirvoCore/Dates/CalendarKit.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QWidget>

#include <unistd.h>

namespace PageBench {

void ensureApplication() {
    if (QCoreApplication::instance()) {
        return;
    }
    // Settings and data of the machine stay out of the figures, and no display is needed.
    static QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("LANGUAGE", "en");
    // The page switches run the calculator page's web view, whose sandbox cannot start as root.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    CalculatorHost::prepareApplication();
    static int argc = 1;
    static char name[] = "mirvo-bench";
    static char* argv[] = {name, nullptr};
    // Never deleted: every page benchmark runs under it, and at exit the web engine's clean-up would run
    // after Qt's thread data is gone.
    static auto* app = new QApplication(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // As the program paints: on the GUI thread alone.
    PaintThreads::keepOnGuiThread();
    CalendarKit::arabicNames = false;
    (void)app;
}

Run::Run() {
    ensureApplication();
    store_ = std::make_shared<Store>(
        QFile::encodeName(folder_.filePath(QStringLiteral("mirvo.sqlite"))).toStdString());
    model_ = std::make_unique<AppModel>(store_, scheduler_);
    // A history write that came due while measuring would be counted as the page's.
    model_->setAutoSaveHistory(false);
    pages_ = std::make_unique<ModelRun>(*model_);
}

Run::~Run() {
    settle();
}

ModelRun::ModelRun(AppModel& model) : model_(model) {
    RunServices::Endpoints endpoints;
    endpoints.rates = {"127.0.0.1:1", "closed", "127.0.0.1:1"};
    endpoints.translation = {"127.0.0.1:1", "127.0.0.1:1"};
    services_ = std::make_unique<RunServices>(model.sharedStore(), model.scheduler(), endpoints);
    stopwatch_ = std::make_unique<ClockState>(model.scheduler());
}

ModelRun::~ModelRun() = default;

PageContext ModelRun::context() {
    return PageContext{model_, model_.scheduler(), *services_, *stopwatch_};
}

PageContext context() {
    static Run shared;
    return shared.context();
}

void windowPainted() {
    static const bool painted = [] {
        ensureApplication();
        Sidebar sidebar(context().model);
        sidebar.resize(Sidebar::idealColumnWidth, 700);
        sidebar.show();
        runUntilIdle();
        QImage image = sidebar.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
        return true;
    }();
    (void)painted;
    runUntilIdle();
}

void makeAndPaint(benchmark::State& state, Module module, bool demo) {
    PageContext page = context();
    page.launch.demo = demo;
    makeAndPaint(state, module, page);
}

DetailColumn::DetailColumn() : column(new QVBoxLayout(&host)) {
    column->setContentsMargins(0, 0, 0, 0);
    host.resize(900, 700);
    host.show();
}

void makeAndPaint(benchmark::State& state, Module module, const PageContext& page) {
    // The pages go into a window that is already on screen, as in the program's detail column.
    DetailColumn detail;
    QWidget& host = detail.host;
    QVBoxLayout* column = detail.column;
    for (auto _ : state) {
        std::unique_ptr<QWidget> widget(PageSwitch::makePage(module, page, &host));
        column->addWidget(widget.get());
        widget->show();
        column->activate();
        QImage image = host.grab().toImage();
        benchmark::DoNotOptimize(image.constBits());
        widget.reset();
        // What the page posted (layout requests, deferred deletions) is handled as the event loop would.
        QCoreApplication::processEvents();
    }
}

void showAndPaint(QWidget* page) {
    page->resize(1000, 760);
    page->show();
    QImage frame(page->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    page->render(&painter);
}

void runUntilIdle() {
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    // Deferred deletions wait for a loop level of their own; the dispatcher alone never runs them.
    settle();
    // A pass dispatches what is ready and says whether there was anything; a page whose work never
    // ends (a timer firing at once for ever) is cut off rather than hang the benchmark.
    for (int pass = 0; pass < 100'000 && loop->processEvents(QEventLoop::AllEvents); ++pass) {
        settle();
    }
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace PageBench
