// The automation switches in the program itself, with the real web engine and pages on the offscreen
// platform. Each case has its own config, data and runtime folders and database. The screenshot files
// have fixed names under /tmp, so each case photographs a value no other case uses, and checks that
// the file was written by its own run rather than removing it first.

#include "MirvoApp/Base/AppModel.h"
#include "MirvoCore/Store/Store.h"

#include "Support/AppEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[maybe_unused]] const bool environment = AppTest::useEnvironment();

// Generous: the web engine's first start on a loaded machine; only a hang reaches it.
constexpr int runLimitMs = 180'000;

class ProgramRun : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* sub : {"home", "config", "data", "cache", "runtime"}) {
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QString::fromLatin1(sub)));
        }
        QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (::geteuid() == 0) {
            environment_.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        }
        environment_.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
        environment_.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        environment_.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        environment_.insert(QStringLiteral("XDG_CACHE_HOME"), dir_.filePath(QStringLiteral("cache")));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
        environment_.insert(QStringLiteral("MIRVO_TRACE"), trace_);
    }
    void TearDown() override {
        if (running_.state() != QProcess::NotRunning) {
            running_.kill();
            running_.waitForFinished(10'000);
        }
    }

    void start(QStringList arguments) {
        arguments.prepend(database_);
        arguments.prepend(QStringLiteral("-MirvoDatabase"));
        running_.setProcessEnvironment(environment_);
        // The program's own lines on stderr are read by the cases that check them; the rest of its
        // output stays in the test's log.
        running_.setProcessChannelMode(captureErrors_ ? QProcess::ForwardedOutputChannel
                                                      : QProcess::ForwardedChannels);
        running_.start(program_, arguments);
        ASSERT_TRUE(running_.waitForStarted(30'000)) << running_.errorString().toStdString();
    }
    /// The exit status of a run that ended on its own; -1 when it crashed or did not end.
    int finish() {
        if (!running_.waitForFinished(runLimitMs) || running_.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        return running_.exitCode();
    }

    /// The lines the program itself wrote on stderr (the web engine's own are left out).
    QStringList complaints() {
        QStringList lines;
        for (const QString& line : QString::fromLocal8Bit(running_.readAllStandardError()).split(u'\n')) {
            if (line.startsWith(QStringLiteral("mirvo-oskel: "))) {
                lines.append(line);
            }
        }
        return lines;
    }

    QString traced() const {
        QFile file(trace_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir_;
    QString database_ = dir_.filePath(QStringLiteral("x.sqlite"));
    QString trace_ = dir_.filePath(QStringLiteral("trace.log"));
    QString program_ = QStringLiteral(MIRVO_APP_BINARY);
    QProcessEnvironment environment_;
    QProcess running_;
    bool captureErrors_ = false;
};

void put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// Whether the picture shows anything: more than one colour.
bool drawn(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != picture.pixel(0, 0)) {
                return true;
            }
        }
    }
    return false;
}

// ---- The test-run switch ----

TEST_F(ProgramRun, TestRunWritesThePageAnswerAndPictureBesideTheFileAndQuits) {
    static const QRegularExpression layout(
        QStringLiteral("\\ASECONDS (\\d+\\.\\d)\\nMESSAGE\\n(.*)\\nRESULT\\n(.*)\\n\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    // The Arabic page writes its answers with the same digits, and the seconds keep their point.
    for (const char* language : {"en", "ar"}) {
        const QString input = dir_.filePath(QStringLiteral("case-%1.txt").arg(QLatin1String(language)));
        put(input, "12 + 30");
        // The program last ran on another page: the calculator is brought up for the run.
        AppModel(std::make_shared<Store>(database_.toStdString())).setSelection(Module::percent);
        QFile::remove(trace_);
        start({QStringLiteral("-AppleLanguages"), QString::fromLatin1(language),
               QStringLiteral("-MirvoOskelTest"), input});
        ASSERT_EQ(finish(), 0) << language << traced().toStdString();

        QFile answer(input + QStringLiteral(".out.txt"));
        ASSERT_TRUE(answer.open(QIODevice::ReadOnly)) << language;
        const QString text = QString::fromUtf8(answer.readAll());
        const auto match = layout.match(text);
        ASSERT_TRUE(match.hasMatch()) << language << text.toStdString();
        // The answer is never taken before the page has had 1.5 s to replace what it showed.
        EXPECT_GE(match.captured(1).toDouble(), 1.5) << language;
        EXPECT_EQ(match.captured(3), QStringLiteral("42.00")) << language << text.toStdString();

        QImage picture;
        ASSERT_TRUE(picture.load(input + QStringLiteral(".out.png"))) << language;
        EXPECT_GT(picture.width(), 100) << language;
        EXPECT_GT(picture.height(), 100) << language;
        EXPECT_TRUE(drawn(picture)) << language << ": the page's picture is blank";
        EXPECT_TRUE(traced().contains(QStringLiteral("calculator view"))) << language;
    }
}

/// How many pixels of the picture's region (fractions of its size) are dark: typed text, not the
/// faint placeholder, the paper or the column behind the answers.
int inked(const QImage& picture, double left, double top, double right, double bottom) {
    int count = 0;
    for (int y = int(picture.height() * top); y < int(picture.height() * bottom); ++y) {
        for (int x = int(picture.width() * left); x < int(picture.width() * right); ++x) {
            count += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
        }
    }
    return count;
}

TEST_F(ProgramRun, TestRunOfAnEmptySheetOrALongOneAnswersAtOnceWithThePageShowingTheSheet) {
    static const QRegularExpression layout(
        QStringLiteral("\\ASECONDS (\\d+\\.\\d)\\nMESSAGE\\n(.*)\\nRESULT\\n(.*)\\n\\z"),
        QRegularExpression::DotMatchesEverythingOption);
    // A price list of names, item numbers and prices: only the prices add up.
    QByteArray list;
    qint64 cents = 0;
    for (int i = 1; i <= 2000; ++i) {
        const int price = (i * 7919) % 100000;
        cents += price;
        list += QStringLiteral("Widget item %1 %2.%3\n")
                    .arg(i)
                    .arg(price / 100)
                    .arg(price % 100, 2, 10, QLatin1Char('0'))
                    .toUtf8();
    }
    QString total = QString::number(cents / 100);
    for (qsizetype at = total.size() - 3; at > 0; at -= 3) {
        total.insert(at, u',');
    }
    total += QStringLiteral(".%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    struct Case {
        const char* name;
        QByteArray text;
        bool answered; // a result, or only a message
    };
    std::map<std::string, QImage> pictures;
    for (const Case& c : {Case{"empty", "", false}, Case{"words", "Groceries\nfor the week\n", false},
                          Case{"long", list, true}}) {
        const QString input = dir_.filePath(QStringLiteral("%1.txt").arg(QLatin1String(c.name)));
        put(input, c.text);
        start({QStringLiteral("-MirvoOskelTest"), input});
        // Status 0: the page showed its answer, rather than leaving the run to give up after two minutes.
        ASSERT_EQ(finish(), 0) << c.name << traced().toStdString();
        QFile answer(input + QStringLiteral(".out.txt"));
        ASSERT_TRUE(answer.open(QIODevice::ReadOnly)) << c.name;
        const QString text = QString::fromUtf8(answer.readAll());
        const auto match = layout.match(text);
        ASSERT_TRUE(match.hasMatch()) << c.name << text.toStdString();
        std::cout << c.name << ": answered after " << match.captured(1).toStdString() << " s\n";
        if (c.answered) {
            EXPECT_EQ(match.captured(3), total) << c.name;
        } else {
            EXPECT_FALSE(match.captured(2).isEmpty()) << c.name << ": no word of why there is no answer";
            EXPECT_TRUE(match.captured(3).isEmpty()) << c.name << text.toStdString();
        }
        ASSERT_TRUE(pictures[c.name].load(input + QStringLiteral(".out.png"))) << c.name;
    }
    // The picture of the long sheet shows its lines and their answers; the empty sheet's shows no
    // text but its faint placeholder.
    const QImage& empty = pictures["empty"];
    const QImage& long_ = pictures["long"];
    EXPECT_LT(inked(empty, 0.0, 0.12, 0.55, 0.7), 50);
    EXPECT_GT(inked(long_, 0.0, 0.12, 0.55, 0.7), 1000) << "the sheet's lines are not in the picture";
    EXPECT_GT(inked(long_, 0.7, 0.12, 1.0, 0.7), 500) << "the lines' answers are not in the picture";
}

TEST_F(ProgramRun, TestRunOfAFileThatCannotBeReadQuitsAtOnceWithAFailureStatus) {
    put(path("latin1.txt"), "12 \xd7 3\n");
    put(path("twenty.txt"), QByteArray(20'000'000, '1'));
    // Nobody ever writes to it: reading it the ordinary way would wait for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
    struct Case {
        const char* name;
        QString input;
        QString why;
    };
    const Case cases[] = {
        {"missing file", path("missing.txt"), QStringLiteral("No such file or directory")},
        {"a folder", dir_.path(), QStringLiteral("not a regular file")},
        {"not UTF-8", path("latin1.txt"), QStringLiteral("not UTF-8 text")},
        {"a FIFO", path("fifo"), QStringLiteral("not a regular file")},
        {"20 MB", path("twenty.txt"), QStringLiteral("larger than 10485760 bytes")},
    };
    captureErrors_ = true;
    environment_.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    for (const Case& c : cases) {
        QFile::remove(trace_);
        start({QStringLiteral("-MirvoOskelTest"), c.input});
        EXPECT_EQ(finish(), 2) << c.name;
        EXPECT_EQ(complaints(), QStringList(QStringLiteral("mirvo-oskel: the test input ") + c.input +
                                            QStringLiteral(" cannot be used: ") + c.why))
            << c.name;
        // It did not wait for the page: the web engine was never started.
        EXPECT_FALSE(traced().contains(QStringLiteral("web view made"))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(c.input + QStringLiteral(".out.txt"))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(c.input + QStringLiteral(".out.png"))) << c.name;
    }
}

/// Puts a link to (else a copy of) `file` at `path`, making its folder; the program finds its library
/// from the path it was started by, so a link stands for a program installed there.
bool placeAt(const QString& file, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ::link(QFile::encodeName(file).constData(), QFile::encodeName(path).constData()) == 0 ||
           QFile::copy(file, path);
}

TEST_F(ProgramRun, TheLibrariesAreFoundBesideTheProgramOrWhereTheyAreInstalledElseTheRunSaysSo) {
    const QString installed = path("prefix/bin/mirvo-oskel");
    ASSERT_TRUE(placeAt(QStringLiteral(MIRVO_APP_BINARY), installed));
    for (const QString& library : {QStringLiteral(MIRVO_HOST_LIBRARY), QStringLiteral(MIRVO_READER_LIBRARY),
                                   QStringLiteral(MIRVO_MEDIA_LIBRARY), QStringLiteral(MIRVO_HTTP_LIBRARY),
                                   QStringLiteral(MIRVO_QR_LIBRARY)}) {
        ASSERT_TRUE(
            placeAt(library, QDir::cleanPath(path("prefix/bin/") + QStringLiteral(MIRVO_HOST_LIBRARY_DIR) +
                                             u'/' + QFileInfo(library).fileName())));
    }
    const QString alone = path("alone/mirvo-oskel");
    ASSERT_TRUE(placeAt(QStringLiteral(MIRVO_APP_BINARY), alone));

    const QString input = path("case.txt");
    put(input, "12 + 30");
    program_ = installed;
    start({QStringLiteral("-MirvoOskelTest"), input});
    ASSERT_EQ(finish(), 0) << traced().toStdString();
    QFile answer(input + QStringLiteral(".out.txt"));
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    EXPECT_TRUE(answer.readAll().endsWith("RESULT\n42.00\n"));

    // Without the library the page cannot load: the run ends at once with the page's status and the
    // reason, rather than at the two-minute limit.
    QFile::remove(input + QStringLiteral(".out.txt"));
    captureErrors_ = true;
    program_ = alone;
    start({QStringLiteral("-MirvoOskelTest"), input});
    EXPECT_EQ(finish(), 3);
    const QStringList said = complaints();
    ASSERT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
    EXPECT_TRUE(said.front().startsWith(QStringLiteral("mirvo-oskel: the calculator page cannot start: ") +
                                        path("alone/libmirvo-calculator-host.so") +
                                        QStringLiteral(": not found")))
        << said.front().toStdString();
    EXPECT_FALSE(QFileInfo::exists(input + QStringLiteral(".out.txt")));

    // The QR page draws its code with its library where it is installed; without it, it says why.
    auto qrComplaints = [this] {
        return complaints().filter(QStringLiteral("mirvo-oskel: QR codes cannot be made: "));
    };
    program_ = installed;
    start({QStringLiteral("-MirvoOskelShot"), QStringLiteral("qr")});
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(qrComplaints(), QStringList());
    program_ = alone;
    start({QStringLiteral("-MirvoOskelShot"), QStringLiteral("qr")});
    EXPECT_EQ(finish(), 0);
    const QStringList qrSaid = qrComplaints();
    ASSERT_EQ(qrSaid.size(), 1);
    EXPECT_TRUE(qrSaid.front().contains(path("alone/libmirvo-qr.so") + QStringLiteral(": not found")))
        << qrSaid.front().toStdString();
}

TEST_F(ProgramRun, TestRunWhoseAnswerCannotBeWrittenEndsWithAFailureStatusAndSaysWhy) {
    // The input's folder is read-only for the program: through a read-only bind mount in a mount
    // namespace of its own when this runs as root (to whom permissions mean nothing), else by its mode.
    const QString folder = path("readonly");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString input = folder + QStringLiteral("/case.txt");
    put(input, "12 + 30");
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                  QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    const QByteArray mountPoint = QFile::encodeName(folder);
    if (::geteuid() == 0) {
        const pid_t probe = ::fork();
        if (probe == 0) {
            _exit(::unshare(CLONE_NEWNS) == 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(probe, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            GTEST_SKIP() << "running as root without the right to make a mount namespace";
        }
        running_.setChildProcessModifier([mountPoint] {
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount(mountPoint.constData(), mountPoint.constData(), nullptr, MS_BIND, nullptr) != 0 ||
                ::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                        nullptr) != 0) {
                _exit(99);
            }
        });
    }
    captureErrors_ = true;
    environment_.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    start({QStringLiteral("-MirvoOskelTest"), input});
    const int status = finish();
    EXPECT_EQ(status, 4);
    const QString reason =
        ::geteuid() == 0 ? QStringLiteral("Read-only file system") : QStringLiteral("Permission denied");
    EXPECT_EQ(complaints(), QStringList(QStringLiteral("mirvo-oskel: the answer could not be written to ") +
                                        input + QStringLiteral(".out.txt: ") + reason +
                                        QStringLiteral("; the picture could not be written to ") + input +
                                        QStringLiteral(".out.png: ") + reason));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList(QStringLiteral("case.txt")));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// ---- The screenshot switch ----

struct Shot {
    QString picture;
    QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    /// The picture this run wrote; a null one when the file is older than the run.
    QImage written() const {
        QImage image;
        if (QFileInfo(picture).lastModified() < before || !image.load(picture)) {
            return {};
        }
        return image;
    }
};

TEST_F(ProgramRun, ShotOfAPageAtTheSizeAskedIsAtScaleOne) {
    struct Case {
        const char* module;
        const char* scale; // QT_SCALE_FACTOR: the picture has the window's size in pixels of scale 1
    };
    for (const Case c : {Case{"settings", "1"}, Case{"percent", "2"}}) {
        environment_.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(c.scale));
        const Shot shot{QStringLiteral("/tmp/mirvo-shot-%1.png").arg(QLatin1String(c.module))};
        start({QStringLiteral("-MirvoOskelShot"), QString::fromLatin1(c.module),
               QStringLiteral("-MirvoOskelSize"), QStringLiteral("1200x800")});
        ASSERT_EQ(finish(), 0) << c.module;
        const QImage picture = shot.written();
        EXPECT_EQ(picture.size(), QSize(1200, 800)) << c.module;
        EXPECT_TRUE(drawn(picture)) << c.module;
    }
}

TEST_F(ProgramRun, ShotOfTheCalculatorWritesTheWindowAndThePageAlone) {
    const Shot window{QStringLiteral("/tmp/mirvo-shot-calculator.png")};
    const Shot page{QStringLiteral("/tmp/mirvo-shot-calculator-web.png")};
    start({QStringLiteral("-MirvoOskelShot"), QStringLiteral("calculator"), QStringLiteral("-MirvoOskelSize"),
           QStringLiteral("1000x700")});
    ASSERT_EQ(finish(), 0);
    EXPECT_EQ(window.written().size(), QSize(1000, 700));
    const QImage alone = page.written();
    ASSERT_FALSE(alone.isNull());
    EXPECT_LT(alone.width(), 1000);
    EXPECT_LE(alone.height(), 700);
}

TEST_F(ProgramRun, ShotOfTheMonthGridPhotographsItAlone) {
    const Shot shot{QStringLiteral("/tmp/mirvo-shot-monthpicker.png")};
    // The size switch is for the main window only.
    start({QStringLiteral("-MirvoOskelShot"), QStringLiteral("monthpicker"),
           QStringLiteral("-MirvoOskelSize"), QStringLiteral("1200x800")});
    ASSERT_EQ(finish(), 0);
    const QImage picture = shot.written();
    EXPECT_EQ(picture.width(), 330);
    EXPECT_GT(picture.height(), 200);
    EXPECT_LT(picture.height(), 800);
    EXPECT_TRUE(drawn(picture));
}

TEST_F(ProgramRun, ShotWhosePictureCannotReplaceWhatHoldsItsNameEndsWithAFailureStatus) {
    // Another user's file in the sticky /tmp cannot be replaced by this one; a folder with something
    // in it at the picture's name cannot be replaced by anyone, root included.
    const QString picture = QStringLiteral("/tmp/mirvo-shot-countdown.png");
    QDir(picture).removeRecursively();
    QFile::remove(picture);
    ASSERT_TRUE(QDir().mkpath(picture + QStringLiteral("/inside")));
    const auto cleanUp = qScopeGuard([picture] { QDir(picture).removeRecursively(); });
    captureErrors_ = true;
    environment_.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    start({QStringLiteral("-MirvoOskelShot"), QStringLiteral("countdown")});
    EXPECT_EQ(finish(), 4);
    EXPECT_EQ(complaints(), QStringList(QStringLiteral("mirvo-oskel: the picture could not be written to ") +
                                        picture + QStringLiteral(": Is a directory")));
    EXPECT_TRUE(QFileInfo(picture + QStringLiteral("/inside")).isDir());
}

TEST_F(ProgramRun, ShotOfAnUnknownValueLeavesTheProgramRunning) {
    start({QStringLiteral("-MirvoOskelShot"), QStringLiteral("no-such-page"),
           QStringLiteral("-MirvoOskelSize"), QStringLiteral("1200x800")});
    // Well past the moment a picture would have been taken and the program would have quit.
    EXPECT_FALSE(running_.waitForFinished(8'000));
    EXPECT_EQ(running_.state(), QProcess::Running);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/mirvo-shot-no-such-page.png")));
}

} // namespace
