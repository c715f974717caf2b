#pragma once

// What both tabs of the converter share: the display text of a converted value, the first row's label
// (which history shows too), the converter's own colour, and the picker column (an upper-case caption
// over a pop-up list) of its unit and currency pickers.

#include "MirvoCore/Numbers/Decimal.h"

#include <QColor>
#include <QString>

#include <optional>
#include <string>

class QComboBox;
class QWidget;

namespace Converter {

/// A converted value: six decimals at 1 and above, one more for each factor of ten below 1 (so small
/// values keep their leading figures), never more than 24; "," between thousands; trailing zeros dropped.
std::string figure(const Decimal& value);

/// The first row's label: `quantity` ("70 °F", "100 AED") converted into `target` ("celsius", "USD"),
/// through the table's "%@ in %@": "70 °F in celsius", in Arabic "70 °F إلى سلسيوس" (the caller names
/// the unit in the interface's language, and sets a code apart). `shown`, as the page and history show
/// it, sets the quantity apart in Arabic so that its figures and symbol keep their order; the label the
/// tab records has none.
QString headline(const QString& quantity, const QString& target, bool shown);

/// A first row's label as the converter recorded it in English ("70 °F in celsius", "100 AED in USD"),
/// shown as the converter shows it now (headline): the unit's name in the interface's language, the
/// codes set apart. None for a label that is not such a headline.
std::optional<QString> recordedHeadline(const QString& label);

/// The converter's colour for its kind strip, cards, chips and result lists (the page header and the
/// Units/Currency strip use the module's own tint).
QColor tint();

/// In the Arabic interface `text` set apart as a left-to-right island (U+2066 … U+2069), so that numbers,
/// codes and unit symbols keep their order inside Arabic text; unchanged in English.
QString isolated(const QString& text);

/// `picker` under the caption `label` (English, translated, then upper-cased), `width` points wide.
QWidget* pickerColumn(const QString& label, QComboBox* picker, double width);

} // namespace Converter
