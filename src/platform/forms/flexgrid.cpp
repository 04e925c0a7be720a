#include "platform/forms/flexgrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <map>
#include <memory>

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/forms/wheel.h"
#include "platform/text/format.h"
#include "platform/text/turkish.h"

namespace ui {

namespace {

constexpr int kDefaultRowTwips = 240;
constexpr int kDefaultColTwips = 960;

Qt::Alignment qtAlignment(int a, const QString& text) {
    switch (a) {
    case align::LeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case align::LeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case align::LeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case align::CenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case align::CenterCenter: return Qt::AlignCenter;
    case align::CenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case align::RightTop: return Qt::AlignRight | Qt::AlignTop;
    case align::RightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case align::RightBottom: return Qt::AlignRight | Qt::AlignBottom;
    case align::Numbers: return Qt::AlignRight | Qt::AlignVCenter;
    default:  // general: numbers right, text left
        return (text::parseNumber(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
}

// A field's value as the grid shows it: numbers in the Turkish form, dates (and
// date text of date columns) as dd.MM.yyyy, with the time only when there is one.
QString displayText(const QVariant& v, bool dateColumn) {
    if (db::isEmpty(v) || db::isNull(v)) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return text::format(v, {});
    case QMetaType::QString:
        if (dateColumn)
            if (const auto dt = text::parseDateTime(v.toString().trimmed())) return text::format(QVariant(*dt), {});
        return v.toString();
    default:
        return v.toString();
    }
}

}  // namespace


namespace detail {

// What a cell holds besides its text; most cells have none.
struct CellLook {
    QBrush back, fore;
    QVariant picture;
    std::optional<int> align;
};

struct GridRow {
    QStringList cells;                                  // may be shorter than the columns
    std::unique_ptr<std::map<int, CellLook>> looks;     // by column
    int twips = -1;                                     // the height set, -1: none

    QString text(int col) const { return col < cells.size() ? cells[col] : QString(); }
    void setText(int col, const QString& t) {
        if (col >= cells.size()) {
            if (t.isEmpty()) return;
            cells.resize(col + 1);
        }
        cells[col] = t;
    }
    const CellLook* look(int col) const {
        if (!looks) return nullptr;
        const auto it = looks->find(col);
        return it == looks->end() ? nullptr : &it->second;
    }
    CellLook& lookFor(int col) {
        if (!looks) looks = std::make_unique<std::map<int, CellLook>>();
        return (*looks)[col];
    }
};

// The grid's rows: the header row (with a fixed row) and the data rows. The view
// is told of rows in blocks; during a streaming fill the rows past `shown` are
// read but not yet announced.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(FlexGrid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : shown; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols; }
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled | Qt::ItemIsSelectable; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= int(rows.size())) return {};
        return cellData(rows[index.row()], index.row() + grid_->fixedRows_, index.column(), role);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= cols) return {};
        return cellData(header, 0, section, role);
    }

    QVariant cellData(const GridRow& r, int row, int col, int role) const {
        const CellLook* look = r.look(col);
        switch (role) {
        case Qt::DisplayRole: return r.text(col);
        case Qt::TextAlignmentRole: {
            const int a = look && look->align ? *look->align
                          : row < grid_->fixedRows_ ? grid_->colAlignFixed_[col] : grid_->colAlign_[col];
            return QVariant::fromValue(qtAlignment(a, r.text(col)));
        }
        case Qt::BackgroundRole: return look && look->back.style() != Qt::NoBrush ? QVariant(look->back) : QVariant();
        case Qt::ForegroundRole: return look && look->fore.style() != Qt::NoBrush ? QVariant(look->fore) : QVariant();
        case Qt::DecorationRole: return look ? look->picture : QVariant();
        default: return {};
        }
    }

    // The change of one cell told to the view (nothing for rows not yet shown).
    void changed(int dataRow, int col) {
        if (dataRow < 0) {
            emit headerDataChanged(Qt::Horizontal, col, col);
        } else if (dataRow < shown) {
            const QModelIndex i = index(dataRow, col);
            emit dataChanged(i, i);
        }
    }
    void changedAll() {
        if (cols > 0) emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
        if (shown > 0 && cols > 0) emit dataChanged(index(0, 0), index(shown - 1, cols - 1));
    }
    void changedColumn(int col) {
        emit headerDataChanged(Qt::Horizontal, col, col);
        if (shown > 0) emit dataChanged(index(0, col), index(shown - 1, col));
    }

    void setCols(int n) {
        if (n > cols) {
            beginInsertColumns({}, cols, n - 1);
            cols = n;
            endInsertColumns();
        } else if (n < cols) {
            beginRemoveColumns({}, n, cols - 1);
            cols = n;
            for (GridRow& r : rows) trim(r, n);
            trim(header, n);
            endRemoveColumns();
        }
    }
    static void trim(GridRow& r, int n) {
        if (r.cells.size() > n) r.cells.resize(n);
        if (r.looks) r.looks->erase(r.looks->lower_bound(n), r.looks->end());
    }

    // The rows read past `shown` made known to the view.
    void showAll() {
        if (shown == int(rows.size())) return;
        std::vector<GridRow> pending(std::make_move_iterator(rows.begin() + shown),
                                     std::make_move_iterator(rows.end()));
        rows.resize(shown);
        insert(shown, std::move(pending));
    }
    // Every data row taken out (all shown).
    std::vector<GridRow> takeAll() {
        if (shown == 0) return std::exchange(rows, {});
        beginRemoveRows({}, 0, shown - 1);
        std::vector<GridRow> out = std::exchange(rows, {});
        shown = 0;
        endRemoveRows();
        return out;
    }
    // Never used on rows beyond `shown`.
    void insert(int at, std::vector<GridRow>&& added) {
        if (added.empty()) return;
        beginInsertRows({}, at, at + int(added.size()) - 1);
        rows.insert(rows.begin() + at, std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
        shown += int(added.size());
        endInsertRows();
    }
    void remove(int from, int count) {
        if (count <= 0) return;
        beginRemoveRows({}, from, from + count - 1);
        rows.erase(rows.begin() + from, rows.begin() + from + count);
        shown -= count;
        endRemoveRows();
    }
    // All data rows replaced.
    void replace(std::vector<GridRow>&& next) {
        remove(0, shown);
        insert(0, std::move(next));
    }

    FlexGrid* grid_;
    GridRow header;
    std::vector<GridRow> rows;
    int shown = 0;
    int cols = 0;
};

}  // namespace detail

using detail::GridRow;

FlexGrid::FlexGrid(QWidget* parent) : Widget<QTableView>(parent), model_(new detail::GridModel(this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(tw(kDefaultRowTwips));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(tw(kDefaultColTwips));
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setFixedHeight(tw(headerTwips_));
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
    setCols(2);
    setRows(2);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        if (syncing_ || !i.isValid()) return;
        row_ = i.row() + fixedRows_;
        col_ = i.column();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { checkNearEnd(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { checkNearEnd(); });
}

FlexGrid::~FlexGrid() = default;

// ---- shape ---------------------------------------------------------------------------

int FlexGrid::Rows() const { return int(model_->rows.size()) + fixedRows_; }

int FlexGrid::Cols() const { return model_->cols; }

void FlexGrid::setRows(int rows) {
    if (rows < fixedRows_) throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz satır sayısı"));
    model_->showAll();
    const int now = int(model_->rows.size()), next = rows - fixedRows_;
    if (next > now) model_->insert(now, std::vector<GridRow>(next - now));
    else model_->remove(next, now - next);
    if (row_ >= rows) row_ = std::max(fixedRows_, rows - 1);
}

void FlexGrid::setCols(int cols) {
    if (cols < 0) throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz sütun sayısı"));
    colTwips_.resize(cols, -1);
    colAlign_.resize(cols, align::General);
    colAlignFixed_.resize(cols, align::LeftCenter);
    model_->setCols(cols);
    if (col_ >= cols) col_ = std::max(0, cols - 1);
}

void FlexGrid::setColumns(const QList<GridColumn>& columns) {
    setCols(int(columns.size()));
    for (int col = 0; col < int(columns.size()); ++col) {
        const GridColumn& c = columns[col];
        if (fixedRows_ > 0) setTextMatrix(0, col, c.caption);
        setColWidth(col, c.width);
        if (c.alignment) {
            setColAlignment(col, *c.alignment);
            setColAlignmentFixed(col, *c.alignment);
        }
    }
}

void FlexGrid::setFixedRows(int n) {
    if (n != 0 && n != 1) throw AppError(err::InvalidProcedureCall, QStringLiteral("Sabit satır 0 ya da 1 olur"));
    if (n == fixedRows_) return;
    model_->showAll();
    if (n == 0) {  // the header becomes an ordinary first row
        std::vector<GridRow> first(1);
        first[0].cells = std::exchange(model_->header.cells, {});
        first[0].looks = std::move(model_->header.looks);
        fixedRows_ = 0;
        model_->insert(0, std::move(first));
    } else {
        GridRow first = model_->rows.empty() ? GridRow() : std::move(model_->rows.front());
        if (!model_->rows.empty()) model_->remove(0, 1);
        model_->header.cells = std::move(first.cells);
        model_->header.looks = std::move(first.looks);
        fixedRows_ = 1;
    }
    model_->changedAll();
    horizontalHeader()->setVisible(n == 1 && headerTwips_ > 0);
}

// ---- cells --------------------------------------------------------------------------

void FlexGrid::checkRow(int row) const {
    if (row < 0 || row >= Rows())
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("Tabloda olmayan satır %1").arg(row));
}

void FlexGrid::checkCol(int col) const {
    if (col < 0 || col >= Cols())
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("Tabloda olmayan sütun %1").arg(col));
}

void FlexGrid::checkCell(int row, int col) const {
    checkRow(row);
    checkCol(col);
}

QString FlexGrid::TextMatrix(int row, int col) const {
    checkCell(row, col);
    return row < fixedRows_ ? model_->header.text(col) : model_->rows[row - fixedRows_].text(col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    checkCell(row, col);
    GridRow& r = row < fixedRows_ ? model_->header : model_->rows[row - fixedRows_];
    r.setText(col, text);
    model_->changed(row - fixedRows_, col);
}

// ---- current cell ---------------------------------------------------------------------

void FlexGrid::syncCurrent() {
    syncing_ = true;
    if (row_ >= fixedRows_ && row_ < Rows() && col_ < Cols()) {
        model_->showAll();
        setCurrentIndex(model_->index(row_ - fixedRows_, col_));
    }
    syncing_ = false;
}

void FlexGrid::setRow(int row) {
    checkRow(row);
    row_ = row;
    syncCurrent();
}

void FlexGrid::setCol(int col) {
    checkCol(col);
    col_ = col;
    syncCurrent();
}

// ---- measures --------------------------------------------------------------------------

int FlexGrid::ColWidth(int col) const {
    checkCol(col);
    return colTwips_[col] >= 0 ? colTwips_[col] : toTwips(columnWidth(col));
}

void FlexGrid::setColWidth(int col, int twips) {
    checkCol(col);
    colTwips_[col] = std::max(0, twips);
    setColumnHidden(col, twips <= 0);
    if (twips > 0) setColumnWidth(col, tw(twips));
}

int FlexGrid::RowHeight(int row) const {
    checkRow(row);
    if (row < fixedRows_) return headerTwips_;
    const GridRow& r = model_->rows[row - fixedRows_];
    if (r.twips >= 0) return r.twips;
    return kDefaultRowTwips;
}

void FlexGrid::setRowHeight(int row, int twips) {
    checkRow(row);
    twips = std::max(0, twips);
    if (row < fixedRows_) {
        headerTwips_ = twips;
        horizontalHeader()->setVisible(twips > 0);
        if (twips > 0) horizontalHeader()->setFixedHeight(tw(twips));
        return;
    }
    model_->showAll();
    const int r = row - fixedRows_;
    model_->rows[r].twips = twips;
    setRowHidden(r, twips == 0);
    if (twips > 0) QTableView::setRowHeight(r, tw(twips));
}

// Rows keep their heights when they move (a sort): the view's sections are set again.
void FlexGrid::applyRowLooks(int from) {
    if (std::none_of(model_->rows.begin(), model_->rows.end(), [](const GridRow& r) { return r.twips >= 0; })) return;
    for (int r = from; r < model_->shown; ++r) {
        const int twips = model_->rows[r].twips;
        setRowHidden(r, twips == 0);
        QTableView::setRowHeight(r, twips > 0 ? tw(twips) : tw(kDefaultRowTwips));
    }
}

// ---- alignment ---------------------------------------------------------------------------

int FlexGrid::ColAlignment(int col) const {
    checkCol(col);
    return colAlign_[col];
}

void FlexGrid::setColAlignment(int col, int alignment) {
    checkCol(col);
    colAlign_[col] = alignment;
    model_->changedColumn(col);
}

void FlexGrid::setColAlignmentFixed(int col, int alignment) {
    checkCol(col);
    colAlignFixed_[col] = alignment;
    model_->changed(-1, col);
}

void FlexGrid::setCellAlignment(int alignment) {
    checkCell(row_, col_);
    GridRow& r = row_ < fixedRows_ ? model_->header : model_->rows[row_ - fixedRows_];
    r.lookFor(col_).align = alignment;
    model_->changed(row_ - fixedRows_, col_);
}

// ---- scrolling ----------------------------------------------------------------------------

int FlexGrid::TopRow() const { return verticalScrollBar()->value() + fixedRows_; }

void FlexGrid::setTopRow(int row) {
    model_->showAll();
    if (model_->rows.empty()) return;
    row = std::clamp(row, fixedRows_, Rows() - 1);
    executeDelayedItemsLayout();
    updateGeometries();
    // Scrolled per row: the bar's value is the first data row shown. Near the end
    // the bar stops where the last row shows at the bottom, as the control did.
    verticalScrollBar()->setValue(row - fixedRows_);
}

int FlexGrid::pageRows() const {
    const int h = viewport()->height() > 0 ? viewport()->height() : height();
    return std::max(1, h / std::max(1, tw(kDefaultRowTwips)) + 1);
}

void FlexGrid::checkNearEnd() {
    if (!onNearEnd || nearEndRunning_) return;
    if (TopRow() - fixedRows_ + 2 * pageRows() < int(model_->rows.size())) return;
    nearEndRunning_ = true;
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{nearEndRunning_};
    trap([this] { onNearEnd(); });
}

// ---- look of the current cell -----------------------------------------------------------------

QColor FlexGrid::CellBackColor() const {
    checkCell(row_, col_);
    const GridRow& r = row_ < fixedRows_ ? model_->header : model_->rows[row_ - fixedRows_];
    const detail::CellLook* l = r.look(col_);
    return !l || l->back.style() == Qt::NoBrush
               ? palette().color(row_ < fixedRows_ ? QPalette::Button : QPalette::Base)
               : l->back.color();
}

void FlexGrid::setCellBackColor(const QColor& c) {
    checkCell(row_, col_);
    GridRow& r = row_ < fixedRows_ ? model_->header : model_->rows[row_ - fixedRows_];
    r.lookFor(col_).back = QBrush(c);
    model_->changed(row_ - fixedRows_, col_);
}

QColor FlexGrid::CellForeColor() const {
    checkCell(row_, col_);
    const GridRow& r = row_ < fixedRows_ ? model_->header : model_->rows[row_ - fixedRows_];
    const detail::CellLook* l = r.look(col_);
    return !l || l->fore.style() == Qt::NoBrush ? palette().color(QPalette::Text) : l->fore.color();
}

void FlexGrid::setCellForeColor(const QColor& c) {
    checkCell(row_, col_);
    GridRow& r = row_ < fixedRows_ ? model_->header : model_->rows[row_ - fixedRows_];
    r.lookFor(col_).fore = QBrush(c);
    model_->changed(row_ - fixedRows_, col_);
}

QPixmap FlexGrid::CellPicture() const {
    checkCell(row_, col_);
    const GridRow& r = row_ < fixedRows_ ? model_->header : model_->rows[row_ - fixedRows_];
    const detail::CellLook* l = r.look(col_);
    return l ? l->picture.value<QPixmap>() : QPixmap();
}

void FlexGrid::setCellPicture(const QPixmap& p) {
    checkCell(row_, col_);
    GridRow& r = row_ < fixedRows_ ? model_->header : model_->rows[row_ - fixedRows_];
    r.lookFor(col_).picture = p.isNull() ? QVariant() : QVariant(p);
    model_->changed(row_ - fixedRows_, col_);
}

// ---- filling --------------------------------------------------------------------------------

void FlexGrid::fill(const RowStream& stream) {
    model_->showAll();
    std::vector<GridRow> old;
    bool swapped = false;
    std::vector<GridRow> first;
    const int page = pageRows(), cols = Cols();
    const bool onScreen = isVisible();
    try {
        stream([&](const QStringList& cells) {
            if (swapped) {
                model_->rows.push_back(GridRow{cells.size() > cols ? cells.mid(0, cols) : cells, nullptr, -1});
                return;
            }
            first.push_back(GridRow{cells.size() > cols ? cells.mid(0, cols) : cells, nullptr, -1});
            if (!onScreen || int(first.size()) < page) return;
            // The first page goes on screen before the rest is read.
            old = model_->takeAll();
            model_->insert(0, std::move(first));
            swapped = true;
            verticalScrollBar()->setValue(0);
            viewport()->repaint();
        });
    } catch (...) {
        if (swapped) {
            model_->rows.resize(model_->shown);
            model_->replace(std::move(old));
            applyRowLooks(0);
        }
        throw;
    }
    if (swapped) model_->showAll();
    else model_->replace(std::move(first));
    if (row_ >= Rows()) row_ = std::max(fixedRows_, Rows() - 1);
}

void FlexGrid::append(const RowStream& stream) {
    model_->showAll();
    std::vector<GridRow> added;
    const int cols = Cols();
    stream([&](const QStringList& cells) {
        added.push_back(GridRow{cells.size() > cols ? cells.mid(0, cols) : cells, nullptr, -1});
    });
    const int at = int(model_->rows.size());
    model_->insert(at, std::move(added));
}

void FlexGrid::bind(db::Recordset& rs) {
    const int fields = rs.fieldCount();
    setCols(fields);
    if (fixedRows_ > 0)
        for (int c = 0; c < fields; ++c) setTextMatrix(0, c, rs.fieldName(c));
    std::vector<bool> dates(fields);
    for (int c = 0; c < fields; ++c) dates[c] = db::isDateType(rs.fieldType(c));
    std::vector<GridRow> rows;
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            GridRow r;
            r.cells.reserve(fields);
            for (int c = 0; c < fields; ++c) r.cells.push_back(displayText(rs[c], dates[c]));
            rows.push_back(std::move(r));
        }
        rs.MoveFirst();
    }
    if (rows.empty()) rows.resize(1);
    model_->showAll();
    model_->replace(std::move(rows));
    row_ = fixedRows_;
    col_ = 0;
}

void FlexGrid::Clear() {
    model_->showAll();
    for (GridRow& r : model_->rows) {
        r.cells.clear();
        r.looks.reset();
    }
    model_->header.cells.clear();
    model_->header.looks.reset();
    model_->changedAll();
}

void FlexGrid::AddItem(const QString& tabSeparated, int index) {
    const int at = index < 0 ? Rows() : index;
    if (at < fixedRows_ || at > Rows())
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("Tabloda olmayan satır %1").arg(at));
    model_->showAll();
    std::vector<GridRow> one(1);
    const QStringList cells = tabSeparated.split(u'\t');
    one[0].cells = cells.mid(0, Cols());
    model_->insert(at - fixedRows_, std::move(one));
}

int FlexGrid::addRow(const QStringList& cells) {
    const int at = Rows();
    model_->showAll();
    std::vector<GridRow> one(1);
    one[0].cells = cells.size() > Cols() ? cells.mid(0, Cols()) : cells;
    model_->insert(at - fixedRows_, std::move(one));
    return at;
}

void FlexGrid::RemoveItem(int row) {
    if (row < fixedRows_ || row >= Rows())
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("Tabloda olmayan satır %1").arg(row));
    model_->showAll();
    model_->remove(row - fixedRows_, 1);
    if (row_ >= Rows()) row_ = std::max(fixedRows_, Rows() - 1);
}

void FlexGrid::Sort(int setting) {
    model_->showAll();
    std::vector<GridRow>& rows = model_->rows;
    if (setting == sortby::None || rows.size() < 2) return;
    const bool descending = setting == sortby::GenericDescending || setting == sortby::NumericDescending ||
                            setting == sortby::StringDescendingNoCase || setting == sortby::StringDescending;
    auto compareKeys = [setting](const QString& a, const QString& b) -> int {
        switch (setting) {
        case sortby::NumericAscending:
        case sortby::NumericDescending: {
            const double x = text::parseNumber(a).value_or(0), y = text::parseNumber(b).value_or(0);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        case sortby::StringAscending:
        case sortby::StringDescending: {
            const int c = text::compare(a, b);
            return c != 0 ? c : a.compare(b);
        }
        case sortby::StringAscendingNoCase:
        case sortby::StringDescendingNoCase:
            return text::compare(a, b);
        default: {  // generic: numbers before texts, numbers by value
            const auto x = text::parseNumber(a), y = text::parseNumber(b);
            if (x && y) return *x < *y ? -1 : *x > *y ? 1 : 0;
            if (x || y) return x ? -1 : 1;
            return text::compare(a, b);
        }
        }
    };
    const int col = col_;
    const bool heights = std::any_of(rows.begin(), rows.end(), [](const GridRow& r) { return r.twips >= 0; });
    std::stable_sort(rows.begin(), rows.end(), [&](const GridRow& a, const GridRow& b) {
        const int c = compareKeys(a.text(col), b.text(col));
        return descending ? c > 0 : c < 0;
    });
    model_->changedAll();
    if (heights) applyRowLooks(0);
}

void FlexGrid::setFlexSelectionMode(int mode) {
    setSelectionBehavior(mode == 1   ? QAbstractItemView::SelectRows
                         : mode == 2 ? QAbstractItemView::SelectColumns
                                     : QAbstractItemView::SelectItems);
}

// ---- events ---------------------------------------------------------------------------------

void FlexGrid::gotFocusStep() {
    // The grid that last had the focus is the one the wheel pages.
    if (wheelStepRow_ >= Rows()) return;
    const int rowTwips = RowHeight(wheelStepRow_);
    if (rowTwips <= 0) return;
    WheelGrid = this;
    WheelStep = double(HeightTwips()) / double(rowTwips);
}

void FlexGrid::widgetKeyPress(QKeyEvent* e) {
    // Only moving keys move the current cell; typed characters belong to the
    // window (a picker's search), never to a search of Qt's own.
    switch (e->key()) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
        QTableView::keyPressEvent(e);
        break;
    default:
        break;
    }
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    const int r = rowAt(p.y()), c = columnAt(p.x());
    if (r >= 0) mouseRow_ = r + fixedRows_;
    if (c >= 0) mouseCol_ = c;
    Widget<QTableView>::mousePressEvent(e);
}

void FlexGrid::wheelEvent(QWheelEvent* e) {
    // Not scrolled here: the hooked window pages the grid by whole steps.
    e->ignore();
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* e) {
    // Nor by the wheel over its scroll bars: the turn goes on to the window.
    if (e->type() == QEvent::Wheel && (watched == verticalScrollBar() || watched == horizontalScrollBar())) {
        e->ignore();
        return true;
    }
    if (watched != horizontalHeader()->viewport()) return Widget<QTableView>::eventFilter(watched, e);
    // A click on the header row is a click on row 0; it neither selects nor sorts.
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        if (!live()) return true;
        auto* me = static_cast<QMouseEvent*>(e);
        const int c = horizontalHeader()->logicalIndexAt(me->position().toPoint());
        if (c < 0) return true;
        mouseRow_ = 0;
        mouseCol_ = c;
        if (e->type() == QEvent::MouseButtonPress) {
            setFocus(Qt::MouseFocusReason);
            if (onMouseDown) trap([&] { onMouseDown(buttonCode(me->button()), shiftState(me->modifiers()), 0, 0); });
        } else if (e->type() == QEvent::MouseButtonRelease) {
            if (onMouseUp) trap([&] { onMouseUp(buttonCode(me->button()), shiftState(me->modifiers()), 0, 0); });
            if (me->button() == Qt::LeftButton) fire(onClick);
        } else {
            fire(onDblClick);
        }
        return true;
    }
    default:
        return Widget<QTableView>::eventFilter(watched, e);
    }
}

}  // namespace ui
