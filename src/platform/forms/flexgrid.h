#pragma once
// The flex grid of the windows: a Qt table view over a model of its own that
// keeps each row's texts packed in one byte array (no object per cell), so a
// grid's memory follows the text it shows and a fill costs a copy per cell,
// not a change notice per cell. Rows and columns are counted
// with the fixed ones: with one fixed row (the default) row 0 is the header and
// data rows start at 1. Widths and heights are in twips and 0 hides. The current
// cell (Row, Col) is what the Cell... properties act on. The grid does not scroll
// by the wheel itself: the window's wheel hook pages it (see wheel.h).
//
// Property names are the ones the windows use (TextMatrix, ColWidth, TopRow, ...).
#include <QElapsedTimer>
#include <QPixmap>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/forms/control.h"

namespace db {
class Recordset;
}

namespace ui {

namespace detail {
class GridModel;
struct CellLook;
struct ReadState;
struct Block;
}

// Cell alignments as the control numbers them.
namespace align {
constexpr int LeftTop = 0, LeftCenter = 1, LeftBottom = 2, CenterTop = 3, CenterCenter = 4,
              CenterBottom = 5, RightTop = 6, RightCenter = 7, RightBottom = 8, General = 9;
constexpr int Numbers = -1;  // what the lists give their money columns: shown right-aligned
}

// Sort settings.
namespace sortby {
constexpr int None = 0, GenericAscending = 1, GenericDescending = 2, NumericAscending = 3,
              NumericDescending = 4, StringAscendingNoCase = 5, StringDescendingNoCase = 6,
              StringAscending = 7, StringDescending = 8;
}

// A column as a window's table gives it: header caption, width in twips (0
// hides) and, when given, the alignment of its cells and of its header.
struct GridColumn {
    QString caption;
    int width = 0;
    std::optional<int> alignment = std::nullopt;
};

class FlexGrid : public Widget<QTableView> {
public:
    explicit FlexGrid(QWidget* parent);
    ~FlexGrid() override;

    // ---- shape ----
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    // 0 or 1: with 1, row 0 is the header that stays in view.
    void setFixedRows(int n);

    // ---- cells ----
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The current cell's text.
    QString Text() const { return TextMatrix(row_, col_); }
    void setText(const QString& text) { setTextMatrix(row_, col_, text); }

    // ---- current cell ----
    int Row() const { return row_; }
    void setRow(int row);
    int Col() const { return col_; }
    void setCol(int col);
    // The cell under the mouse at the last press.
    int MouseRow() const { return mouseRow_; }

    // ---- measures (twips; 0 hides) ----
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // Text columns (names, descriptions) that take, shared evenly, the width
    // the shown columns leave free in the grid, as it is sized now and later,
    // room for a vertical scroll bar kept; never narrower than their own
    // width. ColWidth keeps answering that own width.
    void setFillColumns(const QList<int>& cols);
    // Height of the whole control.
    int HeightTwips() const { return toTwips(height()); }

    // ---- alignment (align:: values) ----
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    void setColAlignmentFixed(int col, int alignment);

    // ---- scrolling ----
    // The first scrollable row shown.
    int TopRow() const;
    void setTopRow(int row);

    // ---- the current cell's look ----
    QColor CellBackColor() const;
    void setCellBackColor(const QColor& c);
    QColor CellForeColor() const;
    void setCellForeColor(const QColor& c);
    QPixmap CellPicture() const;
    void setCellPicture(const QPixmap& p);
    // The colours of the cells fromCol..toCol of one row, the current cell
    // staying where it is: a window colouring many lines moves nothing and
    // the view hears of each row once.
    void setCellsForeColor(int row, int fromCol, int toCol, const QColor& c);
    void setCellsBackColor(int row, int fromCol, int toCol, const QColor& c);
    // The picture and the text colour of one column's cells in every data row
    // (a mark column laid after a read), the current cell staying where it is:
    // the view hears of the column once.
    void setColumnPicture(int col, const QPixmap& p, const QColor& fore);

    // ---- filling ----
    // Binds a query's rows: the header gets the field names, field k goes into
    // column k, one row per record; no record leaves one empty data row. Dates,
    // and date text in columns declared DATE/DATETIME, show as dd.MM.yyyy (with
    // the time when it is not midnight).
    void bind(db::Recordset& rs);
    // As many columns as given, each with its caption in row 0 (with a fixed
    // row), its width and alignment; the rows stay. A shown column too narrow
    // for its caption in the header's font is widened to hold it (fit.h).
    void setColumns(const QList<GridColumn>& columns);
    // Clears every cell's text, picture and colours, headers included; the shape stays.
    void Clear();
    // Adds a row of tab-separated texts at the end, or before row `index`.
    void AddItem(const QString& tabSeparated, int index = -1);
    // Appends a data row with the cells' texts (column 0 first) and returns its
    // number: a list fills from a streaming read row by row, after setRows(1).
    int addRow(const QStringList& cells);
    // The one fill path of lists: the data rows are replaced by the rows the
    // stream hands to its sink (cells column 0 first); see fill() below.
    // add(a, b, c) moves the texts (copies those still needed) straight into the
    // grid's rows: a list's read makes no list per row. add({a, b, c}) and
    // add(list) copy them.
    class RowSink {
    public:
        // texts: count texts; `movable` when the grid may move them out.
        using Put = std::function<void(QString* texts, qsizetype count, bool movable)>;
        explicit RowSink(Put put, std::function<void()> breathe = {})
            : put_(std::move(put)), breathe_(std::move(breathe)) {}
        // For a stream that works long before its rows come (a read that
        // groups first): lets the events through as a row would, so the
        // window does not freeze and Esc ends the read here.
        void breathe() const {
            if (breathe_) breathe_();
        }
        void operator()(std::initializer_list<QString> cells) const {
            put_(const_cast<QString*>(cells.begin()), qsizetype(cells.size()), false);
        }
        void operator()(const QStringList& cells) const {
            put_(const_cast<QString*>(cells.constData()), cells.size(), false);
        }
        template <typename... Texts>
            requires(sizeof...(Texts) > 1 && (std::is_convertible_v<Texts, QString> && ...))
        void operator()(Texts&&... cells) const {
            QString row[] = {QString(std::forward<Texts>(cells))...};
            put_(row, qsizetype(sizeof...(Texts)), true);
        }

    private:
        Put put_;
        std::function<void()> breathe_;
    };
    using RowStream = std::function<void(const RowSink& add)>;
    // Replaces the data rows with the stream's. A grid on screen shows a quick
    // read once, when it is done; a read still going after a moment (20 ms)
    // shows its rows so far, the first page painted at once, and from then on
    // handles the events between blocks of rows (the window never freezes),
    // with the hourglass and a busy bar. A stream that fails leaves the rows
    // the grid had. Returns false when the read was ended before its last row:
    // by Esc (the grid shows the rows it had), by a newer fill of the grid
    // (started while the events were handled; its rows stay) or by the grid
    // leaving the screen. The caller then stops: its totals and layout belong
    // to the rows of a read that finished.
    bool fill(const RowStream& stream);
    // Whether a fill of this grid is reading (handling the events between its rows).
    bool reading() const;
    // The moment above, for every grid (tests set 0 or a long one).
    static void setShowWhileReadingAfter(int ms);
    // How often a long read tells the view of the rows read since (500 ms),
    // unless the user scrolled to the last row it knows; for every grid.
    static void setTellRowsEvery(int ms);
    // Qt's layout of the view; for rows a long read adds below the page, only
    // the scroll bar's.
    void doItemsLayout() override;
    // The stream's rows appended after the data rows (a picker's next page).
    void append(const RowStream& stream);
    // Called when the rows shown come within a page of the last data row (the
    // picker reads its next page there); nothing when unset.
    std::function<void()> onNearEnd;
    // Data rows that fit in the grid's height.
    int pageRows() const;
    // Removes a data row.
    void RemoveItem(int row);
    // Sorts the data rows by the current column (sortby:: settings).
    void Sort(int setting);
    // 0 cells, 1 whole rows, 2 whole columns.
    void setFlexSelectionMode(int mode);

    // The row whose height divides the grid's height into the wheel step (0 as a
    // rule; two lists use row 1).
    void setWheelStepRow(int row) { wheelStepRow_ = row; }

protected:
    void gotFocusStep() override;
    bool clickOnMouseRelease() const override { return true; }
    void widgetKeyPress(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class detail::GridModel;
    void checkRow(int row) const;
    void keepingRow(const std::function<void()>& change);
    void checkCol(int col) const;
    void checkCell(int row, int col) const;
    void syncCurrent();
    void applyRowLooks(int from);
    const detail::CellLook* currentLook() const;
    detail::CellLook& currentLookFor();
    void setCellsLook(int row, int fromCol, int toCol, const std::function<void(detail::CellLook&)>& set);
    void checkNearEnd();
    // Steps of fill().
    void tellReadRows(int page, qint64& nextTell, const QElapsedTimer& clock);
    void putBackRows(detail::Block&& old);
    void keepRowInGrid();
    // Gives the fill columns the width the shown columns leave free.
    void spreadFreeWidth();

    detail::GridModel* model_;

    int fixedRows_ = 1;
    int row_ = 1, col_ = 0;
    int mouseRow_ = 0;
    int wheelStepRow_ = 0;
    int headerTwips_ = 240;
    std::vector<int> colTwips_;         // -1: not set
    QList<int> fillCols_;
    std::vector<int> colAlign_;         // data cells
    std::vector<int> colAlignFixed_;    // header cells
    std::shared_ptr<detail::ReadState> reading_;   // the fill reading now
    bool syncing_ = false;
    bool rowsBelowView_ = false;   // a long read's rows told of below the view
    bool nearEndRunning_ = false;
};

}  // namespace ui
