#pragma once

// The units tab without a widget: the kind, the two unit ids and the typed quantity (UnitsInputs); the one to
// three result rows, the history title and the quick-reference entries they give; the default pair of each
// kind; and the kind remembered under "converter.kind". The units chosen and the typed quantity are not
// kept: a new tab starts from the remembered kind's default pair and the quantity "1".

// Qt's headers first: moc cannot read the standard <compare> unless they come before it.
#include <QObject>
#include <QString>

#include "MirvoApp/Base/EditInputs.h"
#include "MirvoCore/Exchange/UnitConvert.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <string>
#include <utility>
#include <vector>

class Store;

/// What the person set on the tab; a new tab starts from the remembered kind's default pair.
struct UnitsInputs {
    UnitKind kind = UnitKind::length;
    std::string fromID = "km";
    std::string toID = "mi";
    QString amountText = QStringLiteral("1");

    friend bool operator==(const UnitsInputs&, const UnitsInputs&) = default;
};

class UnitsModel final : public QObject {
    Q_OBJECT

public:
    using Pair = std::pair<std::string, std::string>; // from id, to id

    explicit UnitsModel(Store& store, QObject* parent = nullptr);

    const UnitsInputs& inputs() const { return inputs_; }
    /// Changes the inputs through `change(UnitsInputs&)` and, when anything changed, tells the page.
    /// Another kind is stored and brings its default pair.
    template <class Change> void edit(Change&& change) {
        editInputsThen(inputs_, std::forward<Change>(change),
                       [this](const UnitsInputs& before) { edited(before); });
    }
    /// Each unit takes the other's place.
    void swap();

    /// The tab came on screen: the first time, the remembered kind and its default pair.
    void appear();

    /// The converted quantity, one unit of each side in the other; empty when anything is missing.
    std::vector<ResultRow> rows() const;
    /// The quantity as typed, the two symbols and an arrow: "1 mi → km".
    QString resultTitle() const;
    /// A text of the rows or the empty text as the page shows it: the rows are built in the interface's
    /// language already; the first row's label shows its quantity set apart (Converter::headline).
    QString display(const QString& text) const;
    /// One "1 Mile = 1.609344 km" entry per pair of the kind; the temperature ladder for temperature.
    std::vector<std::string> referenceEntries() const;

    /// The kind's pairs, the first being its default pair.
    static const std::vector<Pair>& pairs(UnitKind kind);
    /// Five Celsius readings and their Fahrenheit values, worked out once.
    static const std::vector<std::string>& temperatureLadder();
    /// The symbol name of the kind's pill and card.
    static QString icon(UnitKind kind);
    /// A unit as its picker lists it: "Kilometre (km)", or the name alone when it already ends in ")".
    static std::string pickerEntry(const UnitDef& unit);
    /// The same as the picker shows it: in Arabic the symbol is kept in its left-to-right order.
    static QString shownPickerEntry(const UnitDef& unit);

signals:
    void changed();

private:
    void edited(const UnitsInputs& before);
    /// Puts the kind's default pair in place (its first two units when it has no pairs).
    void adopt();
    /// The first row's quantity ("70 °F") and the unit it goes into, named in the interface's language.
    static std::pair<QString, QString> headlineParts(const Decimal& value, const UnitDef& from,
                                                     const UnitDef& to);

    Store& store_;
    UnitsInputs inputs_;
    bool didRestore_ = false;
};
