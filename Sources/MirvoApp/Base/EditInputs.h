#pragma once

// The body of a page model's `edit(change)` (ModulePage.h) where the model works its rows out once per
// change: the change is made on a copy, `keepInRange` settles the copy, and the inputs take it only when
// it differs, so a change that changes nothing costs no work and tells nobody.
//
//     template <class Change> void edit(Change&& change) {
//         if (editInputs(inputs_, std::forward<Change>(change), keepInRange)) {
//             recompute();  // works the rows out and emits changed()
//         }
//     }

#include <utility>

/// True when `inputs` took the changed copy.
template <class Inputs, class Change, class KeepInRange>
bool editInputs(Inputs& inputs, Change&& change, KeepInRange&& keepInRange) {
    Inputs edited = inputs;
    std::forward<Change>(change)(edited);
    std::forward<KeepInRange>(keepInRange)(edited);
    if (edited == inputs) {
        return false;
    }
    inputs = std::move(edited);
    return true;
}

/// The same for inputs without a range to keep.
template <class Inputs, class Change> bool editInputs(Inputs& inputs, Change&& change) {
    return editInputs(inputs, std::forward<Change>(change), [](Inputs&) {});
}

/// The body of `edit(change)` where what follows a change depends on what the inputs were (another kind
/// brings its default pair, a changed code is stored): the change is made on the inputs, and
/// `edited(before)` runs only when it changed them.
///
///     template <class Change> void edit(Change&& change) {
///         editInputsThen(inputs_, std::forward<Change>(change), [this](const UnitsInputs& before) {
///             edited(before);  // applies the rules and emits changed()
///         });
///     }
///
/// True when the change changed the inputs.
template <class Inputs, class Change, class Edited>
bool editInputsThen(Inputs& inputs, Change&& change, Edited&& edited) {
    const Inputs before = inputs;
    std::forward<Change>(change)(inputs);
    if (inputs == before) {
        return false;
    }
    std::forward<Edited>(edited)(before);
    return true;
}
