#pragma once

// Ties a page's control to one field of its model's inputs (the page-model recipe, ModulePage.h): what
// the person does in the control is written to the model through `edit`, and after each `changed()`
// the control shows the field again. A text box is rewritten only when its text differs: rewriting a
// box with its own text would move the caret of the person typing in it.
//
//     Bind::field(amount_->box(), *model_, &LoanInputs::amountText);
//     Bind::field(years_, *model_, &LoanInputs::years);
//     Bind::field(box, model_, [](auto& sections) -> auto& { return sections.compare.aText; });
//     Bind::choice(kinds_, *model_, &LoanInputs::kind, Loan::allRateKinds);
//     Bind::choice(from_, *model_, &UnitsInputs::fromID);  // the item whose data is the unit's id
//
// `access` reaches the field in both a const and a mutable inputs struct: a pointer to a data member, or
// a lambda returning `auto&`. Both connections end with the control or the model, whichever goes first.

#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/IntField.h"
#include "MirvoApp/Controls/StepperField.h"
#include "MirvoApp/Controls/TimeInput.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QVariant>

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace Bind {

namespace detail {

template <class Model, class Access> decltype(auto) read(const Model& model, const Access& access) {
    return std::invoke(access, model.inputs());
}

template <class Model, class Access>
using Field =
    std::remove_cvref_t<decltype(read(std::declval<const Model&>(), std::declval<const Access&>()))>;

/// Writes `value` unless the field holds it already: a control showing the model again writes nothing
/// back.
template <class Model, class Access, class Value>
void write(Model& model, const Access& access, Value value) {
    if (read(model, access) == value) {
        return;
    }
    model.edit([&](auto& inputs) { std::invoke(access, inputs) = std::move(value); });
}

/// Runs `show` now and after every change of `model`, for as long as `control` lives.
template <class Model, class Show> void follow(Model& model, QObject* control, Show show) {
    show();
    QObject::connect(&model, &Model::changed, control, std::move(show));
}

// A field held as a QString or, in models that hand it to the core, as UTF-8.
inline QString shown(const QString& text) {
    return text;
}
inline QString shown(const std::string& text) {
    return toQString(text);
}
template <class Text> Text typed(const QString& text) {
    if constexpr (std::is_same_v<Text, std::string>) {
        return toStdString(text);
    } else {
        return text;
    }
}

// A field as a picker's item holds it in its data: UTF-8 text as a QString, an enumeration as its
// number, anything else as itself.
template <class Value> QVariant itemData(const Value& value) {
    if constexpr (std::is_same_v<Value, std::string>) {
        return toQString(value);
    } else if constexpr (std::is_enum_v<Value>) {
        return QVariant::fromValue(std::underlying_type_t<Value>(value));
    } else {
        return QVariant::fromValue(value);
    }
}
template <class Value> Value fromItemData(const QVariant& data) {
    if constexpr (std::is_same_v<Value, std::string>) {
        return toStdString(data.toString());
    } else if constexpr (std::is_enum_v<Value>) {
        return Value(data.value<std::underlying_type_t<Value>>());
    } else {
        return data.value<Value>();
    }
}

/// `control`'s `changed` signal writes the field; `set` (the control's side of the binding, which
/// never emits) shows it.
template <class Control, class Signal, class Setter, class Model, class Access>
void value(Control* control, Signal changed, Setter set, Model& model, Access access) {
    QObject::connect(control, changed, &model, [&model, access](const auto& value) {
        write(model, access, Field<Model, Access>(value));
    });
    follow(model, control,
           [control, set, &model, access] { std::invoke(set, control, read(model, access)); });
}

/// A box's text (`get`, `set`) follows the field and `changed` writes it; the box is rewritten only
/// when its text differs.
template <class Box, class Signal, class Get, class Set, class Model, class Access>
void text(Box* box, Signal changed, Get get, Set set, Model& model, Access access) {
    using Text = Field<Model, Access>;
    QObject::connect(box, changed, &model, [box, get, &model, access] {
        write(model, access, typed<Text>(std::invoke(get, box)));
    });
    follow(model, box, [box, get, set, &model, access] {
        const QString text = shown(read(model, access));
        if (std::invoke(get, box) != text) {
            std::invoke(set, box, text);
        }
    });
}

} // namespace detail

/// A text field, written on every change of the box's text.
template <class Model, class Access> void field(QLineEdit* box, Model& model, Access access) {
    detail::text(box, &QLineEdit::textChanged, &QLineEdit::text, &QLineEdit::setText, model, access);
}

/// A text field of several lines, written on every change of its text.
template <class Model, class Access> void field(QPlainTextEdit* box, Model& model, Access access) {
    detail::text(box, &QPlainTextEdit::textChanged, &QPlainTextEdit::toPlainText,
                 &QPlainTextEdit::setPlainText, model, access);
}

/// A whole number.
template <class Model, class Access> void field(IntField* box, Model& model, Access access) {
    detail::value(box, &IntField::valueChanged, &IntField::setValue, model, access);
}
template <class Model, class Access> void field(StepperField* stepper, Model& model, Access access) {
    detail::value(stepper, &StepperField::valueChanged, &StepperField::setValue, model, access);
}

/// A time of day.
template <class Model, class Access> void field(TimeInput* input, Model& model, Access access) {
    detail::value(input, &TimeInput::timeChanged, &TimeInput::setTime, model, access);
}

/// A day.
template <class Model, class Access> void field(DateInput* input, Model& model, Access access) {
    detail::value(input, &DateInput::dateChanged, &DateInput::setDate, model, access);
}

/// A yes or no, written when the person clicks the box.
template <class Model, class Access> void field(QAbstractButton* box, Model& model, Access access) {
    detail::value(box, &QAbstractButton::clicked, &QAbstractButton::setChecked, model, access);
}

/// A text chosen among a picker's items; a field the picker lacks leaves it without a choice.
template <class Model, class Access> void field(QComboBox* picker, Model& model, Access access) {
    using Text = detail::Field<Model, Access>;
    QObject::connect(picker, &QComboBox::activated, &model, [picker, &model, access](int index) {
        detail::write(model, access, detail::typed<Text>(picker->itemText(index)));
    });
    detail::follow(model, picker, [picker, &model, access] {
        picker->setCurrentIndex(
            picker->findText(detail::shown(detail::read(model, access)), Qt::MatchExactly));
    });
}

/// One of `values`, chosen by the button whose id is its index.
template <class Model, class Access, class Values>
void choice(QButtonGroup* group, Model& model, Access access, const Values& values) {
    QObject::connect(group, &QButtonGroup::idClicked, &model, [&model, access, values](int id) {
        detail::write(model, access, values.at(std::size_t(id)));
    });
    detail::follow(model, group, [group, &model, access, values] {
        for (std::size_t i = 0; i < values.size(); ++i) {
            group->button(int(i))->setChecked(values[i] == detail::read(model, access));
        }
    });
}

/// One of a picker's items, chosen by the value its item holds as data (Qt::UserRole; a text field's as
/// a QString, an enumeration's as its number). An item without data, such as a section heading, is
/// never written; a field no item holds leaves the picker without a choice.
template <class Model, class Access> void choice(QComboBox* picker, Model& model, Access access) {
    using Value = detail::Field<Model, Access>;
    QObject::connect(picker, &QComboBox::activated, &model, [picker, &model, access](int index) {
        if (const QVariant data = picker->itemData(index); data.isValid()) {
            detail::write(model, access, detail::fromItemData<Value>(data));
        }
    });
    detail::follow(model, picker, [picker, &model, access] {
        const int index = picker->findData(detail::itemData(detail::read(model, access)));
        if (picker->currentIndex() != index) {
            picker->setCurrentIndex(index);
        }
    });
}

} // namespace Bind
