#pragma once

// The notes page over the shared page fixture: a database and clock of its own, the zone fixed, and the
// page made and shown at the window size a test needs.

#include "MirvoApp/Shell/PageSwitch.h"
#include "MirvoApp/Views/Notes/NotesView.h"
#include "Support/PageFixture.h"

#include <QSize>

#include <memory>

namespace NotesTest {

class NotesPageFixture : public PageTest::PageFixture {
protected:
    std::unique_ptr<NotesView> view;

    void SetUp() override { model->setTimeZoneIdentifier("Asia/Dubai"); }
    void TearDown() override {
        // The page goes first: its editors publish into the store the fixture closes.
        view.reset();
        PageFixture::TearDown();
    }

    NotesView& openAt(QSize size) {
        view = std::make_unique<NotesView>(*model, clock);
        view->resize(size);
        view->show();
        PageTest::settle();
        return *view;
    }

    /// The notes page as the program shows it: made by `host` when the notes module is selected.
    NotesView* openIn(PageHost& host) {
        host.resize(1100, 800);
        host.show();
        model->setSelection(Module::notes);
        PageTest::settle();
        return qobject_cast<NotesView*>(host.page());
    }
};

} // namespace NotesTest
