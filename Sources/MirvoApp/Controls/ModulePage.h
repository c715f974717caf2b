#pragma once

// What every native module page is built on: its PageChrome filling the page, a content column under
// the header, a redraw whenever the page's model reports a change, and `appear()` each time the page is
// put on screen (not when the window is merely uncovered).
//
// A page's model is made one way: a plain struct of the inputs with their first values (`LoanInputs`),
// `inputs()` to read it, one `edit(change)` that changes it and emits one `changed()`, and what the
// page shows (rows, titles) worked out from the inputs (a model that keeps its rows works them out
// again only when an edit changed something: editInputs, Base/EditInputs.h). The page ties each control
// to its field with `Bind::field` (Bind.h) and redraws the rest in `refresh()`; commands that are not a
// field (swap, a preset) are `edit` calls too, or model functions where they do more.
//
//     class LoanView final : public ModulePage {
//         LoanView(...) : ModulePage(Module::loan, parent), model_(new LoanModel(this)) {
//             content()->addWidget(...);
//             Bind::field(amount_->box(), *model_, &LoanInputs::amountText);
//             follow(model_);       // refresh() now and after every model_->changed()
//         }
//         void refresh() override;  // reads the model, sets the widgets
//         void appear() override;   // restores what the page restores when shown
//     };
//
// A page with tabs keeps the tab it shows in the store through RememberedTab (Base/RememberedTab.h),
// and gives each tab a model of its own made this way.
//
// Two pages are not made this way, as they edit documents rather than inputs: the notes page
// (Views/Notes), whose notes are saved as they are typed by the note editor's controllers
// (NoteEditor/NotesController.h), and the calculator, whose sheet lives in its web page and reaches
// the program as messages (Host/CalculatorHost.h).

#include "MirvoApp/Base/Module.h"

#include <QWidget>

class PageChrome;
class QVBoxLayout;

class ModulePage : public QWidget {
    Q_OBJECT

public:
    explicit ModulePage(Module module, QWidget* parent = nullptr);

    PageChrome* chrome() const { return chrome_; }

protected:
    /// The page's column under the header (18 points between items).
    QVBoxLayout* content() const { return content_; }

    /// Redraws `model`'s state now and after each of its `changed` signals. Call once the widgets exist.
    template <class Model> void follow(Model* model) {
        connect(model, &Model::changed, this, [this] { refresh(); });
        refresh();
    }

    /// Sets the widgets from the model.
    virtual void refresh() {}
    /// The page was put on screen.
    virtual void appear() {}

    void showEvent(QShowEvent* event) override;

private:
    PageChrome* chrome_;
    QVBoxLayout* content_;
};
