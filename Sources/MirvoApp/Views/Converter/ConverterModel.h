#pragma once

// The converter page's own state: which tab is on screen, remembered under "tab.converter".

#include <QObject>
#include <QString>

#include <optional>
#include <string_view>

class Store;

class ConverterModel final : public QObject {
    Q_OBJECT

public:
    enum class Mode { units, currency };

    /// `mode` is the tab the page starts on before its setting is read.
    explicit ConverterModel(Store& store, Mode mode = Mode::units, QObject* parent = nullptr);

    Mode mode() const { return mode_; }
    /// A different tab is stored at once.
    void setMode(Mode mode);
    /// The page came on screen: "currency" stored opens the currency tab, anything else the units tab.
    void appear();

    static QString rawValue(Mode mode);
    static std::optional<Mode> modeFromRaw(std::string_view raw);

signals:
    void changed();

private:
    Store& store_;
    Mode mode_;
};
