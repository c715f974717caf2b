#include "MirvoApp/Shell/StartupWarmUp.h"

#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Shell/Sidebar.h"
#include "MirvoCore/Dates/TimeZone.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <fontconfig/fontconfig.h>

#include <clocale>
#include <future>
#include <optional>
#include <system_error>
#include <thread>

namespace {

/// What the thread needs from the application object, read on the main thread.
struct Application {
    /// The application font's description: the thread makes a font of its own from it, as a font
    /// shared with the main thread would have its engines swapped under it.
    QString font;
    double scale = 1.0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};

void warmUp(std::future<std::optional<Application>> made) {
    // Fontconfig reads its configuration files and font caches once per process; Qt's first font
    // lookup finds them read (FcInit does nothing the second time).
    FcInit();
    // The model asks for the system's zone before the window is built; the zone database's first
    // lookup reads the whole zone folder.
    (void)TimeZone::system();
    const std::optional<Application> application = made.get();
    if (!application) {
        return;
    }
    QFontDatabase::families();
    // The fallback lists of the families the first picture draws with (the interface's and the
    // application's, which the menu bar takes) are shared by every thread once made.
    (void)QFontMetrics(Theme::font(Theme::Font::body)).height();
    QFont applicationFont;
    applicationFont.fromString(application->font);
    (void)QFontMetrics(applicationFont).height();
    Sidebar::prepareGlyphs(application->scale, application->direction);
}

} // namespace

struct StartupWarmUp::State {
    std::promise<std::optional<Application>> made;
    bool told = false;
    std::thread thread;
};

StartupWarmUp::StartupWarmUp() : state_(std::make_unique<State>()) {
    // The application object sets the C library's locale from the environment while the thread reads
    // fontconfig's files, whose numbers are read by the locale's decimal point: set it first, so that
    // the application object only sets it to what it already is.
    std::setlocale(LC_ALL, "");
    try {
        state_->thread = std::thread(warmUp, state_->made.get_future());
    } catch (const std::system_error&) {
        // No thread to spare: the main thread does all of it as it goes, as it always could.
    }
}

StartupWarmUp::~StartupWarmUp() {
    finish();
}

void StartupWarmUp::applicationMade() {
    if (state_->told) {
        return;
    }
    Application application;
    application.font = QGuiApplication::font().toString();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        application.scale = screen->devicePixelRatio();
    }
    application.direction = QGuiApplication::layoutDirection();
    state_->made.set_value(std::move(application));
    state_->told = true;
}

void StartupWarmUp::finish() {
    if (!state_->told) {
        state_->made.set_value(std::nullopt);
        state_->told = true;
    }
    if (state_->thread.joinable()) {
        state_->thread.join();
    }
}
