/*
 * Builds the translate page and keeps its widgets in step with a TranslateModel. The constructor
 * makes one card each for the languages, the source text, a failure and a translation, ties the
 * pickers and the text box to the model's inputs, and connects the buttons straight to the model's
 * slots. Nothing comes back from a click directly: results reach the screen through refresh, which
 * reads the model and sets titles, texts, visibility, enabled states and text direction. The
 * helpers at the top also serve pickerNames, which gives the pickers' names and font without a
 * page.
 */
#include "MirvoApp/Views/Translate/TranslateView.h"

#include "MirvoApp/Base/Loc.h"
#include "MirvoApp/Base/PageContext.h"
#include "MirvoApp/Base/RunServices.h"
#include "MirvoApp/Base/StringAdapter.h"
#include "MirvoApp/Controls/Bind.h"
#include "MirvoApp/Controls/Card.h"
#include "MirvoApp/Controls/FlowLayout.h"
#include "MirvoApp/Controls/InfoNote.h"
#include "MirvoApp/Controls/MeasuredBox.h"
#include "MirvoApp/Controls/PageParts.h"
#include "MirvoApp/Controls/SymbolButton.h"
#include "MirvoApp/Controls/SymbolLine.h"
#include "MirvoApp/Controls/Symbols.h"
#include "MirvoApp/Controls/Theme.h"
#include "MirvoApp/Controls/Zoom.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

#include <memory>

namespace {

// Only the entry whose code equals that of Translate::detect() goes through Loc::t; the other
// labels are used as they are, since looking them up would translate text that is already in the
// interface language.
QString pickerName(const TranslationLanguage& language) {
    // The labels of the languages come in the interface language already; detection's is English.
    const bool detection = language.code == Translate::detect().code;
    return detection ? Loc::t(language.label()) : toQString(language.label());
}

// Each item shows the language's name and carries its code as user data, so a choice can be told
// by code, whatever the interface language makes of the name. The box has no parent yet: the
// caller must put it in a layout or delete it.
QComboBox* picker(const std::vector<TranslationLanguage>& languages, const QString& name) {
    // Measured away from the window: its names are written in some thirty scripts.
    auto* box = new MeasuredBox;
    box->setMeasuredApart(true);
    box->setObjectName(name);
    for (const TranslationLanguage& language : languages) {
        box->addItem(pickerName(language), toQString(language.code));
    }
    Zoom::setFont(box, Theme::Font::body);
    // The width may grow with the row, while the height stays at the size hint.
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return box;
}

SymbolButton* button(const QString& symbol, const QString& title, const QString& name) {
    auto* made = new SymbolButton(symbol, title);
    made->setObjectName(name);
    Zoom::setFont(made, Theme::Font::body);
    return made;
}

} // namespace

// Goes through pickerName and picker, the same helpers the constructor uses, so names and font
// cannot drift apart from those of the real page. It makes a widget, so it needs the QApplication
// and the GUI thread.
TranslateView::PickerNames TranslateView::pickerNames() {
    PickerNames names;
    // The order matters to callers: the first list belongs to the "from" picker and the second to
    // the "to" picker.
    for (const auto& languages : {Translate::sources(), Translate::languages()}) {
        QStringList list;
        for (const TranslationLanguage& language : languages) {
            list.append(pickerName(language));
        }
        names.lists.push_back(list);
    }
    // An empty box is made only to read the font that picker gives it. It has no parent, so the
    // unique_ptr is what deletes it.
    const std::unique_ptr<QComboBox> box(picker({}, QString()));
    names.font = box->font();
    return names;
}

// The model is a child of the page and is deleted with it. Its initializer comes before tint_
// because the header declares the members in that order.
TranslateView::TranslateView(const PageContext& context, QWidget* parent)
    : ModulePage(Module::translate, parent),
      model_(new TranslateModel(context.model, TranslateModel::onWorker(context.services.translation()),
                                context.scheduler, this)),
      tint_(Module(Module::translate).tint().color()) {
    Zoom::setSpacing(content(), 14);

    auto* languages = new Card(QStringLiteral("Language"), QStringLiteral("globe"), tint_);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    Zoom::setSpacing(rowLayout, 12);
    from_ = picker(Translate::sources(), QStringLiteral("from"));
    to_ = picker(Translate::languages(), QStringLiteral("to"));
    swap_ = button(QStringLiteral("arrow.left.arrow.right"), Loc::t("Swap"), QStringLiteral("swap"));
    swap_->setToolTip(Loc::t("Swap the two languages, and put the translation back in the box"));
    // Both pickers have stretch 1 and the swap button has none, so the pickers share the spare
    // width equally around a button that keeps its own.
    rowLayout->addWidget(from_, 1);
    rowLayout->addWidget(swap_);
    rowLayout->addWidget(to_, 1);
    languages->contentLayout()->addWidget(row);
    content()->addWidget(languages);
    Bind::choice(from_, *model_, &TranslateInputs::fromCode);
    Bind::choice(to_, *model_, &TranslateInputs::toCode);
    connect(swap_, &QPushButton::clicked, model_, &TranslateModel::swap);

    // This title only holds until refresh puts the name of the source language in its place.
    sourceCard_ = new Card(QStringLiteral("Detect language"), QStringLiteral("text.alignleft"), tint_);
    QVBoxLayout* sourceColumn = sourceCard_->contentLayout();
    input_ = new QPlainTextEdit;
    input_->setObjectName(QStringLiteral("input"));
    // Tab leaves the box for the next control, as in every other field, instead of typing a tab.
    input_->setTabChangesFocus(true);
    input_->setFont(Theme::systemFont(15));
    Zoom::setSystemFont(input_, 15);
    input_->setMinimumHeight(Zoom::scaled(96, input_));
    // The fill is the secondary text colour at a tenth of its opacity, written into the style
    // sheet as an rgba value.
    input_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; border: none; border-radius: 8px; "
                                         "padding: 6px; }")
                              .arg(PageParts::rgba(Theme::withOpacity(Theme::secondaryText(false), 0.1))));
    sourceColumn->addWidget(input_);
    auto* actions = new WrappingRow(8);
    translate_ =
        button(QStringLiteral("character.book.closed"), Loc::t("Translate"), QStringLiteral("translate"));
    PageParts::fill(translate_, tint_);
    speak_ = button(QStringLiteral("speaker.wave.2"), Loc::t("Speak"), QStringLiteral("speak"));
    clear_ = button(QStringLiteral("xmark.circle"), Loc::t("Clear"), QStringLiteral("clear"));
    auto* flashRow = new SymbolLine(QStringLiteral("checkmark.circle.fill"), {.color = tint_});
    // Two pointers into one line: flashRow_ shows or hides the symbol and the text together, while
    // flash_ is the label that refresh writes to.
    flashRow_ = flashRow;
    flash_ = flashRow->text();
    flash_->setObjectName(QStringLiteral("flash"));
    // The casts give the list a single element type, without which the loop would not compile. The
    // list order is the order of the widgets in the row.
    for (QWidget* widget : {static_cast<QWidget*>(translate_), static_cast<QWidget*>(speak_),
                            static_cast<QWidget*>(clear_), flashRow_}) {
        actions->addWidget(widget);
    }
    sourceColumn->addWidget(actions);
    content()->addWidget(sourceCard_);
    Bind::field(input_, *model_, &TranslateInputs::text);
    connect(translate_, &QPushButton::clicked, model_, &TranslateModel::translate);
    connect(speak_, &QPushButton::clicked, model_, &TranslateModel::speakInput);
    connect(clear_, &QPushButton::clicked, model_, &TranslateModel::clear);

    failedCard_ = new Card(QStringLiteral("Not translated"), QStringLiteral("exclamationmark.triangle"),
                           Theme::warning());
    failure_ = PageParts::bodyLabel(QString(), nullptr);
    failure_->setObjectName(QStringLiteral("failure"));
    failedCard_->contentLayout()->addWidget(failure_);
    content()->addWidget(failedCard_);

    // The title is empty because refresh sets it to the name of the target language whenever there
    // is a translation to show.
    translatedCard_ = new Card(QString(), QStringLiteral("text.bubble"), tint_);
    QVBoxLayout* translatedColumn = translatedCard_->contentLayout();
    translation_ = new QLabel;
    translation_->setObjectName(QStringLiteral("translation"));
    translation_->setWordWrap(true);
    // A QLabel otherwise guesses the format, and a translation that contains tags would be drawn
    // as rich text instead of being shown letter for letter.
    translation_->setTextFormat(Qt::PlainText);
    translation_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Zoom::setSystemFont(translation_, 17);
    caption_ = new QLabel;
    caption_->setObjectName(QStringLiteral("caption"));
    Zoom::setFont(caption_, Theme::Font::caption);
    Theme::useSecondaryText(caption_);
    auto* resultActions = new WrappingRow(8);
    // Kept as a local because refresh never changes this button; it comes and goes with the card
    // around it.
    auto* speakResult =
        button(QStringLiteral("speaker.wave.2"), Loc::t("Speak"), QStringLiteral("speakTranslation"));
    copy_ = button(QStringLiteral("doc.on.doc"), Loc::t("Copy"), QStringLiteral("copy"));
    save_ = button(QStringLiteral("tray.and.arrow.down"), Loc::t("Save to history"), QStringLiteral("save"));
    for (QPushButton* action : {static_cast<QPushButton*>(speakResult), static_cast<QPushButton*>(copy_),
                                static_cast<QPushButton*>(save_)}) {
        resultActions->addWidget(action);
    }
    translatedColumn->addWidget(translation_);
    translatedColumn->addWidget(caption_);
    translatedColumn->addWidget(resultActions);
    content()->addWidget(translatedCard_);
    connect(speakResult, &QPushButton::clicked, model_, &TranslateModel::speakTranslation);
    connect(copy_, &QPushButton::clicked, model_, &TranslateModel::copy);
    connect(save_, &QPushButton::clicked, model_, &TranslateModel::saveToHistory);

    content()->addWidget(new InfoNote(QStringLiteral(
        "Translation needs a connection; speaking does not. Google Translate is tried first and MyMemory "
        "second — neither needs an account, and nothing you type is stored by Mirvo.")));
    content()->addStretch(1);
    // Comes last because refresh writes to the widgets made above, and the pointers to them have
    // no initial value in the header. A widget that refresh uses must be made before this line.
    follow(model_);
}

// Copies the model's state to the widgets and never calls a model action, so it can run after any
// change. The pickers' choices and the typed text are left out, as the constructor has bound those
// to the model's inputs.
void TranslateView::refresh() {
    const TranslationLanguage source = model_->source();
    const TranslationLanguage target = model_->target();
    swap_->setEnabled(model_->canSwap());

    sourceCard_->setTitle(toQString(source.name));
    const Qt::LayoutDirection inputDirection = source.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    input_->setLayoutDirection(inputDirection);
    // The box's own direction does not reach its text: a plain text box lays its paragraphs out by its
    // document's default option, whose direction would otherwise follow each paragraph's first letter
    // (left to right for an empty box, a number or a Latin word) and whose lines would start on the
    // left whatever their direction.
    QTextOption option = input_->document()->defaultTextOption();
    // AlignAbsolute makes left and right mean the screen's sides; without it Qt swaps them for
    // right-to-left text. A right-to-left source thus gives AlignAbsolute with AlignRight, and its
    // lines start at the right edge.
    const Qt::Alignment start = Qt::AlignAbsolute | (source.rightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    // Setting the default option lays the whole document out again, so it is done only when
    // direction or alignment differs. The option starts as a copy of the current one, which keeps
    // its other settings, such as wrapping.
    if (option.textDirection() != inputDirection || option.alignment() != start) {
        option.setTextDirection(inputDirection);
        option.setAlignment(start);
        input_->document()->setDefaultTextOption(option);
    }
    translate_->setText(Loc::t(model_->working() ? "Translating…" : "Translate"));
    // Translate (while it works) and Clear turn themselves off: the focus on them goes back to the
    // text, where it would pass on to the next control (Clear, for the next Space to empty the text).
    const QWidget* focus = window()->focusWidget();
    // This check has to run before the setEnabled calls below: Qt moves the focus away as soon as
    // a focused button is disabled, and by then it would no longer be found on Translate or Clear.
    if ((focus == translate_ && !model_->canTranslate()) || (focus == clear_ && !model_->canClear())) {
        input_->setFocus(Qt::OtherFocusReason);
    }
    translate_->setEnabled(model_->canTranslate());
    speak_->setEnabled(model_->canSpeakInput());
    speak_->setToolTip(model_->speakHelp());
    clear_->setEnabled(model_->canClear());
    // An absent flash message hides the whole line, symbol included, and empties the label as
    // well.
    flashRow_->setVisible(model_->flash().has_value());
    flash_->setText(model_->flash().value_or(QString()));

    const auto& result = model_->result();
    // Three cases come out of these two pointers: no result leaves both null and hides both cards,
    // a translation sets only the first, and a failure sets only the second. The two cards
    // therefore never show together.
    const auto* translated = result ? std::get_if<TranslationResult::Translated>(&result->value) : nullptr;
    const auto* failed = result ? std::get_if<TranslationResult::Failed>(&result->value) : nullptr;
    translatedCard_->setVisible(translated != nullptr);
    failedCard_->setVisible(failed != nullptr);
    // The texts are written only for the outcome at hand, so a hidden card keeps its previous
    // text. Visibility, not an empty label, tells whether there is a translation.
    if (translated) {
        translatedCard_->setTitle(toQString(target.name));
        translation_->setText(toQString(translated->text));
        translation_->setLayoutDirection(target.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        // Same rule as for the input box: the side is absolute, so a right-to-left target is
        // aligned right and is not mirrored back to the left.
        translation_->setAlignment((target.rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
        caption_->setText(model_->caption());
    }
    if (failed) {
        // The message is looked up at display time, so the model's result holds the untranslated
        // text.
        failure_->setText(Loc::t(failed->message));
    }
}
