#include "Pages/PageBench.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/RunServices.h"
#include "MirvoApp/Shell/PageSwitch.h"
#include "MirvoCore/Store/Store.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace PageBench {

namespace {

struct Run {
    QTemporaryDir folder;
    // Never deleted: at exit the web engine's clean-up would run after Qt's thread data is gone.
    QApplication* app = nullptr;
    std::shared_ptr<Store> store;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<RunServices> services;

    Run() {
        // Settings and data of the machine stay out of the figures, and no display is needed.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.filePath(QStringLiteral("data"))));
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // Another page benchmark of the run may have made the one application already.
        if (!QApplication::instance()) {
            app = new QApplication(argc, argv);
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        }
        store = std::make_shared<Store>(
            QFile::encodeName(folder.filePath(QStringLiteral("bench.sqlite"))).toStdString());
        model = std::make_unique<AppModel>(store);
        // A history write that came due while measuring would be counted as the page's.
        model->setAutoSaveHistory(false);
        services = std::make_unique<RunServices>(store);
    }

    int argc = 1;
    char name[12] = "mirvo-bench";
    char* argv[2] = {name, nullptr};
};

Run& run() {
    static Run shared;
    return shared;
}

} // namespace

PageContext context() {
    Run& made = run();
    return PageContext{.model = *made.model,
                       .scheduler = made.model->scheduler(),
                       .services = *made.services,
                       .clock = nullptr,
                       .calculator = nullptr,
                       .launch = {},
                       .switchLanguage = {}};
}

void makeAndPaint(benchmark::State& state, Module module, bool demo) {
    PageContext page = context();
    page.launch.demo = demo;
    // The pages go into a window that is already on screen, as in the program's detail column.
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    host.resize(900, 700);
    host.show();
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

} // namespace PageBench
