#pragma once

// The heavy half of the calculator page's host: the web view with its engine (Qt WebEngine, Qt Quick,
// QML and what they pull in); text recognition is not here but in a library of its own
// (Host/PictureReader.h), opened only for a reading. It is built as a library of its own,
// libmirvo-calculator-host.so, that the program opens only once its window has been painted
// (Host/CalculatorWebLoader), so none of those libraries is loaded, relocated or initialised before the
// first picture. The program sees this interface alone; everything the page says and is told is the
// host's (Host/CalculatorHost), this half only carries it.
//
// Header only, and the library includes nothing else of the program: the library is linked with no
// undefined symbol, so it can be opened into any process that holds Qt.

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

class CalculatorWeb {
public:
    /// What the web view tells the host, always on the main thread.
    struct Events {
        /// A load started (it may replace the document).
        std::function<void()> loadStarted;
        /// A load ended: whether it replaced the document, whether it succeeded, and why not.
        std::function<void(bool committed, bool succeeded, const QString& error)> loadEnded;
        /// The page's process ended; the page must be loaded again.
        std::function<void()> processEnded;
        /// One message from the page, as the JSON text its handler carried.
        std::function<void(const QString& json)> received;
    };

    /// A script put into every document of the page before any of its own scripts run, in the
    /// order given.
    struct Script {
        QString name;
        QString source;
    };

    /// Asks the user for picture files for the page's file inputs (several when `multiple`) over
    /// `parent`'s window; the chosen paths, or none on cancel.
    using PictureChooser = std::function<QStringList(QWidget* parent, bool multiple)>;

    struct Setup {
        /// The folder the page's files are served from (a directory or a resource folder).
        QString root;
        /// The first address loaded.
        QUrl start;
        QList<Script> scripts;
        PictureChooser choosePictures;
        /// Asked before a paste of the system clipboard reaches the page's own paste (a paste key, the
        /// menus' Paste): false when it must not go on, the page having been told why. Without it every
        /// paste goes on.
        std::function<bool()> mayPaste;
        Events events;
    };

    CalculatorWeb() = default;
    CalculatorWeb(const CalculatorWeb&) = delete;
    CalculatorWeb& operator=(const CalculatorWeb&) = delete;
    /// Ends the page before the profile it was made with.
    virtual ~CalculatorWeb() = default;

    /// Makes the web view (once) and starts loading `setup.start`; the view has no parent yet.
    virtual QWidget* make(const Setup& setup) = 0;
    /// Runs a script in the page's main world; `done` (may be empty) gets its value, or an invalid
    /// value when there is no page.
    virtual void run(const QString& script, std::function<void(const QVariant&)> done) = 0;
    virtual void setZoom(double zoom) = 0;
    virtual void reload() = 0;
};

/// The object name of the context the program puts into Qt's shared OpenGL slot before its application
/// object (CalculatorHost::prepareApplication): a stand-in, never created, that the library replaces with a
/// real context when the web view draws with OpenGL.
inline constexpr const char* sharedContextStandIn = "mirvo-shared-context-stand-in";

/// The library's one entry point, `extern "C" CalculatorWeb* mirvo_make_calculator_web()`, looked up
/// by that name; the caller owns what it returns.
using MirvoMakeCalculatorWeb = CalculatorWeb* (*)();
inline constexpr const char* mirvoMakeCalculatorWebName = "mirvo_make_calculator_web";
