#include "platform/forms/flexgrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/forms/wheel.h"
#include "platform/text/format.h"
#include "platform/text/turkish.h"

namespace ui {

namespace {

constexpr int kDefaultRowTwips = 240;
constexpr int kDefaultColTwips = 960;
constexpr int kCellAlignRole = Qt::UserRole + 1;  // a cell's own alignment, when set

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

FlexGrid::FlexGrid(QWidget* parent) : Widget<QTableWidget>(parent) {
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
    setColumnCount(0);
    setCols(2);
    setRows(2);

    connect(this, &QTableWidget::currentCellChanged, this, [this](int r, int c) {
        if (syncing_ || r < 0 || c < 0) return;
        row_ = r + fixedRows_;
        col_ = c;
    });
}

// ---- shape ---------------------------------------------------------------------------

int FlexGrid::Rows() const { return rowCount() + fixedRows_; }

void FlexGrid::setRows(int rows) {
    if (rows < fixedRows_) throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz satır sayısı"));
    setRowCount(rows - fixedRows_);
    if (row_ >= rows) row_ = std::max(fixedRows_, rows - 1);
}

void FlexGrid::setCols(int cols) {
    if (cols < 0) throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz sütun sayısı"));
    const int before = columnCount();
    setColumnCount(cols);
    colTwips_.resize(cols, -1);
    colAlign_.resize(cols, align::General);
    colAlignFixed_.resize(cols, align::LeftCenter);
    for (int c = before; c < cols; ++c)
        if (!horizontalHeaderItem(c)) setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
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
    if (n == 0) {  // the header becomes an ordinary first row
        insertRow(0);
        for (int c = 0; c < columnCount(); ++c) setItem(0, c, new QTableWidgetItem(horizontalHeaderItem(c)->text()));
    } else {
        for (int c = 0; c < columnCount(); ++c)
            horizontalHeaderItem(c)->setText(item(0, c) ? item(0, c)->text() : QString());
        removeRow(0);
    }
    fixedRows_ = n;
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

const QTableWidgetItem* FlexGrid::cellAt(int row, int col) const {
    checkCell(row, col);
    return row < fixedRows_ ? horizontalHeaderItem(col) : item(row - fixedRows_, col);
}

QTableWidgetItem* FlexGrid::cell(int row, int col) {
    checkCell(row, col);
    if (row < fixedRows_) return horizontalHeaderItem(col);
    QTableWidgetItem* it = item(row - fixedRows_, col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row - fixedRows_, col, it);
        applyAlignment(it, row, col);
    }
    return it;
}

void FlexGrid::applyAlignment(QTableWidgetItem* it, int row, int col) {
    const QVariant own = it->data(kCellAlignRole);
    const int a = own.isValid() ? own.toInt() : row < fixedRows_ ? colAlignFixed_[col] : colAlign_[col];
    it->setTextAlignment(qtAlignment(a, it->text()));
}

QString FlexGrid::TextMatrix(int row, int col) const {
    const QTableWidgetItem* it = cellAt(row, col);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    QTableWidgetItem* it = cell(row, col);
    it->setText(text);
    applyAlignment(it, row, col);
}

// ---- current cell ---------------------------------------------------------------------

void FlexGrid::syncCurrent() {
    syncing_ = true;
    if (row_ >= fixedRows_ && row_ < Rows() && col_ < Cols())
        setCurrentCell(row_ - fixedRows_, col_);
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
    const int r = row - fixedRows_;
    if (isRowHidden(r)) return 0;
    const QVariant stored = verticalHeaderItem(r) ? verticalHeaderItem(r)->data(Qt::UserRole) : QVariant();
    return stored.isValid() ? stored.toInt() : toTwips(rowHeight(r));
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
    const int r = row - fixedRows_;
    if (!verticalHeaderItem(r)) setVerticalHeaderItem(r, new QTableWidgetItem);
    verticalHeaderItem(r)->setData(Qt::UserRole, twips);
    setRowHidden(r, twips == 0);
    if (twips > 0) QTableWidget::setRowHeight(r, tw(twips));
}

// ---- alignment ---------------------------------------------------------------------------

int FlexGrid::ColAlignment(int col) const {
    checkCol(col);
    return colAlign_[col];
}

void FlexGrid::setColAlignment(int col, int alignment) {
    checkCol(col);
    colAlign_[col] = alignment;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, col)) applyAlignment(it, r + fixedRows_, col);
}

void FlexGrid::setColAlignmentFixed(int col, int alignment) {
    checkCol(col);
    colAlignFixed_[col] = alignment;
    if (fixedRows_ > 0) applyAlignment(horizontalHeaderItem(col), 0, col);
}

void FlexGrid::setCellAlignment(int alignment) {
    QTableWidgetItem* it = cell(row_, col_);
    it->setData(kCellAlignRole, alignment);
    applyAlignment(it, row_, col_);
}

// ---- scrolling ----------------------------------------------------------------------------

int FlexGrid::TopRow() const { return verticalScrollBar()->value() + fixedRows_; }

void FlexGrid::setTopRow(int row) {
    if (rowCount() == 0) return;
    row = std::clamp(row, fixedRows_, Rows() - 1);
    executeDelayedItemsLayout();
    updateGeometries();
    // Scrolled per row: the bar's value is the first data row shown. Near the end
    // the bar stops where the last row shows at the bottom, as the control did.
    verticalScrollBar()->setValue(row - fixedRows_);
}

// ---- look of the current cell -----------------------------------------------------------------

QColor FlexGrid::CellBackColor() const {
    const QTableWidgetItem* it = cellAt(row_, col_);
    const QBrush b = it ? it->background() : QBrush();
    return b.style() == Qt::NoBrush ? palette().color(row_ < fixedRows_ ? QPalette::Button : QPalette::Base)
                                    : b.color();
}

void FlexGrid::setCellBackColor(const QColor& c) { cell(row_, col_)->setBackground(c); }

QColor FlexGrid::CellForeColor() const {
    const QTableWidgetItem* it = cellAt(row_, col_);
    const QBrush b = it ? it->foreground() : QBrush();
    return b.style() == Qt::NoBrush ? palette().color(QPalette::Text) : b.color();
}

void FlexGrid::setCellForeColor(const QColor& c) { cell(row_, col_)->setForeground(c); }

QPixmap FlexGrid::CellPicture() const {
    const QTableWidgetItem* it = cellAt(row_, col_);
    return it ? it->data(Qt::DecorationRole).value<QPixmap>() : QPixmap();
}

void FlexGrid::setCellPicture(const QPixmap& p) {
    cell(row_, col_)->setData(Qt::DecorationRole, p.isNull() ? QVariant() : QVariant(p));
}

// ---- filling --------------------------------------------------------------------------------

void FlexGrid::bind(db::Recordset& rs) {
    const int fields = rs.fieldCount();
    const int records = rs.RecordCount();
    clearContents();
    setCols(fields);
    setRows(fixedRows_ + std::max(1, records));
    for (int c = 0; c < fields; ++c) {
        if (fixedRows_ > 0) setTextMatrix(0, c, rs.fieldName(c));
        for (int r = fixedRows_; r < Rows(); ++r)
            if (QTableWidgetItem* it = item(r - fixedRows_, c)) it->setText(QString());
    }
    if (records == 0) return;
    std::vector<bool> dates(fields);
    for (int c = 0; c < fields; ++c) dates[c] = db::isDateType(rs.fieldType(c));
    rs.MoveFirst();
    for (int r = 0; !rs.Eof(); ++r, rs.MoveNext())
        for (int c = 0; c < fields; ++c) setTextMatrix(r + fixedRows_, c, displayText(rs[c], dates[c]));
    rs.MoveFirst();
    row_ = fixedRows_;
    col_ = 0;
}

void FlexGrid::Clear() {
    clearContents();
    for (int c = 0; c < columnCount(); ++c) {
        auto* header = new QTableWidgetItem(QString());
        setHorizontalHeaderItem(c, header);
        applyAlignment(header, 0, c);
    }
}

void FlexGrid::AddItem(const QString& tabSeparated, int index) {
    const int at = index < 0 ? Rows() : index;
    if (at < fixedRows_ || at > Rows())
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("Tabloda olmayan satır %1").arg(at));
    insertRow(at - fixedRows_);
    const QStringList cells = tabSeparated.split(u'\t');
    for (int c = 0; c < Cols() && c < cells.size(); ++c) setTextMatrix(at, c, cells[c]);
}

int FlexGrid::addRow(const QStringList& cells) {
    const int at = Rows();
    insertRow(at - fixedRows_);
    for (int c = 0; c < Cols() && c < cells.size(); ++c) setTextMatrix(at, c, cells[c]);
    return at;
}

void FlexGrid::RemoveItem(int row) {
    if (row < fixedRows_ || row >= Rows())
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("Tabloda olmayan satır %1").arg(row));
    removeRow(row - fixedRows_);
    if (row_ >= Rows()) row_ = std::max(fixedRows_, Rows() - 1);
}

void FlexGrid::Sort(int setting) {
    if (setting == sortby::None || rowCount() < 2) return;
    struct Line {
        std::vector<QTableWidgetItem*> items;
        QTableWidgetItem* header;
        bool hidden;
        int height;
        QString key;
    };
    std::vector<Line> lines;
    for (int r = 0; r < rowCount(); ++r) {
        Line l;
        l.key = item(r, col_) ? item(r, col_)->text() : QString();
        for (int c = 0; c < columnCount(); ++c) l.items.push_back(takeItem(r, c));
        l.header = takeVerticalHeaderItem(r);
        l.hidden = isRowHidden(r);
        l.height = rowHeight(r);
        lines.push_back(std::move(l));
    }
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
    std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
        const int c = compareKeys(a.key, b.key);
        return descending ? c > 0 : c < 0;
    });
    for (int r = 0; r < int(lines.size()); ++r) {
        for (int c = 0; c < columnCount(); ++c) setItem(r, c, lines[r].items[c]);
        setVerticalHeaderItem(r, lines[r].header);
        setRowHidden(r, lines[r].hidden);
        if (!lines[r].hidden) QTableWidget::setRowHeight(r, lines[r].height);
    }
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
        QTableWidget::keyPressEvent(e);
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
    Widget<QTableWidget>::mousePressEvent(e);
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
    if (watched != horizontalHeader()->viewport()) return Widget<QTableWidget>::eventFilter(watched, e);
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
        return Widget<QTableWidget>::eventFilter(watched, e);
    }
}

}  // namespace ui
