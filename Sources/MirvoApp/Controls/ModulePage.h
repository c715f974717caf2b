#pragma once

// What every native module page is built on: its PageChrome filling the page, a content column under
// the header, a redraw whenever the page's model reports a change, and `appear()` each time the page is
// put on screen (not when the window is merely uncovered).
//
//     class PercentView final : public ModulePage {
//         PercentView(...) : ModulePage(Module::percent, parent) {
//             content()->addWidget(...);
//             follow(model_);       // refresh() now and after every model_->changed()
//         }
//         void refresh() override;  // reads the model, sets the widgets
//         void appear() override;   // restores what the page restores when shown
//     };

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
