#pragma once

// Reading the text of a picture for the calculator page: Tesseract with its Arabic and English
// models, line by line, with the recognised lines put back into reading order (top to bottom; left to
// right, or right to left on a line that holds Arabic letters). The library's side of
// Host/PictureReader.h.

#include "MirvoApp/Host/PictureReader.h"

#include <QString>

#include <vector>

class QImage;

namespace Reader {

/// One recognised fragment. The three numbers are fractions of the picture's size, measured from
/// its top left corner.
struct Piece {
    QString text;
    double x = 0; ///< left edge of the fragment's box
    double y = 0; ///< vertical centre of the box
    double h = 0; ///< height of the box
};

/// Whether recognition of Arabic text is offered here: Tesseract's Arabic model lies where the
/// recognition looks for it. Worked out once, on first use, from any thread, from the data files alone
/// when their folder is known (ReaderModels::directory); otherwise by loading the models.
bool available();

/// The picture's text: lines joined by "\n", the fragments of a line by " "; "" when nothing was
/// recognised. Slow: never call it on the main thread. Calls may run side by side. Each call loads
/// the models and lets them go afterwards, handing the memory back to the system: readings are rare,
/// and the models are large.
QString read(const QImage& picture);

/// Puts fragments into reading order. Fragments that are empty after trimming spaces and tabs are
/// dropped; the rest are sorted from the top (stable), grouped into lines by their distance to the
/// first fragment of the line being built, and each line is ordered by its left edges, from the
/// right when any fragment of it holds a character of the Arabic block.
QString arrange(std::vector<Piece> pieces);

} // namespace Reader

extern "C" {
/// The entry points the program looks up (Host/PictureReader.h): `Reader::read` and `Reader::available`.
Q_DECL_EXPORT QString mirvo_read_picture(const QImage& picture);
Q_DECL_EXPORT bool mirvo_reader_offered();
}
