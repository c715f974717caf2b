/*
 * Builds the settings page as six cards and keeps them in step with SettingsModel. The constructor
 * makes the widgets once; after that refresh() copies the model's state into them, and user
 * actions go the other way, through the model or its AppModel. The connections that write
 * application settings listen to signals Qt sends for user actions only, so refresh() can set the
 * same controls without writing anything back. Costly parts, such as the zone list, the chip
 * styles and the holiday rows, are redone only when what they show has changed. Only the holiday
 * rows are destroyed and made again, which is why focus needs care there.
 */
#include "MirvoApp/Views/Settings/SettingsView.h"

#include "MirvoApp/Base/AppInfo.h"
#include "MirvoApp/Base/AppModel.h"
#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/AppMark.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/DateInput.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/MeasuredBox.h"
#include "MirvoApp/Controls/MeasuredLabel.h"
#include "MirvoApp/Controls/PageChrome.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"
#include "MirvoCore/Store/Store.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

using PageParts::bodyLabel;
using PageParts::fill;
using PageParts::rgba;

} // namespace

// The model is a child of the view and so lives as long as it does. It is made before the cards,
// since their builders connect to it and read its inputs.
SettingsView::SettingsView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::settings, parent),
      model_(new SettingsModel(context.model, context.scheduler->now(), this)), scheduler_(context.scheduler),
      tint_(Module(Module::settings).tint().color()) {
    model_->languageSwitch = context.switchLanguage;
    QVBoxLayout* page = content();
    page->addWidget(languageCard());
    page->addWidget(weekCard());
    page->addWidget(zoneCard());
    page->addWidget(holidayCard());
    page->addWidget(databaseCard());
    page->addWidget(aboutCard());
    page->addStretch(1);
    // Following starts last: refresh() uses the widgets of every card but the first and the last
    // without checking that they exist.
    follow(model_);
}

// Each appearance runs the integrity check again, and the model's changed() then brings the result
// to the database card.
void SettingsView::appear() {
    model_->appear();
}

// The colours of the two buttons are set once here and refresh() leaves them alone: the language
// does not change while the page lives, because choosing the other one opens the program again.
QWidget* SettingsView::languageCard() {
    auto* card = new Card(QStringLiteral("Language"), QStringLiteral("character.bubble.fill"), tint_);
    QVBoxLayout* body = card->contentLayout();
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(rowLayout, 10);
    // The two names are shown as they are in both languages.
    english_ = new QPushButton(QStringLiteral("English"), row);
    arabic_ = new QPushButton(QStringLiteral("العربية"), row);
    for (QPushButton* button : {english_, arabic_}) {
        Zoom::setFont(button, Theme::Font::body);
        Zoom::setMinimumWidth(button, 90);
        // Both as tall as the taller: the Arabic name's face is taller than the Latin one's.
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        rowLayout->addWidget(button);
    }
    rowLayout->addStretch(1);
    const bool arabicNow = Loc::arabic();
    // The language not in use is a quiet grey with dark text: it can be chosen, so it must not look
    // disabled.
    fill(arabicNow ? arabic_ : english_, Theme::accent());
    PageParts::fillQuiet(arabicNow ? english_ : arabic_);
    // Both buttons stay enabled. A press on the language in use reaches the model too, which
    // ignores it.
    connect(english_, &QPushButton::clicked, model_, [this] { model_->chooseLanguage(false); });
    connect(arabic_, &QPushButton::clicked, model_, [this] { model_->chooseLanguage(true); });
    body->addWidget(row);
    body->addWidget(new InfoNote(
        QStringLiteral("Mirvo Oskel opens again in the language you choose. Numbers stay 1 2 3 in both.")));
    return card;
}

QWidget* SettingsView::weekCard() {
    auto* card = new Card(QStringLiteral("Working week"), QStringLiteral("calendar.badge.checkmark"), tint_);
    QVBoxLayout* body = card->contentLayout();
    auto* group = new QWidget;
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(groupLayout, 12);
    auto* label = bodyLabel(Loc::t("Weekend"), group);
    label->setWordWrap(false);
    groupLayout->addWidget(label, 0, Qt::AlignTop);
    auto* radios = new QWidget(group);
    auto* radioColumn = new QVBoxLayout(radios);
    radioColumn->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(radioColumn, 4);
    // Each button's id in the group is its preset's index, so idClicked leads straight back to
    // WeekendRule::presets(), and refresh() finds the button of preset i with button(i). Adding
    // the buttons in another order or without an id would break both.
    presets_ = new QButtonGroup(this);
    const auto& presets = WeekendRule::presets();
    for (std::size_t i = 0; i < presets.size(); ++i) {
        // "&" in a preset name is text, not a keyboard mnemonic.
        auto* radio =
            new QRadioButton(Loc::t(presets[i].name).replace(QLatin1Char('&'), QStringLiteral("&&")), radios);
        radio->setObjectName(toQString(presets[i].id));
        Zoom::setFont(radio, Theme::Font::body);
        presets_->addButton(radio, int(i));
        radioColumn->addWidget(radio);
    }
    groupLayout->addWidget(radios, 1);
    // idClicked comes from a click and not from setChecked(), so the checks set in refresh() do
    // not store the preset again.
    connect(presets_, &QButtonGroup::idClicked, this, [this](int index) {
        model_->appModel().setWeekendPresetID(WeekendRule::presets().at(std::size_t(index)).id);
    });
    body->addWidget(group);
    body->addWidget(PageParts::divider(0.4, card));
    auto* chips = new WrappingRow(6);
    // Weekday numbers run from 1 to 7 while chips_ counts from 0: day 1 is chips_[0] and day 7 is
    // chips_[6]. refresh() turns the index back with i + 1, so the chips must be added in this
    // order. Only their names are set here; the colours depend on the weekend rule and the theme
    // and come with refresh().
    for (int day = 1; day <= 7; ++day) {
        auto* chip = new MeasuredLabel(toQString(CalendarKit::weekdayShort()[std::size_t(day)]).toUpper());
        chip->setAlignment(Qt::AlignCenter);
        Zoom::setFixedSize(chip, 46, 30);
        Zoom::setSystemFont(chip, 11, QFont::Bold);
        chips_.push_back(chip);
        chips->addWidget(chip);
    }
    body->addWidget(chips);
    body->addWidget(new InfoNote(QStringLiteral("Green days count as workdays; orange days are your weekend. "
                                                "Every workday count in the app follows this.")));
    return card;
}

// Builds the zone box empty. refresh() fills it, because the list depends on the current zone,
// which may have to be added to the known ones.
QWidget* SettingsView::zoneCard() {
    auto* card = new Card(QStringLiteral("Time zone and clock"), QStringLiteral("globe"), tint_);
    QVBoxLayout* body = card->contentLayout();
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(rowLayout, 10);
    auto* label = bodyLabel(Loc::t("Time zone"), row);
    label->setWordWrap(false);
    zones_ = new MeasuredBox(row);
    // The box grows to fit its longest identifier, and the maximum width below stops it from
    // stretching the row.
    zones_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Zoom::setMaximumWidth(zones_, 420);
    Zoom::setFont(zones_, Theme::Font::body);
    rowLayout->addWidget(label);
    rowLayout->addWidget(zones_);
    rowLayout->addStretch(1);
    // activated is sent when the user picks an entry, not when refresh() refills the box or sets
    // its index. The item text is handed on as the identifier, so the entries must stay
    // untranslated.
    connect(zones_, &QComboBox::activated, this, [this](int index) {
        model_->appModel().setTimeZoneIdentifier(toStdString(zones_->itemText(index)));
    });
    body->addWidget(row);
    zoneNote_ = new MeasuredLabel(card);
    zoneNote_->setObjectName(QStringLiteral("zoneNote"));
    zoneNote_->setWordWrap(true);
    // The note quotes the saved identifier, which could hold any characters; as plain text it is
    // shown literally and never read as markup.
    zoneNote_->setTextFormat(Qt::PlainText);
    Zoom::setFont(zoneNote_, Theme::Font::caption);
    Theme::useTextColor(zoneNote_, Theme::warning());
    zoneNote_->hide();
    body->addWidget(zoneNote_);
    clock24_ = new QCheckBox(Loc::t("Use a 24-hour clock for entry"));
    autoSave_ = new QCheckBox(Loc::t("Save every calculation to history automatically"));
    for (QCheckBox* box : {clock24_, autoSave_}) {
        Zoom::setFont(box, Theme::Font::body);
        body->addWidget(box);
    }
    // clicked, unlike toggled, stays silent when refresh() calls setChecked(), so showing a
    // setting does not store it again.
    connect(clock24_, &QCheckBox::clicked, this, [this](bool on) { model_->appModel().setUse24Hour(on); });
    connect(autoSave_, &QCheckBox::clicked, this,
            [this](bool on) { model_->appModel().setAutoSaveHistory(on); });
    return card;
}

// Builds the form and an empty list area. The rows are left to rebuildHolidays(), which refresh()
// calls as long as the layout holds nothing.
QWidget* SettingsView::holidayCard() {
    auto* card = new Card(QStringLiteral("Holidays"), QStringLiteral("party.popper.fill"), tint_);
    QVBoxLayout* body = card->contentLayout();
    body->addWidget(bodyLabel(
        Loc::t(
            "Days listed here are removed from workday counts and skipped when moving a date by workdays."),
        card, true));
    auto* form = new WrappingRow(12);
    // The field starts with the moment the page was made; the model moves it to the start of that
    // day on the first appearance, and the binding below ties the field to that input.
    date_ = new DateInput(QStringLiteral("Date"), model_->inputs().holidayDate, model_->appModel().calendar(),
                          tint_, nullptr, scheduler_);
    Bind::field(date_, *model_, &SettingsInputs::holidayDate);
    // A new zone is a new calendar: the field keeps its day, and the holiday added next is stored under it.
    connect(&model_->appModel(), &AppModel::timeZoneIdentifierChanged, date_,
            [this] { date_->setCalendar(model_->appModel().calendar()); });
    form->addWidget(date_);
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("holidayName"));
    name_->setPlaceholderText(Loc::t("Eid Al Fitr"));
    Zoom::setFont(name_, Theme::Font::field);
    Zoom::setFixedWidth(name_, 220);
    QWidget* nameColumn = PageParts::captioned(QStringLiteral("Name"), name_);
    form->addWidget(nameColumn);
    add_ = new SymbolButton(QStringLiteral("plus"), Loc::t("Add"));
    add_->setObjectName(QStringLiteral("addHoliday"));
    Zoom::setFont(add_, Theme::Font::body);
    fill(add_, tint_);
    // Under an empty caption, so the button stands level with the fields it adds, not above them.
    form->addWidget(PageParts::captioned(QStringLiteral(" "), add_));
    Bind::field(name_, *model_, &SettingsInputs::holidayName);
    // Enter and the button share one slot. Enter also works while the button is disabled, so
    // addHoliday() checks the name itself and does nothing for one made of blanks.
    connect(name_, &QLineEdit::returnPressed, model_, &SettingsModel::addHoliday);
    connect(add_, &QPushButton::clicked, model_, &SettingsModel::addHoliday);
    body->addWidget(form);
    holidayList_ = new QWidget;
    holidayLayout_ = new QVBoxLayout(holidayList_);
    holidayLayout_->setContentsMargins(0, 0, 0, 0);
    // No spacing of its own: the rows bring their margins, and the dividers between them sit right
    // against the rows.
    holidayLayout_->setSpacing(0);
    body->addWidget(holidayList_);
    return card;
}

QWidget* SettingsView::databaseCard() {
    auto* card = new Card(QStringLiteral("Database"), QStringLiteral("externaldrive.fill"), tint_);
    QVBoxLayout* body = card->contentLayout();
    databaseRows_ = new QWidget;
    auto* rows = new QVBoxLayout(databaseRows_);
    rows->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(rows, 8);
    // Each English label serves twice: translated it is the caption, and untranslated it is the
    // object name of the value. databaseValue() looks the value up by that name in either
    // language, so a label changed here must also be changed in refresh().
    for (const char* label : {"Location", "Entries saved", "Integrity check", "Schema version"}) {
        auto* row = new QWidget(databaseRows_);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        Zoom::setSpacing(line, 16);
        auto* name = bodyLabel(Loc::t(label), row, true);
        name->setWordWrap(false);
        auto* value = bodyLabel(QString(), row);
        value->setObjectName(QString::fromLatin1(label));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        PageParts::alignTrailing(value);
        value->setTextFormat(Qt::PlainText);
        line->addWidget(name, 0, Qt::AlignTop);
        line->addWidget(value, 1, Qt::AlignTop);
        rows->addWidget(row);
        // The pair is kept because refresh() lines up the two baselines again after it has set the
        // value's text.
        databaseLines_.emplace_back(name, value);
    }
    body->addWidget(databaseRows_);

    // One row serves every store warning. The text given here is only a start: refresh() picks the
    // sentence, the reason and whether the row shows at all.
    warning_ = new QWidget;
    auto* warningRow = new QHBoxLayout(warning_);
    warningRow->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(warningRow, 6);
    auto* symbol = new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 12, warning_);
    symbol->setColor(Theme::warning());
    auto* texts = new QWidget(warning_);
    auto* textColumn = new QVBoxLayout(texts);
    textColumn->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(textColumn, 2);
    QLabel* text =
        new MeasuredLabel(Loc::t("Running in memory only — history will not survive a restart."), texts);
    text->setObjectName(QStringLiteral("text"));
    warningText_ = text;
    // Why, when the store can say it in words the user can act on.
    reason_ = new MeasuredLabel(texts);
    reason_->setObjectName(QStringLiteral("reason"));
    // The sentence and its reason wrap and share one look, so together they read as a single
    // warning.
    for (QLabel* label : {text, reason_}) {
        label->setWordWrap(true);
        Zoom::setFont(label, Theme::Font::caption);
        Theme::useTextColor(label, Theme::warning());
        textColumn->addWidget(label);
    }
    warningRow->addWidget(symbol, 0, Qt::AlignTop);
    warningRow->addWidget(texts, 1);
    body->addWidget(warning_);

    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    auto* reveal = new QPushButton(Loc::t("Show in File Manager"), buttons);
    compact_ = new QPushButton(Loc::t("Compact database"), buttons);
    for (QPushButton* button : {reveal, compact_}) {
        Zoom::setFont(button, Theme::Font::body);
        buttonRow->addWidget(button);
    }
    buttonRow->addStretch(1);
    connect(reveal, &QPushButton::clicked, model_, &SettingsModel::reveal);
    connect(compact_, &QPushButton::clicked, model_, &SettingsModel::compact);
    body->addWidget(buttons);
    // Said under the buttons when the file manager could not show the folder.
    revealNote_ = new MeasuredLabel;
    revealNote_->setObjectName(QStringLiteral("revealFailure"));
    revealNote_->setWordWrap(true);
    // A folder name may contain characters that look like markup; plain text shows them as they
    // are, and the path can be selected and copied.
    revealNote_->setTextFormat(Qt::PlainText);
    revealNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Zoom::setFont(revealNote_, Theme::Font::caption);
    Theme::useTextColor(revealNote_, Theme::warning());
    revealNote_->hide();
    body->addWidget(revealNote_);
    return card;
}

QWidget* SettingsView::aboutCard() {
    auto* card = new Card(QStringLiteral("About"), QStringLiteral("info.circle.fill"), tint_);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(rowLayout, 12);
    rowLayout->addWidget(new AppMark(44, row));
    auto* column = new QWidget(row);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(columnLayout, 2);
    auto* name = new MeasuredLabel(AppInfo::name(), column);
    Zoom::setFont(name, Theme::Font::title);
    // The version goes where the translated sentence has its %@, so a translation may place it
    // anywhere.
    auto* version = bodyLabel(
        Localizer::fill(Loc::t("Version %@ — days, dates, time and percentages"), {AppInfo::version()}),
        column, true);
    columnLayout->addWidget(name);
    columnLayout->addWidget(version);
    rowLayout->addWidget(column, 1);
    card->setContent(row);
    return card;
}

// Returns null for a label that databaseCard() did not create. refresh() uses the result
// unchecked, so its four names must match the ones there exactly.
QLabel* SettingsView::databaseValue(const QString& label) const {
    return databaseRows_->findChild<QLabel*>(label);
}

// Copies the whole state into the widgets and may run after each typed letter of a holiday name,
// since every edit emits changed(). It therefore has to be cheap when little has changed and must
// not write settings back.
void SettingsView::refresh() {
    AppModel& app = model_->appModel();
    const auto& presets = WeekendRule::presets();
    // A stored id that names no preset leaves every button off.
    presets_->setExclusive(false);
    // Qt does not let the checked button of an exclusive group be unchecked directly. With
    // exclusivity left on, an unknown id would keep the previous preset marked; it is switched
    // back on after the loop so that clicks choose one preset again.
    for (std::size_t i = 0; i < presets.size(); ++i) {
        presets_->button(int(i))->setChecked(presets[i].id == app.weekendPresetID());
    }
    presets_->setExclusive(true);
    const WeekendRule rule = app.weekendRule();
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        // Index 0 stands for weekday 1, hence the + 1.
        const bool weekend = rule.isWeekend(std::int64_t(i + 1));
        const bool dark = Theme::isDark(this);
        chips_[i]->setProperty("weekend", weekend);
        const QString style =
            QStringLiteral("QLabel { background: %1; color: %2; border-radius: 7px; }")
                .arg(rgba(weekend ? Theme::weekendChipFill(dark) : Theme::workdayChipFill(dark)),
                     (weekend ? Theme::weekendChipText(dark) : Theme::workdayChipText(dark)).name());
        // A style sheet set again, even the same, polishes the chip again.
        if (chips_[i]->styleSheet() != style) {
            chips_[i]->setStyleSheet(style);
        }
    }

    const QString current = toQString(app.timeZoneIdentifier());
    // The list is kept between refreshes, because making it sorts every known zone. It depends on
    // the current zone only through the entry added when that zone is not a known one, so a new
    // zone is the reason to make it again.
    if (zoneListFor_ != current || zoneList_.isEmpty()) {
        zoneList_ = model_->zoneChoices();
        zoneListFor_ = current;
    }
    const QStringList& zones = zoneList_;
    // Comparing the count and the first entry is enough while the known zones stay the same, since
    // two lists can then differ only by an unlisted zone in front. With 400 known zones, going
    // from a listed zone to an unlisted one gives 401 entries; going from one unlisted zone to
    // another keeps 401 but changes the first.
    if (zones_->count() != zones.size() || zones_->itemText(0) != zones.value(0)) {
        zones_->clear();
        zones_->addItems(zones);
    }
    // The model puts the current zone in the list when it is missing, so the index is found. It is
    // set on every refresh, also because clear() above loses the selection.
    zones_->setCurrentIndex(zones.indexOf(current));
    if (const auto& unusable = app.unusableTimeZone()) {
        zoneNote_->setText(Localizer::fill(
            Loc::t("The saved time zone “%@” is not a time zone, so the system’s time zone is used."),
            {Loc::user(toQString(*unusable))}));
    }
    // The text is set only when there is an unusable zone; otherwise the old sentence stays in the
    // hidden label.
    zoneNote_->setVisible(app.unusableTimeZone().has_value());
    clock24_->setChecked(app.use24Hour());
    autoSave_->setChecked(app.autoSaveHistory());

    if (!model_->canAdd() && window()->focusWidget() == add_) {
        // The holiday is added and the form cleared: the focus goes back to the name for the next one,
        // where the disabled button would pass it on to the next control.
        name_->setFocus(Qt::OtherFocusReason);
    }
    // Disabled only after the focus has been moved above. The other way round, Qt would already
    // have passed the focus on and the test for add_ would fail.
    add_->setEnabled(model_->canAdd());
    // The date lines and badges depend on the zone and the weekend preset as well as on the
    // holidays, so a change in any of them rebuilds the rows. The empty layout covers the first
    // refresh; afterwards it always holds at least the "none" line or the top divider.
    if (shownHolidays_ != app.holidays() || shownRule_ != app.weekendPresetID() + app.timeZoneIdentifier() ||
        holidayLayout_->count() == 0) {
        rebuildHolidays();
    }

    databaseValue(QStringLiteral("Location"))->setText(Loc::user(model_->databasePath()));
    databaseValue(QStringLiteral("Entries saved"))->setText(Loc::t(model_->entriesSaved()));
    databaseValue(QStringLiteral("Integrity check"))->setText(Loc::t(model_->integrity()));
    databaseValue(QStringLiteral("Schema version"))->setText(Loc::t(model_->schemaVersion()));
    // Each label and its value share their first baseline, though an Arabic label is set in a taller
    // face than a Latin value.
    for (const auto& [name, value] : databaseLines_) {
        PageParts::alignFirstBaselines(name, value);
    }
    const bool replaced = app.storeReplaced();
    const bool damaged = app.storeDamaged();
    const bool readOnly = app.store().isReadOnly();
    // The row shows for any of four states, and the sentence follows a fixed order: replaced,
    // damaged, read-only, then memory only. A store that is both replaced and read-only gets the
    // replaced sentence. When none applies the memory sentence is still set, but the row is
    // hidden.
    warning_->setVisible(!model_->persistent() || replaced || damaged || readOnly);
    warningText_->setText(replaced  ? Loc::t(AppModel::storeReplacedText)
                          : damaged ? Loc::t(AppModel::storeDamagedText)
                          : readOnly
                              ? Loc::t("The database can only be read: its notes are shown, but they cannot "
                                       "be changed, and nothing made now is kept.")
                              : Loc::t("Running in memory only — history will not survive a restart."));
    // The sentences for a replaced or damaged store stand alone; the model's reason is added only
    // to the read-only and memory ones, and an empty reason hides its label so that it leaves no
    // gap.
    reason_->setText(replaced || damaged ? QString() : model_->memoryReason());
    reason_->setVisible(!reason_->text().isEmpty());
    // The characters U+2068 and U+2069 around the folder open and close a direction isolate, which
    // keeps the slashes and names of the path in order. The text is filled in only on failure; the
    // model empties the folder at the next try, which hides the note.
    if (const QString& folder = model_->revealFailure(); !folder.isEmpty()) {
        // The path keeps its own left-to-right order inside an Arabic sentence.
        revealNote_->setText(Localizer::fill(Loc::t("Could not open the folder %@ in the file manager."),
                                             {QChar(0x2068) + folder + QChar(0x2069)}));
    }
    revealNote_->setVisible(!model_->revealFailure().isEmpty());
}

// Replaces all rows in a fixed order: note the focused row, take the old rows out, build the new
// ones, then give the focus back. The holidays and the rule are recorded first, so the next
// refresh() sees no difference and leaves the rows alone.
void SettingsView::rebuildHolidays() {
    AppModel& app = model_->appModel();
    shownHolidays_ = app.holidays();
    shownRule_ = app.weekendPresetID() + app.timeZoneIdentifier();
    // The focus on a row's bin (pressed with Space) stays at that place in the list made again: on the
    // row that takes the place of the one removed, the last row, or the name once the list is empty.
    // Meanwhile it waits on the list itself, so that the rows going away do not pass it on.
    std::optional<std::size_t> focusedRow;
    if (const QWidget* focus = window()->focusWidget(); focus && holidayList_->isAncestorOf(focus)) {
        // Counts holiday rows only. Dividers sit in the same layout, so the layout's own index
        // would not match a place in bins.
        std::size_t index = 0;
        for (int i = 0; i < holidayLayout_->count(); ++i) {
            const QWidget* widget = holidayLayout_->itemAt(i)->widget();
            if (!widget || widget->objectName() != QLatin1String("holiday")) {
                continue;
            }
            if (widget->isAncestorOf(focus)) {
                focusedRow = index;
                holidayList_->setFocus(Qt::OtherFocusReason);
                break;
            }
            ++index;
        }
    }
    std::vector<QWidget*> bins;
    // With rows A, B and C and the focus on B's bin, the index is 1; once B is gone, bins holds A
    // and C and the focus lands on C. After removing C instead, index 2 is cut to 1, which is B.
    // The empty case is handled first, because size() - 1 on an empty vector would wrap round to a
    // huge number.
    const auto keepFocus = [&] {
        if (!focusedRow) {
            return;
        }
        if (bins.empty()) {
            name_->setFocus(Qt::OtherFocusReason);
        } else {
            // Shown now, not when Qt shows the list's new rows, so that it can take the focus.
            QWidget* bin = bins[std::min(*focusedRow, bins.size() - 1)];
            bin->parentWidget()->show();
            bin->setFocus(Qt::OtherFocusReason);
        }
    };
    // takeAt() hands over the layout item but does not touch its widget, so each is disposed of
    // separately. The widget is hidden at once because deleteLater() waits for the event loop, and
    // until then the old row would still be drawn in the list.
    while (QLayoutItem* item = holidayLayout_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (shownHolidays_.empty()) {
        auto* none = bodyLabel(Loc::t("No holidays saved yet."), holidayList_, true);
        none->setObjectName(QStringLiteral("none"));
        holidayLayout_->addWidget(none);
        Zoom::refresh(holidayList_);
        // bins is empty on this path, so a focus that was on the last remaining row goes to the
        // name field.
        keepFocus();
        return;
    }
    holidayLayout_->addWidget(PageParts::divider(0.4, holidayList_));
    // The references into shownHolidays_ hold for the whole loop, since the list is assigned only
    // at the top of this method.
    for (std::size_t i = 0; i < shownHolidays_.size(); ++i) {
        const Holiday& holiday = shownHolidays_[i];
        auto* row = new QWidget(holidayList_);
        row->setObjectName(QStringLiteral("holiday"));
        row->setProperty("holidayId", toQString(holiday.id()));
        auto* line = new QHBoxLayout(row);
        Zoom::setMargins(line, 0, 7, 0, 7);
        auto* texts = new QWidget(row);
        auto* column = new QVBoxLayout(texts);
        column->setContentsMargins(0, 0, 0, 0);
        Zoom::setSpacing(column, 1);
        auto* name = bodyLabel(Loc::user(toQString(holiday.name)), texts);
        name->setObjectName(QStringLiteral("name"));
        PageParts::alignLeading(name);
        auto* date = new MeasuredLabel(model_->dateLine(holiday), texts);
        date->setObjectName(QStringLiteral("date"));
        Zoom::setFont(date, Theme::Font::caption);
        Theme::useSecondaryText(date);
        column->addWidget(name);
        column->addWidget(date);
        line->addWidget(texts, 1);
        if (model_->fallsOnWeekend(holiday)) {
            auto* badge = new MeasuredLabel(Loc::t("falls on a weekend"), row);
            badge->setObjectName(QStringLiteral("badge"));
            Zoom::setFont(badge, Theme::Font::caption);
            badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 9px;"
                                                " padding: 3px 8px; }")
                                     .arg(rgba(Theme::withOpacity(Theme::warning(), 0.16)),
                                          Theme::weekendChipText(Theme::isDark(this)).name()));
            line->addWidget(badge);
        }
        auto* remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("remove"));
        remove->setAutoRaise(true);
        remove->setToolTip(Loc::t("Remove this holiday"));
        remove->setIcon(
            Symbols::icon(QStringLiteral("trash"), Theme::secondaryText(Theme::isDark(this)), 15));
        // A copy for the handler: the holiday belongs to shownHolidays_, which the next rebuild
        // overwrites, while the key must still be there when the queued removal runs.
        const std::string key = holiday.key;
        // The row goes away with the list it rebuilds, so the removal runs after the click.
        connect(
            remove, &QToolButton::clicked, model_, [this, key] { model_->removeHoliday(key); },
            Qt::QueuedConnection);
        line->addWidget(remove);
        // Added in row order, so a place in bins means the same as the row index counted above.
        bins.push_back(remove);
        holidayLayout_->addWidget(row);
        // Dividers go between rows and not after the last: three holidays get the one on top and
        // two more.
        if (i + 1 < shownHolidays_.size()) {
            holidayLayout_->addWidget(PageParts::divider(0.35, holidayList_));
        }
    }
    Zoom::refresh(holidayList_);
    // Must come last: it needs the full set of bins and rows that are already in the layout.
    keepFocus();
}
