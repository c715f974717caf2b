#pragma once

// The fixture of the date pages' tests: the page fixture on a pinned moment (Tuesday 15 December 2026,
// 10:00 in Dubai), the page made on that clock and shown, and its result rows read by label.

#include "MirvoCore/Dates/CalendarKit.h"
#include "MirvoCore/Numbers/ResultRow.h"
#include "Support/PageFixture.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace PageTest {

/// Tuesday 15 December 2026, 10:00 in Dubai.
inline constexpr Instant pinnedNow = 1'797'314'400.0;

inline std::optional<ResultRow> rowLabelled(const std::vector<ResultRow>& rows, std::string_view label) {
    const auto found =
        std::find_if(rows.begin(), rows.end(), [&](const ResultRow& r) { return r.label == label; });
    return found == rows.end() ? std::nullopt : std::optional<ResultRow>(*found);
}

inline std::vector<std::string> labelsOf(const std::vector<ResultRow>& rows) {
    std::vector<std::string> list;
    for (const ResultRow& row : rows) {
        list.push_back(row.label);
    }
    return list;
}

template <class View> class PinnedDayPage : public PageFixture {
protected:
    std::unique_ptr<View> view;

    PinnedDayPage() {
        model->setTimeZoneIdentifier("Asia/Dubai");
        scheduler->advance(pinnedNow - scheduler->now());
    }

    /// Makes the page as the page switch does, from this fixture's context or `made`, and shows it.
    View& open() { return open(context()); }
    View& open(const PageContext& made) {
        view = std::make_unique<View>(made);
        view->resize(900, 800);
        view->show();
        settle();
        return *view;
    }

    auto& page() { return view->model(); }
    Instant day(int year, int month, int dayOfMonth) const {
        return *model->calendar().date(year, month, dayOfMonth);
    }
    std::string key(Instant date) const { return CalendarKit::dayKey(date, model->calendar()); }
    std::optional<ResultRow> row(std::string_view label) const {
        return rowLabelled(view->results()->rows(), label);
    }
    std::vector<std::string> labels() const { return labelsOf(view->results()->rows()); }

    void TearDown() override {
        view.reset();
        PageFixture::TearDown();
    }
};

} // namespace PageTest
