#pragma once

// The QR pictures as a library of their own, libmirvo-qr.so: the symbol (libqrencode), its shapes and its
// PNG, PDF (Cairo) and SVG pictures, everything of this folder but the designs. The program opens it when
// it first draws a code (MirvoApp/Views/QR/QRLoader), so that Cairo, libqrencode and the libraries they
// pull in are not loaded at start-up, and reaches it through the table of functions below alone; a
// `QRArt` is a plain value the program may hold, copy and pass back. Tests and benchmarks link the
// library and call `QRArt` and `QRMatrix` directly.

#include "MirvoCore/QR/QRArt.h"

#include <optional>
#include <string>
#include <string_view>

struct QRFunctions {
    /// `QRArt::make`.
    std::optional<QRArt> (*make)(std::string_view text, const QRDesign& design);
    /// `QRArt::png`.
    std::optional<QRArt::Bytes> (*png)(const QRArt& art, int pixels);
    /// `QRArt::pdf`.
    std::optional<QRArt::Bytes> (*pdf)(const QRArt& art, double points);
    /// `QRArt::svg`.
    std::string (*svg)(const QRArt& art);
    /// `QRArt::pixels`.
    std::optional<QRArt::Bytes> (*pixels)(const QRArt& art, int pixels);
};

/// The library's one entry point, `extern "C" const QRFunctions* mirvo_qr_functions()`, looked up by that
/// name: the table, which lives as long as the library.
extern "C" const QRFunctions* mirvo_qr_functions();
using MirvoQRFunctions = decltype(&mirvo_qr_functions);
inline constexpr const char* mirvoQRFunctionsName = "mirvo_qr_functions";
