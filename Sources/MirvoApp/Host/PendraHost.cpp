#include "MirvoApp/Host/PendraHost.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Host/PageChannel.h"
#include "MirvoApp/Host/PageMessage.h"
#include "MirvoApp/Host/PagePictures.h"
#include "MirvoApp/Host/PageScripts.h"
#include "MirvoApp/Host/PendraFiles.h"
#include "MirvoApp/Host/PendraPage.h"
#include "MirvoApp/Host/Reader.h"
#include "MirvoApp/Host/TraceLog.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QSettings>
#include <QThreadPool>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <QtQuick/QQuickWindow>

#include <cmath>

// Qt's slot for the OpenGL context that every context of the process shares with; the web engine
// fills it itself unless something is already there.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {

// Holds the shared slot from before the application object exists until the web view is made. The
// web engine would otherwise create its shared context while the application object is built, and
// loading the OpenGL driver for it delays the window's first picture by well over 100 ms.
QOpenGLContext* sharedContextStandIn = nullptr;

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

// The real shared context, made just before the first web view, which is the first user of OpenGL
// in the process.
void makeSharedContext() {
    if (!sharedContextStandIn || qt_gl_global_share_context() != sharedContextStandIn) {
        return;
    }
    auto* context = new QOpenGLContext(qApp);
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    delete sharedContextStandIn;
    sharedContextStandIn = nullptr;
}

const QString prefix = QStringLiteral("pendra.");

QWebEngineScript documentStartScript(const QString& name, const QString& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

QByteArray webChannelLibrary() {
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!library.open(QIODevice::ReadOnly)) {
        return {};
    }
    return library.readAll();
}

} // namespace

QString PendraHost::defaultRoot() {
    return QStringLiteral(":/web");
}

QUrl PendraHost::startUrl() {
    return QUrl(QStringLiteral("pendra://app/index.html"));
}

void PendraHost::prepareApplication() {
    PendraFiles::registerScheme();
    if (!qt_gl_global_share_context()) {
        sharedContextStandIn = new QOpenGLContext;
        qt_gl_set_global_share_context(sharedContextStandIn);
    }
    // Qt reads this attribute only before the application object exists (and warns when it is set
    // later). With the stand-in already in the slot, the application object makes no context of its
    // own for it, so the OpenGL driver still loads only with the first web view.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web engine writes its whole set-up (OpenGL details and every start parameter) to the log on
    // each start; that is for tracing, not for every run.
    if (!qEnvironmentVariableIsSet("MIRVO_TRACE")) {
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    }
}

PendraHost::PendraHost(QString root, QObject* parent) : QObject(parent), root_(std::move(root)) {}

PendraHost::~PendraHost() {
    // The page must go before the profile it was made with.
    delete view_.data();
    delete profile_;
}

QWebEngineView* PendraHost::web() {
    if (!view_) {
        makeWeb();
    }
    return view_;
}

void PendraHost::makeWeb() {
    // Drawn in software, nothing uses OpenGL. The stand-in stays in the shared slot all the same: the
    // web engine reads the surface format from whatever context is there.
    if (!drawnInSoftware()) {
        makeSharedContext();
    }
    // A profile of its own that keeps nothing on disk: the page's settings live in the user defaults.
    profile_ = new QWebEngineProfile();
    files_ = new PendraFiles(root_, this);
    profile_->installUrlSchemeHandler(PendraFiles::scheme(), files_);

    view_ = new QWebEngineView();
    page_ = new PendraPage(profile_, view_);
    view_->setPage(page_);

    channel_ = new QWebChannel(this);
    endpoint_ = new PageChannel([this](const QString& json) { receive(json); }, this);
    channel_->registerObject(QStringLiteral("pendra"), endpoint_);
    page_->setWebChannel(channel_, QWebEngineScript::MainWorld);

    page_->scripts().insert(documentStartScript(QStringLiteral("pendra-host"),
                                                PageScripts::bridge(hostJSON(), webChannelLibrary())));
    if (TraceLog::enabled()) {
        page_->scripts().insert(
            documentStartScript(QStringLiteral("pendra-errors"), PageScripts::errorForwarder()));
    }
    // Wherever the page is transparent, the window's background colour shows. The engine is given
    // that colour rather than a transparent background, which it does not draw on X11 without a
    // compositor (the page stays blank); it follows the palette when the appearance changes.
    page_->setBackgroundColor(view_->palette().color(QPalette::Window));
    view_->installEventFilter(this);

    connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            loadStarted();
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            loadEnded(true, true, {});
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            loadEnded(false, false, info.errorString());
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            loadEnded(info.isErrorPage(), false, info.errorString());
            break;
        }
    });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, [this] {
        ready_ = false;
        readyBeforeLoad_ = false;
        page_->triggerAction(QWebEnginePage::Reload);
    });

    view_->load(startUrl());
    oskelTrace(QStringLiteral("web view made"));
    emit webMade();
}

bool PendraHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::PaletteChange && page_) {
        page_->setBackgroundColor(view_->palette().color(QPalette::Window));
    }
    return QObject::eventFilter(watched, event);
}

void PendraHost::loadStarted() {
    // A load may replace the document; until the new one says "ready", messages wait.
    readyBeforeLoad_ = readyBeforeLoad_ || ready_;
    ready_ = false;
}

void PendraHost::setPageZoom(double zoom) {
    zoom_ = zoom;
    if (view_) {
        view_->setZoomFactor(zoom);
    }
}

void PendraHost::loadEnded(bool committed, bool succeeded, const QString& error) {
    if (succeeded) {
        view_->setZoomFactor(zoom_);
        oskelTrace(QStringLiteral("page loaded"));
    } else {
        oskelTrace(QStringLiteral("page failed: ") + error);
    }
    const bool keepOldDocument = !committed && !succeeded && readyBeforeLoad_;
    readyBeforeLoad_ = false;
    if (keepOldDocument) {
        // Refused or stopped before anything replaced the page: the page that said "ready" is still there.
        ready_ = true;
        flush();
    }
}

void PendraHost::evaluate(const QString& script) {
    if (page_) {
        page_->runJavaScript(script, QWebEngineScript::MainWorld);
    }
}

QStringList PendraHost::pending() const {
    QStringList scripts;
    for (const Waiting& waiting : pending_) {
        scripts.append(waiting.script);
    }
    return scripts;
}

void PendraHost::flush() {
    const QList<Waiting> waiting = std::exchange(pending_, {});
    for (const Waiting& message : waiting) {
        deliver(message.sequence, message.script);
    }
}

void PendraHost::deliver(quint64 sequence, const QString& script) {
    if (!page_) {
        return;
    }
    QPointer<PendraHost> self(this);
    page_->runJavaScript(script, QWebEngineScript::MainWorld,
                         [self, sequence, script](const QVariant& delivered) {
                             // Only a plain "no receiver" counts as undelivered; a receiver that threw has
                             // had the message.
                             if (self && delivered.typeId() == QMetaType::Bool && !delivered.toBool()) {
                                 self->putBack(sequence, script);
                             }
                         });
}

void PendraHost::putBack(quint64 sequence, const QString& script) {
    ready_ = false;
    // Answers come back in the order the scripts ran, but newer messages may already be waiting.
    auto place = std::find_if(pending_.begin(), pending_.end(),
                              [sequence](const Waiting& waiting) { return waiting.sequence > sequence; });
    pending_.insert(place, Waiting{sequence, script});
}

void PendraHost::send(const QJsonObject& message) {
    const auto script = PageScripts::receive(message);
    if (!script) {
        return;
    }
    const quint64 sequence = ++sent_;
    if (ready_) {
        deliver(sequence, *script);
    } else {
        pending_.append(Waiting{sequence, *script});
    }
}

void PendraHost::deliverClipboard() {
    send(PagePictures::clipboardMessage(QGuiApplication::clipboard()->mimeData()));
}

QJsonObject PendraHost::savedSettings() {
    QJsonObject settings;
    QSettings stored(UserDefaults::filePath(), QSettings::IniFormat);
    for (const QString& key : stored.allKeys()) {
        if (!key.startsWith(prefix)) {
            continue;
        }
        const QVariant value = stored.value(key);
        if (value.typeId() == QMetaType::QString) {
            settings.insert(key.mid(prefix.size()), value.toString());
        }
    }
    // Launch arguments lie over the stored values for this run, as they do for every other default.
    const auto arguments = UserDefaults::launchArguments();
    for (auto it = arguments.constBegin(); it != arguments.constEnd(); ++it) {
        if (it.key().startsWith(prefix)) {
            settings.insert(it.key().mid(prefix.size()), it.value());
        }
    }
    settings.insert(QStringLiteral("lang"), Loc::arabic() ? QStringLiteral("ar") : QStringLiteral("en"));
    return settings;
}

QByteArray PendraHost::hostJSON() {
    const QString version = QCoreApplication::applicationVersion();
    const QJsonObject description{
        {QStringLiteral("platform"), QStringLiteral("linux")},
        {QStringLiteral("brand"), QStringLiteral("mirvo")},
        {QStringLiteral("appName"), QStringLiteral("Mirvo Oskel")},
        {QStringLiteral("version"), version.isEmpty() ? QStringLiteral("1.0") : version},
        {QStringLiteral("shortcut"), QStringLiteral("Ctrl+Alt+T")},
        {QStringLiteral("settings"), savedSettings()},
        {QStringLiteral("nativeOcr"), Reader::available()},
    };
    const QByteArray json = PageScripts::json(description);
    return json.isEmpty() ? QByteArrayLiteral("{}") : json;
}

void PendraHost::receive(const QString& json) {
    const auto message = PageMessage::read(json.toUtf8());
    if (!message) {
        return;
    }
    const QString& command = message->command;
    if (command == QLatin1String("error")) {
        oskelTrace(QStringLiteral("page: error ") + message->text(QStringLiteral("text")));
    } else {
        oskelTrace(QStringLiteral("page: ") + command);
    }

    if (command == QLatin1String("ready")) {
        ready_ = true;
        readyBeforeLoad_ = false;
        flush();
        emit pageReady();
    } else if (command == QLatin1String("set")) {
        set(*message);
    } else if (command == QLatin1String("copy")) {
        QGuiApplication::clipboard()->setText(message->text(QStringLiteral("text")));
    } else if (command == QLatin1String("ocr")) {
        recognise(message->id(), message->images());
    } else if (command == QLatin1String("paste")) {
        deliverClipboard();
    } else if (command == QLatin1String("readText")) {
        const auto text = PagePictures::plainText(QGuiApplication::clipboard()->mimeData());
        evaluate(PageScripts::reply(QStringLiteral("pendraText"), message->id(), text.value_or(QString())));
    } else if (command == QLatin1String("open")) {
        open(message->text(QStringLiteral("url")));
    }
    emit handled(command);
}

void PendraHost::set(const PageMessage& message) {
    const auto key = message.string(QStringLiteral("key"));
    if (!key || !PageMessage::isSettingKey(*key)) {
        return;
    }
    if (const auto value = message.string(QStringLiteral("value"))) {
        UserDefaults::setValue(prefix + *key, *value);
    } else {
        UserDefaults::remove(prefix + *key);
    }
}

void PendraHost::open(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && url.scheme().toLower() == QLatin1String("https") && !url.host().isEmpty()) {
        QDesktopServices::openUrl(url);
    }
}

void PendraHost::recognise(qint64 id, const QJsonArray& images) {
    const QList<QImage> pictures = PagePictures::decodeAll(images);
    QPointer<PendraHost> self(this);
    QThreadPool::globalInstance()->start([pictures, id, self] {
        QStringList texts;
        for (const QImage& picture : pictures) {
            texts.append(Reader::read(picture));
        }
        const QString text = texts.join(u'\n');
        // Back on the main thread before the page is touched; a host that is gone gets nothing.
        QMetaObject::invokeMethod(
            qApp,
            [self, id, text] {
                if (self) {
                    self->evaluate(PageScripts::reply(QStringLiteral("pendraOcr"), id, text));
                }
            },
            Qt::QueuedConnection);
    });
}
