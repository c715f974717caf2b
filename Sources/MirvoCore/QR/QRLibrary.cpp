/*
 * Gathers the picture calls into one static table of captureless lambdas, filled by position in
 * the member order of `QRFunctions` and handed out by address.
 */
#include "MirvoCore/QR/QRLibrary.h"

const QRFunctions* mirvo_qr_functions() {
    static const QRFunctions table{
        [](std::string_view text, const QRDesign& design) { return QRArt::make(text, design); },
        [](const QRArt& art, int pixels) { return art.png(pixels); },
        [](const QRArt& art, double points) { return art.pdf(points); },
        [](const QRArt& art) { return art.svg(); },
        [](const QRArt& art, int pixels) { return art.pixels(pixels); },
    };
    return &table;
}
