/*
 * Carries out two kinds of scripted run chosen by launch arguments: one sends a text file to the
 * calculator page and saves the answer as text and picture, the other photographs a window. Both
 * are chains of delayed calls on a Scheduler that end in a Quit callback with an exit status and
 * the problems met. The calculator run polls the page, lets decide() judge each reply, and has a
 * separate limit timer that can end it first. Both Run classes finish with deleteLater(), so they
 * must be created on the heap.
 */
#include "MirvoApp/Host/Automation.h"

#include "MirvoApp/Base/UserDefaults.h"
#include "MirvoApp/Base/UserFile.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Automation {

// QCoreApplication::exit() only asks the event loop to end and then returns, so the callers'
// cleanup after this call still runs. With no event loop running it has no effect.
void quitApplication(int status, const QString& problem) {
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "mirvo-oskel: %s\n", problem.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    QCoreApplication::exit(status);
}

// The result is the problem, so nullopt means success. Encoding comes first: a null picture is
// reported before the file at `path` is touched.
std::optional<QString> writePicture(const QString& path, const QImage& picture) {
    const auto data = pngData(picture);
    if (!data) {
        return QStringLiteral("there was no picture to write to ") + path;
    }
    int error = 0;
    if (!UserFile::write(path, *data, UserFile::Links::replace, &error)) {
        return QStringLiteral("the picture could not be written to ") + path + QStringLiteral(": ") +
               UserFile::systemText(error);
    }
    return std::nullopt;
}

// Gives nullopt both for a null image and for a failed encoding, so a caller never receives
// partial PNG data.
std::optional<QByteArray> pngData(const QImage& picture) {
    if (picture.isNull()) {
        return std::nullopt;
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return data;
}

QImage picture(QWidget* widget) {
    if (!widget || widget->width() <= 0 || widget->height() <= 0) {
        return {};
    }
    // The image has one pixel for each logical pixel of the widget, whatever the screen's scale,
    // so a picture has the same dimensions on every display.
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    // A new QImage holds uninitialised memory; without the fill, places the widget does not paint
    // would show random pixels.
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

} // namespace Automation

namespace OskelTest {

// Scripts depend on these numbers. The window photographs also use the status of outputNotWritten,
// 4, for a picture that could not be saved.
int exitCode(Outcome outcome) {
    switch (outcome) {
    case Outcome::answered:
        return 0;
    case Outcome::timedOut:
        return 3;
    case Outcome::unreadableInput:
        return 2;
    case Outcome::outputNotWritten:
        return 4;
    }
    // Reached only by a value outside the enumerators above; the switch has no default, so a
    // compiler can warn when a new outcome is left out.
    return 1;
}

// An argument given with an empty value still counts as present; the run then starts and
// readInput() refuses the empty path.
std::optional<QString> input(const QHash<QString, QString>& arguments) {
    if (auto found = arguments.constFind(QStringLiteral("MirvoOskelTest")); found != arguments.constEnd()) {
        return *found;
    }
    return std::nullopt;
}

// The launch arguments are read at the first call and the result is kept for the life of the
// process.
std::optional<QString> input() {
    static const std::optional<QString> value = input(UserDefaults::launchArguments());
    return value;
}

// The suffix goes after the whole name, extension included: "sum.txt" gives "sum.txt.out.txt",
// beside the input.
QString answerPath(const QString& input) {
    return input + QStringLiteral(".out.txt");
}

QString picturePath(const QString& input) {
    return input + QStringLiteral(".out.png");
}

QString secondsText(double seconds) {
    std::array<char, 64> buffer{};
    // to_chars rounds the exact binary value as printf does, and never follows the C locale.
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds, std::chars_format::fixed, 1);
    // Fixed notation of a huge value does not fit the 64 characters: 1e70 alone needs 71 digits.
    if (error != std::errc()) {
        return QStringLiteral("0.0");
    }
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

// The headings stand on lines of their own. An empty message still leaves its empty line, so
// "MESSAGE", "" and "RESULT" follow each other.
QByteArray answerText(double seconds, const QString& message, const QString& result) {
    return (QStringLiteral("SECONDS ") + secondsText(seconds) + QStringLiteral("\nMESSAGE\n") + message +
            QStringLiteral("\nRESULT\n") + result + QStringLiteral("\n"))
        .toUtf8();
}

// `why` may be null and is written only on failure. The size is checked before reading and again
// while reading, and the text is returned only if all of it is valid UTF-8.
std::optional<QString> readInput(const QString& path, QString* why) {
    const auto refuse = [why](const QString& reason) -> std::optional<QString> {
        if (why) {
            *why = reason;
        }
        return std::nullopt;
    };
    // Reads errno when called, so it must come straight after the failed system call, before
    // anything else can change errno.
    const auto systemError = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    if (path.isEmpty()) {
        return refuse(QStringLiteral("no file named"));
    }
    // Non-blocking, so that a FIFO nobody writes to (or a device) cannot hold the program here; such
    // a file is refused below before anything is read from it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return refuse(systemError());
    }
    // Closes the descriptor on every return below. The guard runs after the returned reason has
    // been built, so close() cannot disturb the errno being reported.
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    struct stat info {};
    // Asks about the open descriptor, not the path, so the checks apply to the very file that is
    // read even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        return refuse(systemError());
    }
    if (!S_ISREG(info.st_mode)) {
        return refuse(QStringLiteral("not a regular file"));
    }
    const QString tooLarge = QStringLiteral("larger than %1 bytes").arg(maximumInputSize);
    if (info.st_size > maximumInputSize) {
        return refuse(tooLarge);
    }
    // The file may grow while it is read: one byte past the limit is enough to know.
    QByteArray bytes(static_cast<qsizetype>(info.st_size) + 1, Qt::Uninitialized);
    // The buffer is one byte longer than the reported size, so a file that does not grow reaches
    // its end with room left and is never reallocated.
    qsizetype done = 0;
    for (;;) {
        // A full buffer means the file grew. A reported 100 bytes start with 101, then 202, and so
        // on up to maximumInputSize + 1; filling that last size proves the file too large.
        if (done == bytes.size()) {
            if (bytes.size() > maximumInputSize) {
                return refuse(tooLarge);
            }
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, maximumInputSize + 1));
        }
        const ssize_t count = ::read(fd, bytes.data() + done, static_cast<std::size_t>(bytes.size() - done));
        // A signal interrupted the call before any byte was read, so the same read is tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return refuse(systemError());
        }
        if (count == 0) {
            break;
        }
        done += count;
    }
    // Drops the uninitialised tail, which would otherwise be decoded as text.
    bytes.truncate(done);
    // Stateless makes a sequence cut off at the end of the data an error instead of keeping it for
    // a next call that never comes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion happens on assignment to a QString, because decode() returns a lazy object.
    // With `auto` here, hasError() would be asked before anything was decoded.
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return refuse(QStringLiteral("not UTF-8 text"));
    }
    return text;
}

// Evaluates to an array of two strings, message first and result second, the order readReply()
// relies on. A missing or hidden element gives an empty string.
QString pollScript() {
    return QStringLiteral(
        "[document.querySelector('#aimsg') && !document.querySelector('#aimsg').hidden ? "
        "document.querySelector('#aimsg').innerText : '', document.querySelector('#result') && "
        "!document.querySelector('#result').hidden ? document.querySelector('#result').innerText : '']");
}

// A reply of any other shape becomes an empty WebText, which decide() treats as a page showing
// nothing yet, so a failed evaluation costs one poll rather than the run. Further strings after
// the second are ignored.
WebText readReply(const QVariant& reply) {
    if (reply.typeId() != QMetaType::QVariantList) {
        return {};
    }
    const QVariantList items = reply.toList();
    if (items.size() < 2) {
        return {};
    }
    for (const QVariant& item : items) {
        if (item.typeId() != QMetaType::QString) {
            return {};
        }
    }
    return {items[0].toString(), items[1].toString()};
}

// The answer is tested before the limit, so a finished answer seen after giveUpAfter still counts
// as answered. A progress text blocks the answer even when a result is already visible.
Step decide(const WebText& shown, double elapsed) {
    const bool working = shown.message.contains(QStringLiteral("Gemini…")) ||
                         shown.message.contains(QStringLiteral("المسألة…"));
    const bool showsSomething = !shown.message.isEmpty() || !shown.result.isEmpty();
    if (!working && showsSomething && elapsed > earliestAnswer) {
        return Step::answer;
    }
    if (elapsed > giveUpAfter) {
        return Step::giveUp;
    }
    return Step::wait;
}

Run::Run(QString input, WebPage webPage, std::shared_ptr<Scheduler> scheduler, Automation::Quit quit,
         QObject* parent)
    : QObject(parent), input_(std::move(input)), webPage_(std::move(webPage)),
      scheduler_(std::move(scheduler)), quit_(std::move(quit)) {}

void Run::start() {
    QString why;
    const auto text = readInput(input_, &why);
    if (!text) {
        // Waiting would never produce an answer; a script is better told at once.
        finished_ = true;
        quit_(exitCode(Outcome::unreadableInput),
              QStringLiteral("the test input ") + input_ + QStringLiteral(" cannot be used: ") + why);
        deleteLater();
        return;
    }
    // Taken before the page is shown, so the reported seconds include showing the page and handing
    // over the text.
    started_ = scheduler_->now();
    // The limit has its own timer: a page too busy to answer a poll would otherwise never be asked
    // again, and the run would never end.
    limit_ = scheduler_->after(giveUpAfter, this, [this] { finish(lastShown_, Outcome::timedOut); });
    webPage_.showCalculator();
    webPage_.send(QJsonObject{{QStringLiteral("text"), *text}});
    nextPoll_ = scheduler_->after(pollInterval, this, [this] { poll(); });
}

void Run::poll() {
    // One poll at a time: a busy page is not handed a pile of scripts.
    webPage_.evaluate(pollScript(), [self = QPointer<Run>(this)](const QVariant& reply) {
        // The reply comes later: the run may be deleted by then, or the limit timer may have
        // finished it. Such a late reply must not write the files or quit again.
        if (!self || self->finished_) {
            return;
        }
        const WebText shown = readReply(reply);
        // Kept for the limit timer, which has no reply of its own and writes whatever the page
        // showed last.
        self->lastShown_ = shown;
        switch (decide(shown, self->scheduler_->now() - self->started_)) {
        case Step::answer:
            self->finish(shown, Outcome::answered);
            break;
        case Step::giveUp:
            self->finish(shown, Outcome::timedOut);
            break;
        case Step::wait:
            // The next poll is scheduled only once this reply is handled, so the true interval is
            // pollInterval plus the page's response time.
            self->nextPoll_ =
                self->scheduler_->after(pollInterval, self, [run = self.data()] { run->poll(); });
            break;
        }
    });
}

// Reached from the limit timer or from a poll's reply; the first one wins and later calls return
// at once.
void Run::finish(const WebText& shown, Outcome outcome) {
    if (finished_) {
        return;
    }
    finished_ = true;
    // Cancelling both keeps a pending poll or limit from firing between here and the deferred
    // deletion.
    for (const auto& call : {limit_, nextPoll_}) {
        if (call) {
            call->cancel();
        }
    }
    QStringList problems;
    if (outcome == Outcome::timedOut) {
        problems.append(QStringLiteral("the calculator page gave no answer within %1 s").arg(giveUpAfter));
    }
    // Both outputs are attempted even if the first fails, so what the page showed is kept as far
    // as possible.
    int error = 0;
    if (!UserFile::write(answerPath(input_),
                         answerText(scheduler_->now() - started_, shown.message, shown.result),
                         UserFile::Links::replace, &error)) {
        problems.append(QStringLiteral("the answer could not be written to ") + answerPath(input_) +
                        QStringLiteral(": ") + UserFile::systemText(error));
        // Replaces a time-out in the status but not in the text: a run that timed out and could
        // not write exits with 4 and reports both problems.
        outcome = Outcome::outputNotWritten;
    }
    if (const auto problem = Automation::writePicture(picturePath(input_), webPage_.snapshot())) {
        problems.append(*problem);
        outcome = Outcome::outputNotWritten;
    }
    quit_(exitCode(outcome), problems.join(QStringLiteral("; ")));
    deleteLater();
}

} // namespace OskelTest

namespace OskelShot {

// An unknown value gives nullopt just as a missing argument does. A Target without a module stands
// for the month picker, which is no Module and is therefore tested first.
std::optional<Target> target(const QHash<QString, QString>& arguments) {
    const auto found = arguments.constFind(QStringLiteral("MirvoOskelShot"));
    if (found == arguments.constEnd()) {
        return std::nullopt;
    }
    if (*found == QStringLiteral("monthpicker")) {
        return Target{std::nullopt, picturePath(*found), webPicturePath()};
    }
    if (const auto module = Module::fromRaw(found->toStdString())) {
        return Target{*module, picturePath(*found), webPicturePath()};
    }
    return std::nullopt;
}

namespace {

// Accepts a piece only if the whole of it is a number, so "12px" fails. from_chars refuses a
// leading plus sign, hence its removal; it does accept "inf" and "nan", which size() rejects.
std::optional<double> number(const QString& piece) {
    QByteArray bytes = piece.toUtf8();
    if (bytes.startsWith('+')) {
        bytes.remove(0, 1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), value);
    if (error != std::errc() || end != bytes.constData() + bytes.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Reads "1280x800". Pieces that are empty or no number are dropped before counting, so
// "1280xfoox800" also gives 1280 by 800, while "1280" alone gives nullopt.
std::optional<QSize> size(const QString& text) {
    std::vector<double> numbers;
    for (const QString& piece : text.split(u'x', Qt::SkipEmptyParts)) {
        if (const auto value = number(piece)) {
            numbers.push_back(*value);
        }
    }
    if (numbers.size() != 2) {
        return std::nullopt;
    }
    // A window cannot take a size of no pixels, or one beyond what a widget can hold.
    for (double value : numbers) {
        // Checked before rounding: 0.6 is refused although it would round to 1, and the casts
        // below cannot overflow.
        if (!std::isfinite(value) || value < 1 || value > QWIDGETSIZE_MAX) {
            return std::nullopt;
        }
    }
    return QSize(static_cast<int>(std::lround(numbers[0])), static_cast<int>(std::lround(numbers[1])));
}

std::optional<QSize> size(const QHash<QString, QString>& arguments) {
    const auto found = arguments.constFind(QStringLiteral("MirvoOskelSize"));
    return found == arguments.constEnd() ? std::nullopt : size(*found);
}

// Only the presence of the argument counts; its value is not looked at.
bool scroll(const QHash<QString, QString>& arguments) {
    return arguments.contains(QStringLiteral("MirvoOskelScroll"));
}

bool demo(const QHash<QString, QString>& arguments) {
    return arguments.contains(QStringLiteral("MirvoOskelDemo"));
}

bool demo() {
    return demo(UserDefaults::launchArguments());
}

QString picturePath(const QString& value) {
    return QStringLiteral("/tmp/mirvo-shot-") + value + QStringLiteral(".png");
}

QString webPicturePath() {
    return QStringLiteral("/tmp/mirvo-shot-calculator-web.png");
}

namespace {

/// How far the content of `area` reaches below its visible part, in pixels.
int overflow(QAbstractScrollArea* area) {
    const QScrollBar* bar = area->verticalScrollBar();
    const int range = bar->maximum() - bar->minimum();
    // In rows, a range of 10 with a first row 24 pixels high counts as 240 pixels; the first row
    // stands for all. sizeHintForRow() is -1 for an empty view, which max() turns into 1.
    if (auto* view = qobject_cast<QAbstractItemView*>(area);
        view && view->verticalScrollMode() == QAbstractItemView::ScrollPerItem) {
        // Such a view counts its range in rows.
        return range * std::max(1, view->sizeHintForRow(0));
    }
    return range;
}

// Areas with 20 pixels or less hidden stay where they are and are not counted.
void scrollOne(QWidget* widget, int& scrolled) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget); area && overflow(area) > 20) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        ++scrolled;
    }
}

} // namespace

// Returns how many areas were moved; a null root gives 0, so pictures() need not check for a
// window.
int scrollToEnd(QWidget* root) {
    int scrolled = 0;
    if (!root) {
        return scrolled;
    }
    scrollOne(root, scrolled);
    // findChildren walks depth first, each widget before its own children.
    for (QWidget* child : root->findChildren<QWidget*>()) {
        scrollOne(child, scrolled);
    }
    return scrolled;
}

Run::Run(Target target, std::optional<QSize> size, bool scroll, Windows windows,
         std::shared_ptr<Scheduler> scheduler, Automation::Quit quit, QObject* parent)
    : QObject(parent), target_(std::move(target)), size_(size), scroll_(scroll), windows_(std::move(windows)),
      scheduler_(std::move(scheduler)), quit_(std::move(quit)) {}

// From here the order is resize(), pictures(), windowPicture(), with a delay after each change so
// that the window can settle before it is photographed.
void Run::start() {
    if (target_.module) {
        windows_.select(*target_.module);
    }
    scheduler_->after(firstDelay, this, [this] { resize(); });
}

void Run::resize() {
    QWidget* window = windows_.mainWindow();
    // Without a requested size or a window nothing is resized and oldFrame_ stays empty, so
    // windowPicture() has nothing to restore.
    if (!size_ || !window) {
        pictures();
        return;
    }
    // Must be read before the resize, since windowPicture() puts the window back to this frame.
    oldFrame_ = window->geometry();
    window->resize(*size_);
    window->move(0, 0);
    window->repaint();
    scheduler_->after(resizeSettle, this, [this] { pictures(); });
}

void Run::pictures() {
    // The web page's own snapshot is taken before any scrolling. A failure is only noted, so the
    // window picture is still attempted.
    if (target_.module == Module::calculator && windows_.webSnapshot) {
        if (const auto problem = Automation::writePicture(target_.webPicture, windows_.webSnapshot())) {
            problems_.append(*problem);
        }
    }
    if (!scroll_) {
        windowPicture();
        return;
    }
    scrollToEnd(windows_.mainWindow());
    scheduler_->after(scrollSettle, this, [this] { windowPicture(); });
}

// A missing window needs no separate branch: Automation::picture() returns a null image for it,
// and writePicture() turns that into a problem.
void Run::windowPicture() {
    QWidget* window = windows_.mainWindow();
    if (const auto problem = Automation::writePicture(target_.picture, Automation::picture(window))) {
        problems_.append(*problem);
    }
    // Restored only after the picture is taken, otherwise the picture would have the old size.
    if (oldFrame_ && window) {
        window->setGeometry(*oldFrame_);
    }
    // A script must not take an old picture left at the same name for this run's.
    quit_(problems_.isEmpty() ? 0 : OskelTest::exitCode(OskelTest::Outcome::outputNotWritten),
          problems_.join(QStringLiteral("; ")));
    deleteLater();
}

// Takes over `grid`: adding it to the layout makes it a child of the new window, and closing that
// window deletes both. The caller must not use or delete `grid` afterwards.
void photographAlone(QWidget* grid, const QString& path, std::shared_ptr<Scheduler> scheduler,
                     Automation::Quit quit) {
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    window->resize(330, 360);
    window->resize(window->sizeHint());
    window->show();
    // The delay lets the shown window be laid out before it is rendered. The picture is written
    // before close(), which schedules the window's deletion.
    scheduler->after(monthPickerDelay, window, [window, path, quit = std::move(quit)] {
        const auto problem = Automation::writePicture(path, Automation::picture(window));
        quit(problem ? OskelTest::exitCode(OskelTest::Outcome::outputNotWritten) : 0,
             problem.value_or(QString()));
        window->close();
    });
}

} // namespace OskelShot
