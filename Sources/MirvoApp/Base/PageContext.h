#pragma once

// What every module page is given when it is made: the application model, the scheduler its delayed work
// runs on, the services that live for the whole run (the stopwatch and timer among them), the calculator
// page's host and the switches this run was launched with. The application object fills it in once; tests
// fill in their own. Nothing in it belongs to the page: a page keeps references only while it lives.

#include <functional>
#include <memory>
#include <string>

class AppModel;
class ClockState;
class CalculatorHost;
class RunServices;
class Scheduler;

/// Launch switches that change what pages show.
struct LaunchSwitches {
    /// "-MirvoOskelDemo": the amounts-in-words, best-buy and QR pages start with sample content.
    bool demo = false;
};

struct PageContext {
    AppModel& model;
    /// The model's scheduler: real timers in the program, a hand-moved clock in tests.
    std::shared_ptr<Scheduler> scheduler;
    RunServices& services;
    /// The stopwatch and timer of the run.
    ClockState& clock;
    /// The one host of the calculator page; none where no web engine runs (most page tests).
    CalculatorHost* calculator = nullptr;
    LaunchSwitches launch{};
    /// The system's own time zone, for the pages that name it; this run's when empty (tests pin it).
    std::string systemZone{};
    /// Relaunches the program in Arabic (true) or English; nothing where no relaunch is possible.
    std::function<void(bool arabic)> switchLanguage{};
};
