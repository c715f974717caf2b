#pragma once

// The result card of every calculation page: the ResultRow list of the current answer, styled by
// weight and tone, or the page's empty text. A click on a row copies its value as shown; "Copy all
// results" copies the rows' English plain text; "Save to history" records the rows at once. Each time
// the list comes on screen with rows, and each time the rows' plain text changes while it is on screen
// (to no rows too, which drops a save still waiting), it hands the rows to AppModel::autoRecord when
// it has a module; a change of the title alone starts nothing.
//
//     auto* results = new ResultList(model, tint, QStringLiteral("Enter values above to see results."),
//                                    Module::loan, QStringLiteral("Loan"));
//     results->setRows(rows);   // on every change of the inputs

#include "MirvoApp/Base/Module.h"
#include "MirvoApp/Base/Scheduler.h"
#include "MirvoApp/Controls/SymbolLine.h"
#include "MirvoCore/Numbers/ResultRow.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppModel;
class Card;
class CopyMark;
class QLabel;
class SymbolButton;
class QVBoxLayout;
class ResultRowView;

class ResultList : public QWidget {
    Q_OBJECT

public:
    /// The marker of the whole list in copiedRow().
    static constexpr const char* allMarker = "__all__";
    /// How a row's label, value and note and the empty text are shown.
    using Display = std::function<QString(const QString&)>;

    ResultList(AppModel& model, const QColor& tint, QString emptyMessage, std::optional<Module> module,
               QString title, QWidget* parent = nullptr, std::shared_ptr<Scheduler> scheduler = nullptr);
    ~ResultList() override;

    /// `compared`, when given, stands for the rows in deciding whether they changed and in the automatic
    /// saving's comparison with what it saved last (a page leaves out what moves on its own, such as an
    /// age); without it the rows' plain text is compared.
    void setRows(std::vector<ResultRow> rows, std::optional<std::string> compared = std::nullopt);
    const std::vector<ResultRow>& rows() const { return rows_; }
    /// The history entry's title; changing it alone saves nothing.
    void setTitle(const QString& title);
    const QString& title() const { return title_; }
    void setTint(const QColor& tint);
    void setEmptyMessage(const QString& message);
    void setModule(std::optional<Module> module);
    /// Loc::t unless the page gives its own: texts made of codes and symbols that no table can list are
    /// shown by the page that built them.
    void setDisplay(Display display);

    /// The label of the row that shows the copy mark, allMarker for the whole list, or none.
    std::optional<QString> copiedRow() const;

    /// A click on row `index`: copies its shown value and marks it.
    void copyRow(std::size_t index);
    /// "Copy all results".
    void copyAll();
    /// "Save to history".
    void save();

    // The parts, for tests and screenshots.
    Card* card() const { return card_; }
    QLabel* emptyLabel() const { return empty_; }
    SymbolButton* copyAllButton() const { return copyAll_; }
    SymbolButton* saveButton() const { return save_; }
    QWidget* saveMessage() const { return message_; }
    std::vector<ResultRowView*> rowViews() const { return rowViews_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void updateMarks();
    void updateButtons();
    void updateMessage();
    void autoSave();

    AppModel& model_;
    QColor tint_;
    QString emptyMessage_;
    std::optional<Module> module_;
    QString title_;
    std::vector<ResultRow> rows_;
    std::string comparedText_;
    Display display_;
    CopyMark* mark_;

    Card* card_;
    QWidget* rowsBox_;
    QVBoxLayout* rowsLayout_;
    std::vector<ResultRowView*> rowViews_;
    QLabel* empty_;
    QWidget* buttons_;
    SymbolButton* copyAll_;
    SymbolButton* save_;
    SymbolLine* message_;
};

/// One row of a ResultList: the label (and note) at the leading edge, the value and its copy mark at
/// the trailing edge, first baselines aligned. The whole row is the hit area of a click.
class ResultRowView : public QWidget {
    Q_OBJECT

public:
    /// `display` shows the row's texts (Loc::t when empty).
    ResultRowView(const ResultRow& row, const QColor& tint, QWidget* parent = nullptr,
                  const ResultList::Display& display = {});

    void setMarked(bool marked);
    bool marked() const { return marked_; }
    QLabel* labelText() const { return label_; }
    QLabel* noteText() const { return note_; }
    QLabel* valueText() const { return value_; }
    /// The mark the row draws at its trailing edge: "doc.on.doc", or "checkmark" while marked.
    const QString& markName() const { return markName_; }
    /// Where the row draws its mark.
    QRect markRect() const;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void alignBaselines();

    /// The mark's side.
    static constexpr double markPoints = 11;

    ResultRow::Weight weight_;
    QColor tint_;
    bool marked_ = false;
    bool pressed_ = false;
    QVBoxLayout* labelColumn_;
    QLabel* label_;
    QLabel* note_ = nullptr;
    QLabel* value_;
    QString markName_;
};
