#pragma once

// The calendar's keys while its page is on screen: arrows step a period, T goes to today, 1 to 4 choose
// the view. An application-wide event filter sees each key press before the widget with the focus
// does, and takes it only when no Control, Alt or Meta key is held and no text field, spin box,
// editable combo box, pop-up or modal dialog would get it; everything else passes untouched, so menu
// shortcuts keep working. The arrows on a day of the grid that has the focus move that focus a day or a
// week instead. At most one filter is installed at a time.

#include <QObject>
#include <QPointer>
#include <QWidget>

class CalendarPageModel;

class CalendarKeys final : public QObject {
    Q_OBJECT

public:
    /// `page` decides the window whose keys count.
    CalendarKeys(CalendarPageModel& model, QWidget* page);
    ~CalendarKeys() override;

    /// Installs the filter unless it is installed.
    void start();
    /// Removes it, if installed.
    void stop();
    bool installed() const { return installed_; }

    /// Whether the widget with the focus takes typed keys itself.
    static bool typingWidget(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CalendarPageModel& model_;
    QPointer<QWidget> page_;
    bool installed_ = false;
};
