#pragma once

// What both tabs of the converter share: the display text of a converted value, the converter's own
// colour, and the picker column (an upper-case caption over a pop-up list) of its unit and currency
// pickers.

#include "MirvoCore/Numbers/Decimal.h"

#include <QColor>
#include <QString>

#include <string>

class QComboBox;
class QWidget;

namespace Converter {

/// A converted value: six decimals at 1 and above, one more for each factor of ten below 1 (so small
/// values keep their leading figures), never more than 24; "," between thousands; trailing zeros dropped.
std::string figure(const Decimal& value);

/// The converter's colour for its kind strip, cards, chips and result lists (the page header and the
/// Units/Currency strip use the module's own tint).
QColor tint();

/// In the Arabic interface `text` set apart as a left-to-right island (U+2066 … U+2069), so that numbers,
/// codes and unit symbols keep their order inside Arabic text; unchanged in English.
QString isolated(const QString& text);

/// `picker` under the caption `label` (English, translated, then upper-cased), `width` points wide.
QWidget* pickerColumn(const QString& label, QComboBox* picker, double width);

} // namespace Converter
