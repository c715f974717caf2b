#pragma once

// The launch switches that let scripts drive the program without a person at the keyboard:
//
//   -MirvoOskelTest PATH        the calculator page computes the file's text; the answer goes to
//                               PATH.out.txt, a picture of the page to PATH.out.png, then the program
//                               quits (status 0 for an answer, 2 for input it cannot use, 3 for no
//                               answer in time, 4 when the answer or the picture was not written, so a
//                               script can tell them apart; every non-zero status with one line on
//                               stderr that says why)
//   -MirvoOskelShot VALUE       a module's page (or "monthpicker", the month grid alone) is photographed
//                               (status 0, or 4 with a line on stderr when a picture was not written)
//   -MirvoOskelSize WxH         ... with the main window at that size first
//   -MirvoOskelScroll any       ... with every scroll view scrolled to its end first
//   -MirvoOskelDemo any         sample content on the words, best-buy and QR pages
//
// The rules (names, formats, timing, decisions) are free functions tested on their own; the two runs
// are small objects that reach the page and the windows only through the hooks they are given, and
// wait on a Scheduler, so their steps are tested by moving a clock.

#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Base/Scheduler.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace Automation {

/// How an automation run ends: the program's exit status and, for a failure, one line saying why
/// (empty for success).
using Quit = std::function<void(int status, const QString& problem)>;
/// The program's own ending: the problem on stderr as "mirvo-oskel: <problem>", then the event loop
/// ends with the status.
void quitApplication(int status, const QString& problem);

/// Writes the picture as PNG to `path`, replacing a link there rather than following it (UserFile);
/// when it cannot, the one-line reason.
std::optional<QString> writePicture(const QString& path, const QImage& picture);

/// The picture as PNG data at its own pixel size; none when it is empty or cannot be encoded.
std::optional<QByteArray> pngData(const QImage& picture);

/// A widget's picture at scale 1: one picture pixel per logical pixel, whatever the screen's scale.
QImage picture(QWidget* widget);

} // namespace Automation

namespace OskelTest {

constexpr double pollInterval = 0.5;
/// An answer is not taken before this, so the page has time to replace what it showed before.
constexpr double earliestAnswer = 1.5;
/// The run ends this long after it started, whatever the page does (also when it never answers a
/// poll); a page that never says "ready" ends the launch this long after the switch was set up.
constexpr double giveUpAfter = 120.0;
/// The largest input taken, in bytes: more is not something a page computes in time.
constexpr qint64 maximumInputSize = 10 * 1024 * 1024;

/// How a test run ends; the program's exit status tells a script which.
enum class Outcome { answered, timedOut, unreadableInput, outputNotWritten };
int exitCode(Outcome outcome);

/// The "MirvoOskelTest" value of an argument domain, taken literally ("~" stays "~").
std::optional<QString> input(const QHash<QString, QString>& arguments);
/// The value given to this run, read once.
std::optional<QString> input();

/// The answer and picture files: the input path with ".out.txt" and ".out.png" appended.
QString answerPath(const QString& input);
QString picturePath(const QString& input);

/// "SECONDS s\nMESSAGE\n<message>\nRESULT\n<result>\n" in UTF-8, the seconds with one decimal and a
/// point whatever the locale.
QByteArray answerText(double seconds, const QString& message, const QString& result);
/// The seconds with exactly one decimal, rounded as printf's "%.1f" rounds, with a point.
QString secondsText(double seconds);

/// The file's whole text when it is a regular file of at most `maximumInputSize` bytes of UTF-8 text;
/// none otherwise, with `why` (if given) saying what is wrong. It never waits: the file is opened
/// without blocking and anything but a regular file (a FIFO, a device) is refused before it is read.
std::optional<QString> readInput(const QString& path, QString* why = nullptr);

/// What the page shows: the message element's text, then the result element's.
struct WebText {
    QString message;
    QString result;
    friend bool operator==(const WebText&, const WebText&) = default;
};

/// The script evaluated in the page on every poll; it yields [message, result].
QString pollScript();
/// The script's reply read as two texts; anything but an array of (at least) two texts reads as two
/// empty texts.
WebText readReply(const QVariant& reply);

/// After one poll `elapsed` seconds into the run: keep waiting, take the answer, or give up.
enum class Step { wait, answer, giveUp };
Step decide(const WebText& shown, double elapsed);

/// The page side of a run, as the calculator host offers it.
struct WebPage {
    std::function<void()> showCalculator;
    std::function<void(const QJsonObject& message)> send;
    std::function<void(const QString& script, std::function<void(const QVariant&)> done)> evaluate;
    /// The page as shown now (a null picture when there is none).
    std::function<QImage()> snapshot;
};

/// One run, started when the page says "ready". It deletes itself once it has asked to quit.
class Run final : public QObject {
    Q_OBJECT

public:
    /// `quit` receives the exit status and the reason of a failure; the application passes
    /// Automation::quitApplication.
    Run(QString input, WebPage webPage, std::shared_ptr<Scheduler> scheduler, Automation::Quit quit,
        QObject* parent = nullptr);

    /// Reads the input and sends it to the page, or quits at once when it cannot be read.
    void start();

private:
    void poll();
    void finish(const WebText& shown, Outcome outcome);

    QString input_;
    WebPage webPage_;
    std::shared_ptr<Scheduler> scheduler_;
    Automation::Quit quit_;
    double started_ = 0;
    bool finished_ = false;
    /// What the page showed at the last poll it answered.
    WebText lastShown_;
    std::shared_ptr<ScheduledCall> limit_;
    std::shared_ptr<ScheduledCall> nextPoll_;
};

} // namespace OskelTest

namespace OskelShot {

constexpr double firstDelay = 3.0;
constexpr double resizeSettle = 1.5;
constexpr double scrollSettle = 0.8;
constexpr double monthPickerDelay = 1.5;

/// What "MirvoOskelShot" asks for: a module's page, or the month grid alone.
struct Target {
    std::optional<Module> module; // none for the month grid
    QString picture;              // where the picture goes
    QString webPicture;           // where the calculator page's own picture goes
};
/// None for a missing value or one that names neither a module nor "monthpicker".
std::optional<Target> target(const QHash<QString, QString>& arguments);

/// "MirvoOskelSize": the text split at every "x" (empty pieces dropped), each piece a number (pieces
/// that are not dropped); a size only when exactly two numbers result, both finite and above zero.
std::optional<QSize> size(const QString& text);
std::optional<QSize> size(const QHash<QString, QString>& arguments);

bool scroll(const QHash<QString, QString>& arguments);
/// Sample content on the words, best-buy and QR pages: "MirvoOskelDemo" given, with any value.
bool demo(const QHash<QString, QString>& arguments);
bool demo();

/// "/tmp/mirvo-shot-<value>.png" and the calculator page's own "/tmp/mirvo-shot-calculator-web.png".
QString picturePath(const QString& value);
QString webPicturePath();

/// Scrolls every scroll area in `root` (itself first, then its descendants in order) whose content is
/// more than 20 pixels taller than its visible part to the end of that content. How many it scrolled.
int scrollToEnd(QWidget* root);

/// The window side of a screenshot run.
struct Windows {
    /// The main window now (looked up anew at every step); null when there is none.
    std::function<QWidget*()> mainWindow;
    /// Brings the module's page on screen.
    std::function<void(Module)> select;
    /// The calculator page alone as shown now (a null picture when there is none).
    std::function<QImage()> webSnapshot;
};

/// One screenshot run of a module's page. It deletes itself once it has asked to quit.
class Run final : public QObject {
    Q_OBJECT

public:
    Run(Target target, std::optional<QSize> size, bool scroll, Windows windows,
        std::shared_ptr<Scheduler> scheduler, Automation::Quit quit, QObject* parent = nullptr);

    /// Selects the module and takes the pictures `firstDelay` later.
    void start();

private:
    void resize();
    void pictures();
    void windowPicture();

    Target target_;
    std::optional<QSize> size_;
    bool scroll_;
    Windows windows_;
    std::shared_ptr<Scheduler> scheduler_;
    Automation::Quit quit_;
    std::optional<QRect> oldFrame_;
    /// Why a picture was not written, one reason each.
    QStringList problems_;
};

/// The month grid alone: `grid` becomes the content of a window of its own, sized to fit it, and is
/// photographed to `path` `monthPickerDelay` later; then the program quits. The window lives until then.
void photographAlone(QWidget* grid, const QString& path, std::shared_ptr<Scheduler> scheduler,
                     Automation::Quit quit);

} // namespace OskelShot
