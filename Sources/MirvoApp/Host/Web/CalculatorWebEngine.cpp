#include "MirvoApp/Host/Web/CalculatorWebEngine.h"

#include "MirvoApp/Host/Web/CalculatorFiles.h"
#include "MirvoApp/Host/Web/CalculatorWebPage.h"
#include "MirvoApp/Host/Web/WebChannel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QOpenGLContext>
#include <QPalette>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <QtQuick/QQuickWindow>

// Qt's slot for the OpenGL context that every context of the process shares with; the web engine
// fills it itself unless something is already there.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {

// The scheme must be known before the web engine starts, which is never before this library is loaded.
void declareScheme() {
    CalculatorFiles::registerScheme();
}
Q_CONSTRUCTOR_FUNCTION(declareScheme)

// Qt Quick draws the page in software unless QT_QUICK_BACKEND or QSG_RHI_BACKEND asks for something
// else: the page is text and buttons, and an OpenGL context would load the graphics driver for it, on
// a machine without one Mesa's software rasteriser with LLVM, some 45 MiB. The web engine then
// composites without a GPU. Decided before the first Qt Quick window, which is the web view's.
bool drawnInSoftware() {
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    // graphicsApi() names the hardware interface the default renderer would use, even when the
    // software renderer has been chosen; the renderer's name is what tells.
    if (QQuickWindow::sceneGraphBackend() != QLatin1String("software")) {
        return false;
    }
    // The web engine asks the platform whether it offers OpenGL, and on X11 merely asking loads the
    // OpenGL driver. Nothing else of the program draws with OpenGL, so X11's OpenGL support stays
    // unloaded (unless QT_XCB_GL_INTEGRATION names one).
    if (QGuiApplication::platformName() == QLatin1String("xcb") &&
        !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
    return true;
}

// The engine starts, with its first profile, a zygote for the renderers and beside it an unsandboxed
// zygote for the utility processes that run without a sandbox (audio, hardware video decoding). The
// calculator page starts none of them, yet that second zygote loads the whole engine while the first
// one does, on the way to the page, and stays in memory for the run; left out, such a process would be
// started from the engine's executable when first needed. The engine reads its flags from the
// environment once, as the first profile starts it; flags the user gives are kept, and any that name a
// zygote leave the choice to the user. The environment is put back once the engine runs, so that
// programs started from this one (a browser opening a link) do not inherit the flag.
class EngineFlags {
public:
    EngineFlags() : had_(qEnvironmentVariableIsSet(name)), user_(qgetenv(name)) {
        if (!user_.contains("zygote")) {
            qputenv(name, (user_ + " --no-unsandboxed-zygote").trimmed());
        }
    }
    ~EngineFlags() {
        if (had_) {
            qputenv(name, user_);
        } else {
            qunsetenv(name);
        }
    }
    EngineFlags(const EngineFlags&) = delete;
    EngineFlags& operator=(const EngineFlags&) = delete;

private:
    static constexpr const char* name = "QTWEBENGINE_CHROMIUM_FLAGS";
    bool had_;
    QByteArray user_;
};

// The real shared context, made just before the first web view, which is the first user of OpenGL in
// the process, in place of the program's stand-in.
void makeSharedContext() {
    QOpenGLContext* standIn = qt_gl_global_share_context();
    if (!standIn || standIn->objectName() != QLatin1String(sharedContextStandIn)) {
        return;
    }
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    delete standIn;
}

QWebEngineScript documentStartScript(const CalculatorWeb::Script& source) {
    QWebEngineScript script;
    script.setName(source.name);
    script.setSourceCode(source.source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

const QString appearanceScriptName = QStringLiteral("mirvo-appearance");

/// The window's appearance as the page's root element carries it ("dark" or "light"), which its style
/// sheet follows: the web engine's own colour-scheme query does not follow the window. Put on the root
/// as soon as there is one, before the first frame.
QString appearanceScript(bool dark) {
    return QStringLiteral(R"JS((function () {
    "use strict";
    var appearance = "%1";
    function put() {
        var root = document.documentElement;
        if (!root) return false;
        root.dataset.appearance = appearance;
        return true;
    }
    if (put()) return;
    var watch = new MutationObserver(function () {
        if (put()) watch.disconnect();
    });
    watch.observe(document, { childList: true });
})();
)JS")
        .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

/// As the program's theme reads a palette: a dark window colour is the dark appearance.
bool darkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace

CalculatorWeb* mirvo_make_calculator_web() {
    return new CalculatorWebEngine();
}

CalculatorWebEngine::CalculatorWebEngine() = default;

CalculatorWebEngine::~CalculatorWebEngine() {
    // The page must go before the profile it was made with.
    delete view_.data();
    delete profile_;
}

QWidget* CalculatorWebEngine::make(const Setup& setup) {
    if (view_) {
        return view_;
    }
    events_ = setup.events;
    // Drawn in software, nothing uses OpenGL. The stand-in stays in the shared slot all the same: the
    // web engine reads the surface format from whatever context is there.
    if (!drawnInSoftware()) {
        makeSharedContext();
    }
    // A profile of its own that keeps nothing on disk: the page's settings live in the user defaults.
    {
        const EngineFlags flags;
        profile_ = new QWebEngineProfile();
    }
    files_ = new CalculatorFiles(setup.root, this);
    profile_->installUrlSchemeHandler(CalculatorFiles::scheme(), files_);

    view_ = new QWebEngineView();
    // Asked for the paste keys before the view's input widget has them (see eventFilter), so it is
    // watched from before the page makes that widget.
    view_->installEventFilter(this);
    webPage_ = new CalculatorWebPage(profile_, setup.choosePictures, view_);
    webPage_->setPasteGate(setup.mayPaste);
    view_->setPage(webPage_);
    for (QWidget* child : view_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->installEventFilter(this);
    }

    channel_ = new QWebChannel(this);
    endpoint_ = new WebChannel(
        [this](const QString& json) {
            if (events_.received) {
                events_.received(json);
            }
        },
        this);
    channel_->registerObject(QStringLiteral("pendra"), endpoint_);
    webPage_->setWebChannel(channel_, QWebEngineScript::MainWorld);
    for (const Script& script : setup.scripts) {
        webPage_->scripts().insert(documentStartScript(script));
    }
    // Wherever the page is transparent, the window's background colour shows. The engine is given
    // that colour rather than a transparent background, which it does not draw on X11 without a
    // compositor (the page stays blank); it follows the palette when the appearance changes.
    webPage_->setBackgroundColor(view_->palette().color(QPalette::Window));
    dark_ = darkPalette(view_->palette());
    webPage_->scripts().insert(documentStartScript({appearanceScriptName, appearanceScript(dark_)}));

    connect(webPage_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            if (events_.loadStarted) {
                events_.loadStarted();
            }
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
        case QWebEngineLoadingInfo::LoadStoppedStatus:
        case QWebEngineLoadingInfo::LoadFailedStatus:
            if (events_.loadEnded) {
                const bool succeeded = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
                const bool committed =
                    succeeded ||
                    (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.isErrorPage());
                events_.loadEnded(committed, succeeded, succeeded ? QString() : info.errorString());
            }
            break;
        }
    });
    connect(webPage_, &QWebEnginePage::renderProcessTerminated, this, [this] {
        if (events_.processEnded) {
            events_.processEnded();
        }
    });

    view_->load(setup.start);
    return view_;
}

void CalculatorWebEngine::run(const QString& script, std::function<void(const QVariant&)> done) {
    if (!webPage_) {
        if (done) {
            done({});
        }
        return;
    }
    if (done) {
        webPage_->runJavaScript(script, QWebEngineScript::MainWorld, std::move(done));
    } else {
        webPage_->runJavaScript(script, QWebEngineScript::MainWorld);
    }
}

void CalculatorWebEngine::setZoom(double zoom) {
    if (view_) {
        view_->setZoomFactor(zoom);
    }
}

void CalculatorWebEngine::reload() {
    if (webPage_) {
        webPage_->triggerAction(QWebEnginePage::Reload);
    }
}

bool CalculatorWebEngine::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the view's own destruction passes through here (its children leave it), and a
    // QPointer read then casts an object that is no longer a view.
    if (event->type() == QEvent::PaletteChange && watched == view_ && webPage_) {
        webPage_->setBackgroundColor(view_->palette().color(QPalette::Window));
        followAppearance();
    }
    // The widget that takes the view's keys is made by the page, again after its renderer ended.
    if (event->type() == QEvent::ChildAdded && watched == view_) {
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType()) {
            child->installEventFilter(this);
        }
    }
    // The engine reads the clipboard through Qt on the main thread, which waits five seconds for each
    // format an owner that never answers offers: a paste key goes on only once the gate has found the
    // owner answering, in one short wait for the whole paste. The engine pastes for some keys as their
    // shortcut is offered (Shift+Insert) and for others as they are pressed (Ctrl+V), so the gate is
    // asked at the first of the two and its answer holds for the press that follows.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        watched != view_ && webPage_) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste) || key->key() == Qt::Key_Paste) {
            const int combination = key->keyCombination().toCombined();
            bool refused = false;
            if (event->type() == QEvent::KeyPress && pasteAnswer_ && pasteAnswer_->first == combination) {
                refused = pasteAnswer_->second;
                pasteAnswer_.reset();
            } else {
                refused = !webPage_->mayPaste();
                pasteAnswer_.reset();
                if (event->type() == QEvent::ShortcutOverride) {
                    pasteAnswer_ = std::pair{combination, refused};
                }
            }
            if (refused) {
                // Taken as a key, not a shortcut, so that no menu's Paste runs it either.
                event->accept();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void CalculatorWebEngine::followAppearance() {
    const bool dark = darkPalette(view_->palette());
    if (dark == dark_) {
        return;
    }
    dark_ = dark;
    // A reload, or a new page after the renderer ended, starts in the appearance of now.
    QWebEngineScriptCollection& scripts = webPage_->scripts();
    for (const QWebEngineScript& old : scripts.find(appearanceScriptName)) {
        scripts.remove(old);
    }
    scripts.insert(documentStartScript({appearanceScriptName, appearanceScript(dark)}));
    webPage_->runJavaScript(appearanceScript(dark), QWebEngineScript::MainWorld);
}
