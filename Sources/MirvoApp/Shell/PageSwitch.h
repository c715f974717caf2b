#pragma once

// The table of the module pages: a page is made when its module becomes the selection (PageHost, which
// shows it) and deleted, with all of its state, when another module is selected; choosing the module
// again makes it afresh. What must outlast that lives in the store, the user defaults or the page
// context's services.
//
// A new page is registered by putting `&make<ItsView>` on its module's line of the table in PageSwitch.cpp;
// the page is made from `(const PageContext&, QWidget* parent)`, as every page is.

#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Base/PageContext.h"

class QWidget;

namespace PageSwitch {

/// The page of `module`, owned by `parent`.
QWidget* makePage(Module module, const PageContext& context, QWidget* parent);

/// Lets go of what pages keep past their own life so that coming straight back to them is quick (the QR
/// codes' pictures), for every page that is no longer made: called once the user stays on a page.
void releaseLeftBehind();

} // namespace PageSwitch
