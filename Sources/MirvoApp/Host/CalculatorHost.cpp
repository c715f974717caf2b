#include "MirvoApp/Host/CalculatorHost.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Controls/Clipboard.h"
#include "MirvoApp/Controls/StartFolders.h"
#include "MirvoApp/Host/CalculatorWeb.h"
#include "MirvoApp/Host/CalculatorWebLoader.h"
#include "MirvoApp/Host/ReaderLoader.h"
#include "MirvoApp/Host/TraceLog.h"
#include "MirvoApp/Host/WebMessage.h"
#include "MirvoApp/Host/WebPictures.h"
#include "MirvoApp/Host/WebScripts.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <iterator>

// Qt's slot for the OpenGL context that every context of the process shares with; the web engine
// fills it itself unless something is already there.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {

const QString prefix = QStringLiteral("pendra.");

// The wait in seconds before reloading a page whose process has ended this often in a row without the
// page saying "ready" in between: a page that ran is reloaded at once, one that keeps ending as it starts
// (a fault in the page, too little memory) is given longer each time, and after the last wait it is
// not reloaded again, so it never loops for ever.
constexpr double reloadWaits[] = {0.0, 1.0, 2.0, 4.0};

// The web channel's script comes with its library, which the host's library loads.
QByteArray webChannelLibrary() {
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!library.open(QIODevice::ReadOnly)) {
        return {};
    }
    return library.readAll();
}

} // namespace

QString CalculatorHost::defaultRoot() {
    return QStringLiteral(":/web");
}

QUrl CalculatorHost::startUrl() {
    return QUrl(QStringLiteral("pendra://app/index.html"));
}

void CalculatorHost::prepareApplication() {
    // Holds the shared slot from before the application object exists until the web view is made
    // (the library replaces it with a real context when the view draws with OpenGL). The web engine
    // would otherwise create its shared context while the application object is built, and loading the
    // OpenGL driver for it delays the window's first picture by well over 100 ms.
    if (!qt_gl_global_share_context()) {
        auto* standIn = new QOpenGLContext;
        standIn->setObjectName(QString::fromLatin1(sharedContextStandIn));
        qt_gl_set_global_share_context(standIn);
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

QStringList CalculatorHost::choosePictures(QWidget* parent, bool multiple) {
    QFileDialog dialog(parent ? parent->window() : nullptr);
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDirectory(StartFolders::pictures());
    // One filter with every picture type the program can read, and nothing else to choose.
    QStringList patterns;
    for (const QByteArray& suffix : QImageReader::supportedImageFormats()) {
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(suffix));
    }
    dialog.setNameFilter(Loc::t("Images") + QStringLiteral(" (") + patterns.join(u' ') + u')');
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles();
}

CalculatorHost::CalculatorHost(QString root, QObject* parent, std::shared_ptr<Scheduler> scheduler)
    : QObject(parent), root_(std::move(root)),
      scheduler_(scheduler ? std::move(scheduler) : defaultScheduler()) {}

CalculatorHost::~CalculatorHost() {
    // The web view goes with the library's half, page before profile.
    engine_.reset();
}

QWidget* CalculatorHost::web() {
    if (!view_ && !tried_) {
        makeWeb();
    }
    return view_;
}

void CalculatorHost::webSoon() {
    if (view_ || tried_ || opening_) {
        return;
    }
    opening_ = true;
    QPointer<CalculatorHost> self(this);
    QThreadPool::globalInstance()->start([self] {
        CalculatorWebLoader::preload();
        // Told from the model files, unless their folder is unknown and only the reader's library can
        // tell: off the main thread either way, before the page is made with the answer.
        ReaderLoader::offered();
        QMetaObject::invokeMethod(
            qApp,
            [self] {
                if (self) {
                    self->opening_ = false;
                    self->web();
                }
            },
            Qt::QueuedConnection);
    });
}

void CalculatorHost::makeWeb() {
    tried_ = true;
    auto opened = CalculatorWebLoader::open();
    if (!opened.engine) {
        oskelTrace(QStringLiteral("web view not made: ") + opened.error);
        emit webUnavailable(opened.error);
        return;
    }
    engine_ = std::move(opened.engine);

    CalculatorWeb::Setup setup;
    setup.root = root_;
    setup.start = startUrl();
    setup.scripts.append(
        {QStringLiteral("pendra-host"), WebScripts::bridge(hostJSON(ReaderLoader::offered()))});
    setup.scripts.append({QStringLiteral("pendra-channel"), WebScripts::channel(webChannelLibrary())});
    if (TraceLog::enabled()) {
        setup.scripts.append({QStringLiteral("pendra-errors"), WebScripts::errorForwarder()});
    }
    setup.choosePictures = &CalculatorHost::choosePictures;
    // The sheet's own paste (Ctrl+V, the menus) waits for a silent clipboard owner as little as the page's
    // Paste button does, and says so the same way.
    setup.mayPaste = [this] {
        if (Clipboard::answers()) {
            return true;
        }
        send({{QStringLiteral("silent"), true}});
        return false;
    };
    setup.events.loadStarted = [this] { loadStarted(); };
    setup.events.loadEnded = [this](bool committed, bool succeeded, const QString& error) {
        loadEnded(committed, succeeded, error);
    };
    setup.events.processEnded = [this] { processEnded(); };
    setup.events.received = [this](const QString& json) { receive(json); };
    view_ = engine_->make(setup);
    oskelTrace(QStringLiteral("web view made"));
    emit webMade();
}

void CalculatorHost::loadStarted() {
    // A load may replace the document; until the new one says "ready", messages wait.
    readyBeforeLoad_ = readyBeforeLoad_ || ready_;
    ready_ = false;
}

void CalculatorHost::processEnded() {
    ready_ = false;
    readyBeforeLoad_ = false;
    const int ended = ++endedInARow_;
    if (ended > int(std::size(reloadWaits))) {
        stopped_ = true;
        oskelTrace(QStringLiteral("page process ended %1 times in a row, not reloaded").arg(ended));
        emit webUnavailable(
            QStringLiteral("its page's process ended %1 times in a row before the page was ready")
                .arg(ended));
        return;
    }
    const double wait = reloadWaits[ended - 1];
    if (wait <= 0.0) {
        engine_->reload();
        return;
    }
    oskelTrace(QStringLiteral("page process ended %1 times in a row, reloaded in %2 s").arg(ended).arg(wait));
    scheduler_->after(wait, this, [this] { engine_->reload(); });
}

void CalculatorHost::tryAgain() {
    if (!stopped_ || !engine_) {
        return;
    }
    stopped_ = false;
    endedInARow_ = 0;
    engine_->reload();
}

void CalculatorHost::setWebZoom(double zoom) {
    zoom_ = zoom;
    if (engine_) {
        engine_->setZoom(zoom);
    }
}

void CalculatorHost::loadEnded(bool committed, bool succeeded, const QString& error) {
    if (succeeded) {
        engine_->setZoom(zoom_);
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

void CalculatorHost::evaluate(const QString& script) {
    if (engine_) {
        engine_->run(script, {});
    }
}

void CalculatorHost::runScript(const QString& script, std::function<void(const QVariant&)> done) {
    if (!engine_) {
        done({});
        return;
    }
    engine_->run(script, std::move(done));
}

QStringList CalculatorHost::pending() const {
    QStringList scripts;
    for (const Waiting& waiting : pending_) {
        scripts.append(waiting.script);
    }
    return scripts;
}

void CalculatorHost::flush() {
    const QList<Waiting> waiting = std::exchange(pending_, {});
    for (const Waiting& message : waiting) {
        deliver(message.sequence, message.script);
    }
}

void CalculatorHost::deliver(quint64 sequence, const QString& script) {
    if (!engine_) {
        return;
    }
    QPointer<CalculatorHost> self(this);
    engine_->run(script, [self, sequence, script](const QVariant& delivered) {
        // Only a plain "no receiver" counts as undelivered; a receiver that threw has had the message.
        if (self && delivered.typeId() == QMetaType::Bool && !delivered.toBool()) {
            self->putBack(sequence, script);
        }
    });
}

void CalculatorHost::putBack(quint64 sequence, const QString& script) {
    ready_ = false;
    // Answers come back in the order the scripts ran, but newer messages may already be waiting.
    auto place = std::find_if(pending_.begin(), pending_.end(),
                              [sequence](const Waiting& waiting) { return waiting.sequence > sequence; });
    pending_.insert(place, Waiting{sequence, script});
}

void CalculatorHost::send(const QJsonObject& message) {
    const auto script = WebScripts::send(message);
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

void CalculatorHost::sendClipboard() {
    if (!Clipboard::answers()) {
        send({{QStringLiteral("silent"), true}});
        return;
    }
    send(WebPictures::clipboardMessage(QGuiApplication::clipboard()->mimeData()));
}

QJsonObject CalculatorHost::savedSettings() {
    QJsonObject settings;
    const QVariantHash stored = UserDefaults::stored();
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
        if (it.key().startsWith(prefix) && it.value().typeId() == QMetaType::QString) {
            settings.insert(it.key().mid(prefix.size()), it.value().toString());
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

QByteArray CalculatorHost::hostJSON(bool readsPictures) {
    const QString version = QCoreApplication::applicationVersion();
    const QJsonObject description{
        {QStringLiteral("platform"), QStringLiteral("linux")},
        {QStringLiteral("brand"), QStringLiteral("mirvo")},
        {QStringLiteral("appName"), QStringLiteral("Mirvo Oskel")},
        {QStringLiteral("version"), version.isEmpty() ? QStringLiteral("1.0") : version},
        {QStringLiteral("shortcut"), QStringLiteral("Ctrl+Alt+T")},
        {QStringLiteral("settings"), savedSettings()},
        {QStringLiteral("nativeOcr"), readsPictures},
    };
    const QByteArray json = WebScripts::json(description);
    return json.isEmpty() ? QByteArrayLiteral("{}") : json;
}

void CalculatorHost::receive(const QString& json) {
    const auto message = WebMessage::read(json.toUtf8());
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
        endedInARow_ = 0;
        flush();
        emit webPageReady();
    } else if (command == QLatin1String("set")) {
        set(*message);
    } else if (command == QLatin1String("copy")) {
        QGuiApplication::clipboard()->setText(message->text(QStringLiteral("text")));
    } else if (command == QLatin1String("ocr")) {
        recognise(message->id(), message->images());
    } else if (command == QLatin1String("paste")) {
        sendClipboard();
    } else if (command == QLatin1String("readText")) {
        const auto text = Clipboard::answers()
                              ? WebPictures::plainText(QGuiApplication::clipboard()->mimeData())
                              : std::nullopt;
        evaluate(WebScripts::reply(QStringLiteral("pendraText"), message->id(), text.value_or(QString())));
    } else if (command == QLatin1String("open")) {
        open(message->text(QStringLiteral("url")));
    }
    emit handled(command);
}

void CalculatorHost::keepNow(std::chrono::milliseconds limit) {
    if (!engine_ || !ready_) {
        return;
    }
    // The answer may come after the wait has given up, when nothing here is left to take it.
    struct Wait {
        bool over = false;
        QEventLoop* loop = nullptr;
    };
    const auto wait = std::make_shared<Wait>();
    QPointer<CalculatorHost> self(this);
    engine_->run(QStringLiteral("window.pendraKeep ? window.pendraKeep() : null"),
                 [self, wait](const QVariant& answer) {
                     if (wait->over || !self) {
                         return;
                     }
                     wait->over = true;
                     self->keep(answer);
                     if (wait->loop) {
                         wait->loop->quit();
                     }
                 });
    if (!wait->over) {
        QEventLoop loop;
        wait->loop = &loop;
        QTimer::singleShot(limit, &loop, &QEventLoop::quit);
        loop.exec();
        wait->loop = nullptr;
        wait->over = true;
    }
}

void CalculatorHost::keep(const QVariant& answer) {
    const QVariantMap settings = answer.toMap();
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        const QVariant& value = it.value();
        if (store(it.key(),
                  value.typeId() == QMetaType::QString ? std::optional(value.toString()) : std::nullopt)) {
            kept_.insert(it.key());
        }
    }
}

void CalculatorHost::set(const WebMessage& message) {
    const auto key = message.string(QStringLiteral("key"));
    if (key && !kept_.contains(*key)) {
        store(*key, message.string(QStringLiteral("value")));
    }
}

bool CalculatorHost::store(const QString& key, const std::optional<QString>& value) {
    if (!WebMessage::isSettingKey(key)) {
        return false;
    }
    if (value) {
        UserDefaults::setValue(prefix + key, *value);
    } else {
        UserDefaults::remove(prefix + key);
    }
    return true;
}

void CalculatorHost::open(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && url.scheme().toLower() == QLatin1String("https") && !url.host().isEmpty()) {
        QDesktopServices::openUrl(url);
    }
}

void CalculatorHost::recognise(qint64 id, const QJsonArray& images) {
    if (!engine_) {
        return;
    }
    const QList<QImage> pictures = WebPictures::decodeAll(images);
    QPointer<CalculatorHost> self(this);
    QThreadPool::globalInstance()->start([pictures, id, self] {
        // The first reading opens the reader's library, here, off the main thread. Without it nothing
        // is read, and the page says so as it does for a picture without text.
        QStringList texts;
        QString why;
        for (const QImage& picture : pictures) {
            texts.append(ReaderLoader::read(picture, why.isEmpty() ? &why : nullptr));
        }
        if (!why.isEmpty()) {
            oskelTrace(QStringLiteral("pictures not read: ") + why);
            std::fprintf(stderr, "mirvo-oskel: pictures cannot be read: %s\n", qPrintable(why));
        }
        const QString text = texts.join(u'\n');
        // Back on the main thread before the page is touched; a host that is gone gets nothing.
        QMetaObject::invokeMethod(
            qApp,
            [self, id, text] {
                if (self) {
                    self->evaluate(WebScripts::reply(QStringLiteral("pendraOcr"), id, text));
                }
            },
            Qt::QueuedConnection);
    });
}
