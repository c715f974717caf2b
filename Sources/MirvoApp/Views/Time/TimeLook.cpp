/*
 * Gives the time page's sections their shared tint, card column and empty-list message, and puts
 * result texts that name time zones into Arabic. For that, zoneDisplay() tries "In <zone>", then
 * "<zone> relative to <zone>", and leaves other texts to plain translation.
 */
#include "MirvoApp/Views/Time/TimeLook.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QRegularExpression>
#include <QVBoxLayout>

namespace TimeLook {

QColor tint() {
    return Module(Module::time).tint().color();
}

QVBoxLayout* sectionColumn(QWidget* section) {
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(column, 18);
    return column;
}

QString emptyText() {
    return QStringLiteral("Enter values above to see results.");
}

QString zoneDisplay(const QString& text) {
    static const QString zone = QStringLiteral("([A-Za-z][A-Za-z0-9_+\\-]*(?:/[A-Za-z0-9_+\\-]+)*)");
    static const QRegularExpression in(QStringLiteral("^In ") + zone + QStringLiteral("$"));
    static const QRegularExpression relative(zone + QStringLiteral(" relative to ") + zone +
                                                 QStringLiteral("$"),
                                             QRegularExpression::NoPatternOption);
    if (!Loc::arabic()) {
        return text;
    }
    // U+2068 and U+2069 isolate the identifier, so its slashes and letters keep their
    // left-to-right order inside right-to-left text.
    const auto kept = [](const QString& identifier) { return QChar(0x2068) + identifier + QChar(0x2069); };
    if (const auto match = in.match(text); match.hasMatch()) {
        return Localizer::fill(Loc::t("In %@"), {kept(match.captured(1))});
    }
    // This pattern has no ^, so the start is checked here: "x: UTC relative to Asia/Dubai" matches
    // at 3 and falls through.
    if (const auto match = relative.match(text); match.hasMatch() && match.capturedStart() == 0) {
        return Localizer::fill(Loc::t("%@ relative to %@"),
                               {kept(match.captured(1)), kept(match.captured(2))});
    }
    return Loc::t(text);
}

} // namespace TimeLook
