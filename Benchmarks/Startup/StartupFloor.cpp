// mirvo-startup-floor: the least a program built like ours can do before a user types in a web page.
// One window holding a QWebEngineView, an inline page with one focused textarea, and, once the page has
// loaded, the line "page: ready" in the file MIRVO_TRACE names, as the program's host writes it; the
// start-up probe then waits for the next frame. Benchmarks/startup.sh measures it beside the program
// and the peer, so the figures say how much of the program's time to a usable page is the web
// engine's own and how much is the program's.
//
// The engine is set up as the program sets it up (Qt Quick's software renderer, no OpenGL on X11, no
// unsandboxed zygote; Host/Web/CalculatorWebEngine.cpp), so the floor is the fastest start this architecture
// allows, not the default one. With --plain the engine's defaults are kept instead.

#include <QApplication>
#include <QFile>
#include <QWebEngineView>
#include <QtQuick/QQuickWindow>

#include <cstring>

namespace {

const char* const page = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>floor</title>
<style>html, body { margin: 0; height: 100%; } textarea { box-sizing: border-box; width: 100%; height: 100%; border: 0; font: 16px sans-serif; }</style>
</head><body><textarea autofocus></textarea></body></html>
)";

void traceReady() {
    const QString path = qEnvironmentVariable("MIRVO_TRACE");
    if (path.isEmpty()) {
        return;
    }
    QFile trace(path);
    if (trace.open(QIODevice::WriteOnly | QIODevice::Append)) {
        trace.write("0.00 page: ready\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    bool plain = false;
    for (int i = 1; i < argc; ++i) {
        plain = plain || std::strcmp(argv[i], "--plain") == 0;
    }
    if (!plain) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
            qputenv("QT_XCB_GL_INTEGRATION", "none");
        }
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS")) {
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-unsandboxed-zygote");
        }
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QWebEngineView view;
    // The size of the program's window.
    view.resize(1120, 760);
    QObject::connect(&view, &QWebEngineView::loadFinished, &view, [](bool) { traceReady(); });
    view.setHtml(QString::fromUtf8(page));
    view.show();
    return QApplication::exec();
}
