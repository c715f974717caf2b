#pragma once

// The host of the calculator page; the program has one, owned by its application object. It owns the
// page's web view for the whole run, gives the page a description of the host before any of its
// scripts run, hands it messages in the order they were sent (holding them back until the page has
// said "ready"), and answers what the page asks for: settings, the clipboard, reading pictures,
// opening https links.
//
// Everything runs on the main thread; only text recognition leaves it, and its answer comes back to
// the main thread before it touches the page.
//
// The web view itself lives in the library libmirvo-calculator-host.so (Host/CalculatorWeb.h), opened
// the first time the web view is asked for: until then nothing of the web engine is loaded, and
// messages sent to the page wait here. Text recognition lives in libmirvo-reader.so
// (Host/PictureReader.h), opened by the first reading, on the thread that reads.

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CalculatorWeb;
class Scheduler;
struct WebMessage;

class CalculatorHost final : public QObject {
    Q_OBJECT

public:
    /// Where the page's files come from: the folder "web" compiled into the program.
    static QString defaultRoot();
    /// "pendra://app/index.html".
    static QUrl startUrl();

    /// What the web engine needs before the application object exists: the shared OpenGL context put
    /// off until the first web view is made (so that loading the OpenGL driver never delays the
    /// window's first picture). Call once at the top of main().
    static void prepareApplication();

    /// The standard dialog for the page's file inputs, restricted to pictures and shown over
    /// `parent`'s window: several files when `multiple`; the chosen paths, or none on cancel.
    static QStringList choosePictures(QWidget* parent, bool multiple);

    /// A host serving the page from `root`. The application object owns the program's one host; tests
    /// make their own. `scheduler` times the waits between reloads of a page whose process keeps
    /// ending (the run's default scheduler when null).
    explicit CalculatorHost(QString root = defaultRoot(), QObject* parent = nullptr,
                            std::shared_ptr<Scheduler> scheduler = nullptr);
    ~CalculatorHost() override;

    /// Brings the calculator to the front; installed by the window entry each time the window content
    /// is shown, called by the hot key and the text service. Does nothing until then.
    std::function<void()> showCalculator = [] {};

    /// The page's web view; the first call opens the library, creates the view and starts loading the
    /// page. It is never made again: page views borrow it and hand it back. The window entry makes it
    /// once the window has been painted, so that neither loading the library nor starting the web
    /// engine delays the first picture of the window. Null when the library cannot be opened
    /// (`webUnavailable` tells why, once).
    QWidget* web();
    /// Makes the web view as `web` does, but opens the library on another thread first, so the main
    /// thread goes on answering (paints, input, later launches) meanwhile. Does nothing once the view
    /// is made or is being made.
    void webSoon();
    bool hasWeb() const { return view_ != nullptr; }
    /// The web view when it has been made, else null; never makes it.
    QWidget* madeWeb() const { return view_; }

    /// Runs a script in the page; `done` gets its value, or an invalid value when there is no page.
    void runScript(const QString& script, std::function<void(const QVariant&)> done);

    /// The page zoom: set by the page view for the size of its pane and applied again after every
    /// load, since a new document starts at the engine's default.
    double webZoom() const { return zoom_; }
    void setWebZoom(double zoom);

    /// Whether the page has said "ready" since its document was made.
    bool ready() const { return ready_; }
    /// Whether reloading has stopped: the page's process ended again and again before the page said
    /// "ready" (`webUnavailable` told why). The page stays empty until `tryAgain`.
    bool stopped() const { return stopped_; }
    /// Reloads a page that has stopped, with the count of its ends started afresh; does nothing
    /// otherwise.
    void tryAgain();
    /// Scripts waiting for "ready", oldest first.
    QStringList pending() const;

    /// Hands one message object to the page's `pendraReceive`, now when the page is ready, else once
    /// it is. A message that finds no `pendraReceive` (a new document that has not said "ready" yet,
    /// whose load the engine did not report) goes back to wait, in its place, for the next "ready".
    void send(const QJsonObject& message);
    /// Hands the clipboard's content to the page (text, else a picture, else picture files, else
    /// "empty").
    void sendClipboard();

    /// The description the page finds in `window.PENDRA_HOST`, as compact JSON: platform, brand,
    /// application name, version, shortcut, the page's saved settings with the interface language,
    /// and whether pictures can be read (`readsPictures`).
    static QByteArray hostJSON(bool readsPictures);
    /// The page's saved settings: every "pendra." entry of the user defaults whose value is text,
    /// without the prefix, then "lang" set from the interface language.
    static QJsonObject savedSettings();

    /// Handles one message from the page, given as the JSON text the page's handler carried.
    void receive(const QString& json);

    /// As the program ends: has the page write now what it would have written a moment later (the
    /// sheet just typed) and waits for its answer, at most `limit`. The page's earlier writes of
    /// those settings that arrive afterwards are older, and are not applied.
    void keepNow(std::chrono::milliseconds limit);
    /// After `keepNow`, for a program that goes on after all (the new instance of a change of language
    /// could not start): the page's writes are applied again.
    void resumeWrites() { kept_.clear(); }

signals:
    /// The web view has just been made (and its page requested).
    void webMade();
    /// The page cannot be shown, for `reason`: the host's library could not be opened, or the page's
    /// process ended too often in a row before the page was ready (`stopped`).
    void webUnavailable(const QString& reason);
    /// The page said "ready" and the waiting messages have gone to it.
    void webPageReady();
    /// A message from the page was handled (after its trace line and its action).
    void handled(const QString& command);

private:
    void makeWeb();
    void evaluate(const QString& script);
    void flush();
    void deliver(quint64 sequence, const QString& script);
    void putBack(quint64 sequence, const QString& script);
    void loadStarted();
    void loadEnded(bool committed, bool succeeded, const QString& error);
    void processEnded();
    void set(const WebMessage& message);
    void keep(const QVariant& answer);
    // Writes one of the page's settings (takes it out for no value); false for a key the page may not use.
    bool store(const QString& key, const std::optional<QString>& value);
    void recognise(qint64 id, const QJsonArray& images);
    void open(const QString& url);

    QString root_;
    std::shared_ptr<Scheduler> scheduler_;
    bool ready_ = false;
    // How often the page's process has ended since the page last said "ready", and whether reloading
    // has stopped.
    int endedInARow_ = 0;
    bool stopped_ = false;
    // Whether the page was ready when the current load started: a navigation that is refused or
    // stopped before it replaces the document leaves that document, and its readiness, in place.
    bool readyBeforeLoad_ = false;
    struct Waiting {
        quint64 sequence;
        QString script;
    };
    QList<Waiting> pending_;
    quint64 sent_ = 0;
    double zoom_ = 1.0;
    // Whether opening the library has been tried (it is tried once).
    bool tried_ = false;
    // Whether the library is being opened on another thread for `webSoon`.
    bool opening_ = false;
    std::unique_ptr<CalculatorWeb> engine_;
    QPointer<QWidget> view_;
    // The settings the page handed over whole as the program ends (`keepNow`).
    QSet<QString> kept_;
};
