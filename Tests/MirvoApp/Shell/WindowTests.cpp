// The main window, its sidebar, page switch and menus, on real widgets over a real database file.

#include "ShellTestSupport.h"
#include "Support/AppEnvironment.h"
#include "Support/DrawnText.h"

#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Views/Words/AmountWordsView.h"

#include <QCheckBox>

#include "MirvoApp/Base/AppInfo.h"
#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/HeapRelease.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Shell/MainWindow.h"
#include "MirvoApp/Shell/Menus.h"
#include "MirvoApp/Shell/PageHost.h"
#include "MirvoApp/Shell/Sidebar.h"
#include "MirvoCore/Store/Store.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WindowTest : public testing::Test {
protected:
    QString databasePath() const { return path_; }
    AppModel& model() { return *files_.model; }
    Store& store() { return *files_.store; }

    /// The window, shown and active so that its shortcuts work.
    MainWindow& shownWindow() {
        if (!window_) {
            window_ = std::make_unique<MainWindow>(files_.context());
            window_->show();
            window_->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        }
        return *window_;
    }

    QListWidgetItem* rowOf(Module module) {
        QListWidget* list = shownWindow().sidebar()->list();
        for (int i = 0; i < list->count(); ++i) {
            if (const auto rowModule = Sidebar::module(list->item(i)); rowModule && *rowModule == module) {
                return list->item(i);
            }
        }
        return nullptr;
    }

    std::optional<Module> selectedRow() {
        const auto selected = shownWindow().sidebar()->list()->selectedItems();
        if (selected.size() != 1) {
            return std::nullopt;
        }
        return Sidebar::module(selected.first());
    }

    QMenu* menu(const char* name) {
        return shownWindow().menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
    }

    void TearDown() override {
        // Every text the window showed in Arabic (menus, sidebar, the pages opened) has its Arabic form.
        const QStringList missed = AppTest::takeMisses();
        EXPECT_TRUE(missed.isEmpty()) << "shown without an Arabic form: \""
                                      << missed.join(QStringLiteral("\", \"")).toStdString() << "\"";
        // And no English reached it some other way.
        const QStringList latin = AppTest::takeDrawnLatin();
        EXPECT_TRUE(latin.isEmpty()) << "Latin words drawn in the Arabic window: "
                                     << latin.join(QStringLiteral("; ")).toStdString();
    }

private:
    QString path_ = ShellTest::scratch() + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                    QStringLiteral(".sqlite");
    ShellTest::ModelOnFile files_{path_};
    std::unique_ptr<MainWindow> window_;
};

// --- sidebar ----------------------------------------------------------------------------------

TEST_F(WindowTest, SidebarListsNineSectionsWithTheirModulesInModuleOrder) {
    QListWidget* list = shownWindow().sidebar()->list();
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        switch (Sidebar::kind(item)) {
        case Sidebar::RowKind::header:
            rows.emplace_back("(header)");
            break;
        case Sidebar::RowKind::section:
            rows.push_back("# " + toStdString(item->text()));
            break;
        case Sidebar::RowKind::module:
            rows.emplace_back(Sidebar::module(item)->rawValue());
            EXPECT_EQ(item->text(), Loc::t(Sidebar::module(item)->title()));
            break;
        }
    }
    const auto title = [](const char* english) { return "# " + toStdString(Loc::t(english).toUpper()); };
    const std::vector<std::string> expected{
        "(header)",     title("Calculator"), "calculator",  title("Notes"),
        "notes",        title("Percentage"), "percent",     title("Money"),
        "loan",         "gratuity",          "words",       "bestbuy",
        "charity",      title("Converter"),  "converter",   "translate",
        title("Dates"), "calendar",          "duration",    "shift",
        "facts",        "countdown",         title("Time"), "time",
        "stopwatch",    title("Tools"),      "qr",          title("Library"),
        "history",      "settings"};
    EXPECT_EQ(rows, expected);
    if (!Loc::arabic()) {
        EXPECT_EQ(rows[7], "# MONEY");
    }
}

TEST_F(WindowTest, FirstStartSelectsTheCalculatorRowAndShowsItsPage) {
    MainWindow& window = shownWindow();
    EXPECT_EQ(selectedRow(), Module(Module::calculator));
    EXPECT_EQ(window.pageHost()->pageModule(), Module(Module::calculator));
    EXPECT_EQ(window.windowTitle(), Loc::t("Calculator"));
}

TEST_F(WindowTest, ClickingAModuleRowSelectsItAndStoresIt) {
    QListWidget* list = shownWindow().sidebar()->list();
    QListWidgetItem* loans = rowOf(Module::loan);
    list->scrollToItem(loans);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(loans).center());
    EXPECT_EQ(model().selection(), Module(Module::loan));
    EXPECT_EQ(store().setting("module"), "loan");
    EXPECT_EQ(shownWindow().windowTitle(), Loc::t("Loans"));
    // The row chosen with the mouse keeps the quiet highlight; a key shows the list's focus again.
    list->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(shownWindow().sidebar()->showsListFocus());
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(shownWindow().sidebar()->showsListFocus());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(loans).center());
    EXPECT_FALSE(shownWindow().sidebar()->showsListFocus());
}

// The memory the pages left behind freed goes back to the system once the user stays on a page: the
// release waits for the switching to pause, so a user going down the sidebar never waits for it.
TEST_F(WindowTest, ThePagesLeftBehindAreGivenBackOnceTheSwitchingPauses) {
    PageHost* host = shownWindow().pageHost();
    QTimer* release = host->heapRelease();
    ASSERT_NE(release, nullptr);
    EXPECT_TRUE(release->isSingleShot());
    EXPECT_EQ(release->interval(), HeapRelease::afterSwitchesMs);
    release->stop();
    model().setSelection(Module::calculator); // the page shown: nothing is left behind
    EXPECT_FALSE(release->isActive());
    model().setSelection(Module::percent);
    ASSERT_TRUE(release->isActive());
    // Each switch starts the wait again.
    release->stop();
    model().setSelection(Module::loan);
    EXPECT_TRUE(release->isActive());
    EXPECT_EQ(host->pageModule(), Module(Module::loan));
}

// A page left behind takes with it everything it made: after a visit of every page, back on the page
// the visit started from, the window holds as many objects, and the application as many widgets, as
// before it.
TEST_F(WindowTest, ThePagesLeftBehindLeaveNoObjectBehind) {
    MainWindow& window = shownWindow();
    const auto visit = [this](Module module) {
        model().setSelection(module);
        // The amount's English words are English in both languages.
        if (const auto* words = qobject_cast<AmountWordsView*>(shownWindow().pageHost()->page())) {
            AppTest::allowEnglishIn(words->englishCard());
            AppTest::allowEnglishIn(words->chequeSwitch());
        }
        ShellTest::settle();
    };
    const auto counts = [&window] {
        ShellTest::settle();
        return std::pair(window.findChildren<QObject*>().size(), QApplication::allWidgets().size());
    };
    // Every page once first, so that what the window makes once for good (menus, their actions, the
    // calculator's place) is there before the count.
    for (const Module module : Module::allCases()) {
        visit(module);
    }
    visit(Module::percent);
    const auto before = counts();
    for (const Module module : Module::allCases()) {
        visit(module);
    }
    visit(Module::percent);
    const auto after = counts();
    EXPECT_EQ(after.first, before.first) << "objects in the window";
    EXPECT_EQ(after.second, before.second) << "widgets in the application";
}

TEST_F(WindowTest, TheHeaderAndSectionTitlesCannotBeSelected) {
    model().setSelection(Module::percent);
    QListWidget* list = shownWindow().sidebar()->list();
    for (int row : {0, 1}) { // the header, then the first section title
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        EXPECT_EQ(model().selection(), Module(Module::percent)) << row;
        EXPECT_EQ(selectedRow(), Module(Module::percent)) << row;
    }
}

TEST_F(WindowTest, ArrowKeysMoveBetweenModulesOverSectionTitles) {
    QListWidget* list = shownWindow().sidebar()->list();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(model().selection(), Module(Module::notes));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(model().selection(), Module(Module::percent));
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(model().selection(), Module(Module::calculator));
}

TEST_F(WindowTest, ASelectionMadeElsewhereShowsInTheSidebarAndTitle) {
    shownWindow();
    model().setSelection(Module::qr);
    EXPECT_EQ(selectedRow(), Module(Module::qr));
    EXPECT_EQ(shownWindow().windowTitle(), Loc::t("QR codes"));
}

TEST_F(WindowTest, FooterShowsTheWorkingWeekAndTimeZone) {
    Sidebar* sidebar = shownWindow().sidebar();
    model().setWeekendPresetID("none");
    EXPECT_EQ(sidebar->weekendLabel()->text(),
              Loc::arabic() ? Loc::t(model().weekendRule().summary()) : QStringLiteral("No weekend"));
    model().setWeekendPresetID("fri-sat");
    EXPECT_EQ(sidebar->weekendLabel()->text(), Loc::t(model().weekendRule().summary()));
    model().setTimeZoneIdentifier("Asia/Dubai");
    // In Arabic the zone id is set apart so that it keeps its own order in the right-to-left column.
    EXPECT_EQ(sidebar->timeZoneLabel()->text(),
              Loc::arabic() ? QStringLiteral("\u2068Asia/Dubai\u2069") : QStringLiteral("Asia/Dubai"));
}

/// Drags the divider between the sidebar and the page by `dx` points toward the page.
void dragDivider(QSplitter* splitter, int dx) {
    QSplitterHandle* handle = splitter->handle(1);
    const int direction = splitter->layoutDirection() == Qt::RightToLeft ? -1 : 1;
    const QPoint from = handle->rect().center();
    const QPoint to = from + QPoint(direction * dx, 0);
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    ShellTest::settle();
}

TEST_F(WindowTest, SidebarStartsAt234AndCanBeDraggedBetween216And280) {
    MainWindow& window = shownWindow();
    QSplitter* splitter = window.splitter();
    Sidebar* sidebar = window.sidebar();
    const int total = splitter->width() - splitter->handleWidth();
    EXPECT_EQ(sidebar->width(), Sidebar::idealColumnWidth);
    dragDivider(splitter, 30);
    EXPECT_GT(sidebar->width(), 250);
    EXPECT_LT(sidebar->width(), 280);
    dragDivider(splitter, 200);
    EXPECT_EQ(sidebar->width(), 280);
    EXPECT_EQ(window.pageHost()->width(), total - 280); // the page takes the rest
    dragDivider(splitter, -300);
    EXPECT_EQ(sidebar->width(), 216);
    EXPECT_EQ(window.pageHost()->width(), total - 216);
}

// At 1200 × 800 the twenty modules fit without scrolling (the rows tighten); in a window too short
// even for the tight rows the list scrolls and keeps the selected row in view.
TEST_F(WindowTest, TheSidebarFitsEveryModuleAt1200By800AndKeepsTheSelectionInViewBelowThat) {
    MainWindow& window = shownWindow();
    QListWidget* list = window.sidebar()->list();
    const auto lastRowShownWhole = [&] {
        const QRect last = list->visualItemRect(rowOf(Module::settings));
        return list->viewport()->rect().contains(last);
    };
    window.resize(1200, 800);
    ShellTest::settle();
    EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(lastRowShownWhole());
    // Tall enough for the roomy rows: they come back.
    window.resize(1200, 1100);
    ShellTest::settle();
    EXPECT_EQ(window.sidebar()->rowHeights().module, Sidebar::roomyRows.module);
    EXPECT_TRUE(lastRowShownWhole());

    model().setSelection(Module::settings);
    window.resize(1000, 620);
    ShellTest::settle();
    EXPECT_EQ(window.sidebar()->rowHeights().module, Sidebar::tightRows.module);
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(lastRowShownWhole());

    // Opening a module low in the list in a short window scrolls it, but never leaves the header with
    // the logo and name cut in half at the top.
    for (const QSize size : {QSize(940, 620), QSize(940, 700), QSize(1000, 760)}) {
        for (const Module module :
             {Module(Module::history), Module(Module::settings), Module(Module::calculator)}) {
            window.resize(size);
            model().setSelection(module);
            ShellTest::settle();
            const QRect header = list->visualItemRect(list->item(0));
            const QRect view = list->viewport()->rect();
            EXPECT_TRUE(view.contains(header) || !view.intersects(header))
                << size.width() << "×" << size.height() << " " << module.rawValue() << ": header at "
                << header.top() << ".." << header.bottom();
            EXPECT_TRUE(view.contains(list->visualItemRect(rowOf(module))))
                << size.width() << "×" << size.height() << " " << module.rawValue();
        }
    }
}

// --- window -----------------------------------------------------------------------------------

TEST_F(WindowTest, OpensAt1120By760AndCannotBeMadeSmallerThan940By620) {
    MainWindow& window = shownWindow();
    EXPECT_EQ(window.centralWidget()->size(), QSize(1120, 760));
    window.resize(500, 300);
    ShellTest::settle();
    EXPECT_GE(window.width(), 940);
    EXPECT_GE(window.height(), 620);
    EXPECT_EQ(window.centralWidget()->size(), QSize(940, 620));
}

TEST_F(WindowTest, APageIsMadeWhenSelectedAndDiscardedWhenLeft) {
    PageHost* host = shownWindow().pageHost();
    const QPointer<QWidget> first = host->page();
    model().setSelection(Module::loan);
    ShellTest::settle();
    EXPECT_TRUE(first.isNull());
    // Every page shows its module's header: a built page in its PageChrome, any other the header alone.
    auto* chrome = qobject_cast<PageChrome*>(host->page());
    if (!chrome) {
        chrome = host->page()->findChild<PageChrome*>();
    }
    ASSERT_NE(chrome, nullptr);
    EXPECT_EQ(chrome->titleLabel()->text(), Loc::t("Loans"));
    EXPECT_TRUE(chrome->isVisible());

    const QPointer<QWidget> loans = host->page();
    model().setSelection(Module::loan); // the module already shown keeps its page
    ShellTest::settle();
    EXPECT_EQ(host->page(), loans.data());

    model().setSelection(Module::calculator);
    model().setSelection(Module::loan);
    ShellTest::settle();
    EXPECT_TRUE(loans.isNull()); // made afresh
    EXPECT_EQ(host->pageModule(), Module(Module::loan));
}

/// Counts the paint events each widget under a window gets.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    /// The widgets painted more than once, by class and object name.
    QStringList paintedAgain() const {
        QStringList names;
        for (auto it = counts_.cbegin(); it != counts_.cend(); ++it) {
            if (it.value() > 1) {
                names.append(names_.value(it.key()) + u' ' + QString::number(it.value()));
            }
        }
        return names;
    }
    int painted(QWidget* widget) const { return counts_.value(widget); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !AppTest::watchIsDrawing()) {
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == window_) {
                if (++counts_[widget] == 1) {
                    names_[widget] =
                        QString::fromLatin1(widget->metaObject()->className()) + u'#' + widget->objectName();
                }
            }
        }
        return false;
    }

private:
    QWidget* window_;
    QHash<const QWidget*, int> counts_;
    QHash<const QWidget*, QString> names_;
};

TEST_F(WindowTest, AChosenPageIsPaintedOnceUntilTheEventLoopIsIdle) {
    // The page left behind is deleted after the new one's first picture, and a selectable title sets
    // out its text in its first paint: neither may have the page painted a second time. Nor may what a
    // page sets up as it is shown reach the screen in a picture of its own.
    MainWindow& window = shownWindow();
    // Not the QR page here: this program has no QR library to open, and the page's try, made on a thread,
    // paints it again when its answer comes, before or after the first picture as the machine allows. The
    // QR suite, which has the library, counts that page's paints.
    for (const Module module :
         {Module(Module::loan), Module(Module::calendar), Module(Module::countdown), Module(Module::words),
          Module(Module::gratuity), Module(Module::converter), Module(Module::stopwatch)}) {
        SCOPED_TRACE(module.rawValue());
        model().setSelection(Module::duration);
        ShellTest::settle();
        PaintCounter counter(&window);
        model().setSelection(module);
        // The amount's English words are English in both languages.
        if (const auto* words = qobject_cast<AmountWordsView*>(shownWindow().pageHost()->page())) {
            AppTest::allowEnglishIn(words->englishCard());
            AppTest::allowEnglishIn(words->chequeSwitch());
        }
        ShellTest::settle();
        QWidget* page = shownWindow().pageHost()->page();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(counter.painted(page), 1);
        EXPECT_TRUE(counter.paintedAgain().isEmpty()) << counter.paintedAgain().join(u", ").toStdString();
    }
}

TEST_F(WindowTest, ALaterStartOpensOnTheModuleSelectedLast) {
    MainWindow& window = shownWindow();
    QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
    ASSERT_EQ(model().selection(), Module(Module::calendar));

    ShellTest::ModelOnFile again(databasePath());
    MainWindow second(again.context());
    EXPECT_EQ(again.model->selection(), Module(Module::calendar));
    EXPECT_EQ(second.pageHost()->pageModule(), Module(Module::calendar));
    EXPECT_EQ(second.windowTitle(), Loc::t("Calendar"));
}

TEST_F(WindowTest, TheWholeWindowRunsInTheInterfaceDirection) {
    MainWindow& window = shownWindow();
    const Qt::LayoutDirection expected = Loc::arabic() ? Qt::RightToLeft : Qt::LeftToRight;
    EXPECT_EQ(window.layoutDirection(), expected);
    EXPECT_EQ(window.pageHost()->page()->layoutDirection(), expected);
    EXPECT_EQ(window.menuBar()->layoutDirection(), expected);
    const int sidebarX = window.sidebar()->mapTo(&window, QPoint(0, 0)).x();
    const int pageX = window.pageHost()->mapTo(&window, QPoint(0, 0)).x();
    if (Loc::arabic()) {
        EXPECT_GT(sidebarX, pageX) << "the sidebar is on the right";
    } else {
        EXPECT_EQ(sidebarX, 0);
        EXPECT_GT(pageX, sidebarX);
    }
}

// With MIRVO_SHOTS set, writes the window as the screen shows it (offscreen or on an X server).
TEST_F(WindowTest, Pictures) {
    const QString folder = qEnvironmentVariable("MIRVO_SHOTS");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "MIRVO_SHOTS is not set";
    }
    model().setWeekendPresetID("fri-sat");
    model().setTimeZoneIdentifier("Asia/Dubai");
    QCoreApplication::setApplicationVersion(AppInfo::buildVersion()); // as main() sets it
    MainWindow& window = shownWindow();
    for (const Module module : {Module(Module::calculator), Module(Module::percent)}) {
        model().setSelection(module);
        ShellTest::settle();
        QTest::qWait(200);
        const QPixmap shot = window.screen()->grabWindow(window.winId());
        const QString name = QStringLiteral("%1/shell-%2-%3-%4.png")
                                 .arg(folder, Loc::arabic() ? QStringLiteral("ar") : QStringLiteral("en"),
                                      QGuiApplication::platformName(), toQString(module.rawValue()));
        EXPECT_TRUE(shot.save(name)) << name.toStdString();
    }
}

// --- menus ------------------------------------------------------------------------------------

TEST(MenuShortcuts, TheFirstTenModulesTakeCtrlDigitsAndTheRestNone) {
    const std::vector<std::pair<Module, QString>> cases{
        {Module::calculator, "Ctrl+1"}, {Module::percent, "Ctrl+2"},   {Module::loan, "Ctrl+3"},
        {Module::gratuity, "Ctrl+4"},   {Module::words, "Ctrl+5"},     {Module::bestbuy, "Ctrl+6"},
        {Module::charity, "Ctrl+7"},    {Module::converter, "Ctrl+8"}, {Module::translate, "Ctrl+9"},
        {Module::calendar, "Ctrl+0"},   {Module::notes, ""},           {Module::settings, ""},
    };
    for (const auto& [module, expected] : cases) {
        const auto key = Menus::shortcutKey(module);
        EXPECT_EQ(key ? key->toString(QKeySequence::PortableText) : QString(), expected) << module.rawValue();
    }
    int withKeys = 0;
    for (const Module module : Module::allCases()) {
        withKeys += Menus::shortcutKey(module).has_value();
    }
    EXPECT_EQ(withKeys, 10);
}

TEST_F(WindowTest, GoMenuListsEveryModuleInOrderWithItsShortcut) {
    QMenu* go = menu("goMenu");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->title(), Loc::arabic() ? QStringLiteral("انتقال") : QStringLiteral("Go"));
    const auto actions = go->actions();
    ASSERT_EQ(actions.size(), qsizetype(Module::count));
    for (std::size_t i = 0; i < Module::count; ++i) {
        const Module module = Module::allCases()[i];
        // What the menu shows: the text without its mnemonic markers ("&&" shows as "&").
        EXPECT_EQ(actions[qsizetype(i)]->iconText(), Loc::t(module.title()));
        EXPECT_EQ(actions[qsizetype(i)]->shortcut(), Menus::shortcutKey(module).value_or(QKeySequence()));
    }
}

TEST_F(WindowTest, CtrlZeroSelectsTheCalendarAndStoresIt) {
    MainWindow& window = shownWindow();
    QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(model().selection(), Module(Module::calendar));
    EXPECT_EQ(store().setting("module"), "calendar");
    EXPECT_EQ(selectedRow(), Module(Module::calendar));
    QTest::keyClick(&window, Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(model().selection(), Module(Module::loan));
}

TEST_F(WindowTest, ThereIsNoNewWindowCommand) {
    MainWindow& window = shownWindow();
    const QKeySequence ctrlN(QKeyCombination(Qt::ControlModifier, Qt::Key_N));
    for (QAction* action : window.findChildren<QAction*>()) {
        EXPECT_NE(action->shortcut(), ctrlN) << action->text().toStdString();
    }
    const auto windows = QApplication::topLevelWidgets().size();
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    ShellTest::settle();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
    EXPECT_EQ(model().selection(), Module(Module::calculator));
}

TEST_F(WindowTest, PasteAndMatchStyleFollowsTheClipboardCommands) {
    const auto actions = menu("editMenu")->actions();
    qsizetype paste = -1;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (actions[i]->shortcut() == QKeySequence(QKeySequence::Paste)) {
            paste = i;
        }
    }
    ASSERT_GE(paste, 0);
    ASSERT_LT(paste + 1, actions.size());
    EXPECT_EQ(actions[paste + 1]->objectName(), QStringLiteral("pasteAndMatchStyleAction"));
    EXPECT_EQ(
        actions[paste + 1]->shortcut(),
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, Qt::Key_V)));
}

TEST_F(WindowTest, PasteAndMatchStyleInsertsThePlainTextIntoTheFocusedEditor) {
    MainWindow& window = shownWindow();
    auto* editor = new QTextEdit(window.pageHost()->page());
    editor->show();
    editor->setFocus();
    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<b style=\"color:#ff0000\">Total</b>"));
    rich->setText(QStringLiteral("Total"));
    QGuiApplication::clipboard()->setMimeData(rich);

    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("Total"));
    EXPECT_FALSE(editor->toHtml().contains(QStringLiteral("#ff0000")));
    EXPECT_FALSE(editor->textCursor().charFormat().font().bold());
}

class PlainPasteTarget final : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    int pastes = 0;

public slots:
    void pasteAsPlainText() { ++pastes; }
};

TEST_F(WindowTest, PasteAndMatchStyleGoesToTheNearestWidgetThatOffersIt) {
    MainWindow& window = shownWindow();
    auto* target = new PlainPasteTarget(window.pageHost()->page());
    auto* inner = new QWidget(target);
    inner->setFocusPolicy(Qt::StrongFocus);
    target->show();
    inner->setFocus();
    EXPECT_TRUE(Menus::pasteAsPlainText());
    EXPECT_EQ(target->pastes, 1);
}

TEST_F(WindowTest, PasteAndMatchStyleWithNothingFocusedDoesNothing) {
    shownWindow().sidebar()->list()->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("12"));
    EXPECT_FALSE(Menus::pasteAsPlainText());
    EXPECT_EQ(model().selection(), Module(Module::calculator));
}

TEST_F(WindowTest, EditCommandsActOnTheFocusedField) {
    MainWindow& window = shownWindow();
    auto* editor = new QTextEdit(window.pageHost()->page());
    editor->show();
    editor->setPlainText(QStringLiteral("42"));
    editor->setFocus();
    editor->selectAll();
    EXPECT_TRUE(Menus::sendToFocus("copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("42"));
}

TEST_F(WindowTest, CopyKeysStillReachViewsThatCopyInTheirOwnKeyHandling) {
    // Tables and selectable labels copy on Ctrl+C themselves; the Edit menu's shortcut must not
    // swallow the key on its way to them.
    MainWindow& window = shownWindow();
    auto* table = new QTableWidget(2, 2, window.pageHost()->page());
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("cell")));
    table->show();
    table->setFocus();
    table->setCurrentCell(0, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("cell"));

    auto* label = new QLabel(QStringLiteral("label text"), window.pageHost()->page());
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->show();
    label->setFocus();
    label->setSelection(0, 5);
    QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("label"));

    // The menu item itself, chosen with the mouse, does the same.
    table->setFocus();
    table->setCurrentCell(0, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    for (QAction* action : menu("editMenu")->actions()) {
        if (action->shortcut() == QKeySequence(QKeySequence::Copy)) {
            action->trigger();
        }
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("cell"));
}

} // namespace

#include "WindowTests.moc"
