#pragma once

// Which of the time page's three tabs is shown, kept in the setting "tab.time". Each tab's section has
// its own model: ShiftLengthModel, BetweenModel and ZoneModel.

#include <QObject>

#include <optional>
#include <string_view>

class AppModel;

enum class TimeTab { shift, between, zones };

/// "shift", "between", "zones".
std::string_view rawValue(TimeTab tab);
/// Exactly one of the three raw values; none for any other text.
std::optional<TimeTab> timeTabFromRaw(std::string_view raw);

/// The page's tab and its setting.
class TimeModel final : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view settingKey = "tab.time";

    explicit TimeModel(AppModel& model, QObject* parent = nullptr);

    TimeTab tab() const { return tab_; }
    /// Shows the tab and writes its raw value to the setting.
    void setTab(TimeTab tab);
    /// On every appearance: the tab the setting names ("shift" for anything else).
    void appear();

signals:
    void tabChanged();

private:
    AppModel& model_;
    TimeTab tab_ = TimeTab::shift;
};
