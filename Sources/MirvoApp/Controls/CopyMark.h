#pragma once

// The check mark that a copy control shows for 0.5 s after the latest copy, in place of its copy
// symbol. It remembers which item copied (a row's label, "__all__" for a whole list, anything for a
// single chip); a new copy moves the mark at once and puts the reset off again (a Debounce). The wait
// runs on a Scheduler, so tests move a clock instead of sleeping.

#include "MirvoApp/Base/Debounce.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class CopyMark : public QObject {
    Q_OBJECT

public:
    static constexpr double duration = 0.5;

    /// Without a scheduler the mark waits on the run's (defaultScheduler).
    explicit CopyMark(std::shared_ptr<Scheduler> scheduler = nullptr, QObject* parent = nullptr);

    /// The item that shows the mark, if any.
    const std::optional<QString>& current() const { return current_; }
    bool shows(const QString& id) const { return current_ == id; }

    /// Marks `id` now and clears it `duration` seconds later unless another copy came first.
    void flash(const QString& id);

signals:
    void changed();

private:
    std::shared_ptr<Scheduler> scheduler_;
    std::optional<QString> current_;
    Debounce reset_{scheduler_, this};
};
