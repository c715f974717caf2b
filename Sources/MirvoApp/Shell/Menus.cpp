/*
 * Builds the main window's menu bar and carries its editing commands to whatever widget has the
 * focus. An Edit item first looks for a matching slot on the focused widget and its ancestors up
 * to the window; if none runs, the item's own key is sent to the focused widget as a key press.
 * Pasting without formatting takes a similar walk, but also knows Qt's text widgets by type. Go
 * items only set the model's selection, and the rest of the window follows from that.
 */
#include "MirvoApp/Shell/Menus.h"

#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/StringAdapter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <array>

namespace {

// Looks through inherited methods too, since methodCount covers the base classes. Q_INVOKABLE
// methods count as well as slots, but an overload that takes arguments does not, because the
// callers invoke the method without any.
bool hasSlot(const QObject* object, const char* method) {
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod candidate = meta->method(i);
        if (candidate.parameterCount() == 0 && candidate.name() == method &&
            (candidate.methodType() == QMetaMethod::Slot || candidate.methodType() == QMetaMethod::Method)) {
            return true;
        }
    }
    return false;
}

/// The plain-text paste of Qt's own text widgets; false for any other widget.
bool pastePlainInto(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        if (line->isReadOnly()) {
            return false;
        }
        line->paste(); // a line edit holds plain text only
        return true;
    }
    if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
        if (edit->isReadOnly()) {
            return false;
        }
        edit->insertPlainText(QGuiApplication::clipboard()->text());
        return true;
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        if (edit->isReadOnly()) {
            return false;
        }
        edit->insertPlainText(QGuiApplication::clipboard()->text());
        return true;
    }
    return false;
}

/// Hands the command's key to the focused widget as if typed. The menu's shortcut takes the key
/// before any widget sees it, and Qt's own views and selectable labels copy (and so on) in their key
/// handling, not through a slot. The action is off meanwhile, or the key would come back to it.
void sendKeyToFocus(QAction* action, QKeySequence::StandardKey key) {
    // Held weakly: handling the key press may delete the widget, which is looked at again before
    // the release is sent.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    if (!focus || bindings.isEmpty()) {
        return;
    }
    // Only the first binding is played, and only its first key combination: for Copy that is
    // usually Ctrl+C, even where the platform lists further bindings.
    const QKeyCombination combination = bindings.first()[0];
    QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
    const QPointer<QAction> guard(action);
    action->setEnabled(false);
    QCoreApplication::sendEvent(focus, &press);
    // If the press closed the widget or moved the focus, a release would reach a widget that is
    // gone or no longer being typed in.
    if (focus && QApplication::focusWidget() == focus) {
        QCoreApplication::sendEvent(focus, &release);
    }
    if (guard) {
        guard->setEnabled(true);
    }
}

// The lambda keeps the bare `method` pointer, so the text must outlive the action; the string
// literals passed by install do.
QAction* addSendAction(QMenu* menu, const char* title, QKeySequence::StandardKey key, const char* method) {
    QAction* action = menu->addAction(Loc::t(title));
    action->setShortcuts(key);
    QObject::connect(action, &QAction::triggered, action, [action, method, key] {
        // The slot goes first because it acts directly; the key is for widgets that know the
        // command only in their key handling.
        if (!Menus::sendToFocus(method)) {
            sendKeyToFocus(action, key);
        }
    });
    return action;
}

} // namespace

namespace Menus {

// The digit's character code is also its Qt::Key value, so position 0 gives Ctrl+1, position 9
// gives Ctrl+0, and position 10 is past the end of `keys` and gives none.
std::optional<QKeySequence> shortcutKey(Module module) {
    static constexpr std::string_view keys = "1234567890";
    const auto& all = Module::allCases();
    for (std::size_t position = 0; position < all.size(); ++position) {
        if (all[position] == module) {
            if (position >= keys.size()) {
                return std::nullopt;
            }
            return QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(keys[position])));
        }
    }
    return std::nullopt;
}

// The window itself is still asked before the walk stops, but nothing beyond it, so a dialog's
// command does not reach the window that owns the dialog. The first widget with the slot settles
// the result, even if the call fails.
bool sendToFocus(const char* method) {
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (hasSlot(widget, method)) {
            return QMetaObject::invokeMethod(widget, method);
        }
        if (widget->isWindow()) {
            break;
        }
    }
    return false;
}

// At each step the widget's own slot comes before the handling by type, so a subclass of a Qt
// editor can decide for itself how to paste. A read-only field does not end the walk; its
// ancestors are tried next.
bool pasteAsPlainText() {
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (hasSlot(widget, "pasteAsPlainText")) {
            return QMetaObject::invokeMethod(widget, "pasteAsPlainText");
        }
        if (pastePlainInto(widget)) {
            return true;
        }
        if (widget->isWindow()) {
            break;
        }
    }
    return false;
}

void install(QMainWindow& window, AppModel& model, std::function<void()> quit) {
    QMenuBar* bar = window.menuBar();

    // File: the platform's own commands only; there is no second window to open.
    QMenu* file = bar->addMenu(Loc::t("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    QAction* quitAction = file->addAction(Loc::t("&Quit"));
    quitAction->setObjectName(QStringLiteral("quitAction"));
    quitAction->setShortcuts(QKeySequence::Quit);
    quitAction->setMenuRole(QAction::QuitRole);
    // An empty std::function throws when it is called, so it is replaced before being connected.
    if (!quit) {
        quit = [] { QCoreApplication::quit(); };
    }
    // Queued, so that `quit` runs from the event loop after the menu has finished with the click;
    // it may open a dialog or end the program.
    QObject::connect(quitAction, &QAction::triggered, &window, std::move(quit), Qt::QueuedConnection);

    QMenu* edit = bar->addMenu(Loc::t("&Edit"));
    edit->setObjectName(QStringLiteral("editMenu"));
    addSendAction(edit, "&Undo", QKeySequence::Undo, "undo");
    addSendAction(edit, "&Redo", QKeySequence::Redo, "redo");
    edit->addSeparator();
    addSendAction(edit, "Cu&t", QKeySequence::Cut, "cut");
    addSendAction(edit, "&Copy", QKeySequence::Copy, "copy");
    addSendAction(edit, "&Paste", QKeySequence::Paste, "paste");
    QAction* plain = edit->addAction(Loc::t("Paste and Match Style"));
    plain->setObjectName(QStringLiteral("pasteAndMatchStyleAction"));
    plain->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_V));
    QObject::connect(plain, &QAction::triggered, plain, [] { pasteAsPlainText(); });
    edit->addSeparator();
    addSendAction(edit, "Select &All", QKeySequence::SelectAll, "selectAll");

    QMenu* go = bar->addMenu(Loc::t("Go"));
    go->setObjectName(QStringLiteral("goMenu"));
    for (const Module module : Module::allCases()) {
        // A menu item reads "&" as its mnemonic marker: "Add & Subtract" must keep its ampersand.
        QAction* item = go->addAction(Loc::t(module.title()).replace(u'&', QStringLiteral("&&")));
        // Named after the raw value rather than the translated title, so the object name is the
        // same in both languages.
        item->setObjectName(QStringLiteral("go.") + toQString(module.rawValue()));
        if (const auto key = shortcutKey(module)) {
            item->setShortcut(*key);
        }
        // `module` is copied because the loop variable is gone by the time the item is chosen.
        // With the model as context, the connection ends when the model does.
        QObject::connect(item, &QAction::triggered, &model, [&model, module] { model.setSelection(module); });
    }
}

} // namespace Menus
