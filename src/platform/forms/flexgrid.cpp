#include "platform/forms/flexgrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProgressBar>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>
#include <deque>
#include <numeric>
#include <map>
#include <memory>

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/forms/fit.h"
#include "platform/forms/wheel.h"
#include "platform/text/format.h"
#include "platform/text/turkish.h"

namespace ui {

namespace {

// The header row's pixels: its height in twips, or what a caption needs in the
// header's font and margins where that is taller, since windows set their
// twips for a smaller font: a caption's lower edge (ş, ç, ğ, g, y) is never cut off.
int headerPixels(const QHeaderView* header, int twips) {
    if (twips <= 0) return 0;
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.text = QStringLiteral("ŞğÇ");
    opt.fontMetrics = header->fontMetrics();
    opt.orientation = Qt::Horizontal;
    const int need = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).height();
    return std::max(tw(twips), need);
}

constexpr int kDefaultRowTwips = 240;
// A fill still reading after this long shows the rows it has read.
qint64 gShowWhileReadingMs = 20;
// How often a long read tells the view of the rows it read meanwhile, unless
// the user scrolled to the last row told.
qint64 gTellRowsEveryMs = 500;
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
            if (const auto shown = text::formatDateText(v.toString(), {})) return *shown;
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

// What a row holds besides its texts; most rows have none.
struct RowExtra {
    std::unique_ptr<std::map<int, CellLook>> looks;   // by column
    int twips = -1;                                    // the height set, -1: none
};

// A row's texts packed into one byte array: cell after cell, each as the count
// of its bytes (7 bits a byte, the high bit set while more follow) and its
// text in UTF-8 (a lone surrogate encoded as its own three bytes, so every
// text comes back as it was given). Cells past the last packed one are empty.
// A row costs one allocation and about the bytes of its text, where a string
// per cell cost an allocation and twice the bytes each: a year's shipment list
// holds a quarter of the memory.
namespace packed {

// The UTF-8 bytes of a text.
size_t utf8Bytes(QStringView text) {
    size_t bytes = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) bytes += 1;
        else if (u < 0x800) bytes += 2;
        else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) bytes += 4, ++i;
        else bytes += 3;
    }
    return bytes;
}

uchar* putUtf8(uchar* out, QStringView text) {
    const qsizetype n = text.size();
    const char16_t* units = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        // Four ASCII units at a time while they last.
        while (i + 4 <= n) {
            quint64 four;
            std::memcpy(&four, units + i, sizeof four);
            if (four & 0xFF80FF80FF80FF80ull) break;
            out[0] = uchar(four), out[1] = uchar(four >> 16), out[2] = uchar(four >> 32), out[3] = uchar(four >> 48);
            out += 4, i += 4;
        }
        if (i == n) break;
        char32_t u = text[i].unicode();
        if (u < 0x80) {
            *out++ = uchar(u);
            continue;
        }
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode()))
            u = QChar::surrogateToUcs4(char16_t(u), text[++i].unicode());
        if (u < 0x800) {
            *out++ = uchar(0xC0 | (u >> 6));
        } else if (u < 0x10000) {
            *out++ = uchar(0xE0 | (u >> 12));
            *out++ = uchar(0x80 | ((u >> 6) & 0x3F));
        } else {
            *out++ = uchar(0xF0 | (u >> 18));
            *out++ = uchar(0x80 | ((u >> 12) & 0x3F));
            *out++ = uchar(0x80 | ((u >> 6) & 0x3F));
        }
        *out++ = uchar(0x80 | (u & 0x3F));
    }
    return out;
}

QString fromUtf8(const uchar* p, size_t bytes) {
    QString out(qsizetype(bytes), Qt::Uninitialized);   // never more units than bytes
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    qsizetype units = 0;
    const uchar* end = p + bytes;
    while (p < end) {
        const uchar b = *p++;
        char32_t u;
        if (b < 0x80) u = b;
        else if (b < 0xE0) u = char32_t(b & 0x1F) << 6 | (p[0] & 0x3F), p += 1;
        else if (b < 0xF0) u = char32_t(b & 0x0F) << 12 | char32_t(p[0] & 0x3F) << 6 | (p[1] & 0x3F), p += 2;
        else u = char32_t(b & 0x07) << 18 | char32_t(p[0] & 0x3F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F), p += 3;
        if (u >= 0x10000) {
            d[units++] = QChar::highSurrogate(u);
            d[units++] = QChar::lowSurrogate(u);
        } else {
            d[units++] = char16_t(u);
        }
    }
    out.truncate(units);
    return out;
}

size_t countBytes(size_t n) {
    size_t bytes = 1;
    while (n >= 0x80) n >>= 7, ++bytes;
    return bytes;
}

uchar* putCount(uchar* out, size_t n) {
    while (n >= 0x80) {
        *out++ = uchar(0x80 | (n & 0x7F));
        n >>= 7;
    }
    *out++ = uchar(n);
    return out;
}

size_t takeCount(const uchar*& p) {
    size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const uchar b = *p++;
        n |= size_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return n;
    }
}

// The bytes of count texts, trailing empty ones left out: measured first, so
// the row is allocated once at its size.
QByteArray pack(const QString* texts, qsizetype count) {
    while (count > 0 && texts[count - 1].isEmpty()) --count;
    if (count == 0) return {};
    constexpr qsizetype kMeasuredAtOnce = 64;
    size_t measured[kMeasuredAtOnce];
    size_t total = 0;
    for (qsizetype c = 0; c < count; ++c) {
        const size_t bytes = utf8Bytes(texts[c]);
        if (c < kMeasuredAtOnce) measured[c] = bytes;
        total += countBytes(bytes) + bytes;
    }
    QByteArray row(qsizetype(total), Qt::Uninitialized);
    uchar* out = reinterpret_cast<uchar*>(row.data());
    for (qsizetype c = 0; c < count; ++c) {
        out = putCount(out, c < kMeasuredAtOnce ? measured[c] : utf8Bytes(texts[c]));
        out = putUtf8(out, texts[c]);
    }
    return row;
}

// At least the bytes pack() makes of count texts: three a UTF-16 unit.
size_t packBound(const QString* texts, qsizetype count) {
    size_t bound = 0;
    for (qsizetype c = 0; c < count; ++c) bound += countBytes(3 * size_t(texts[c].size())) + 3 * size_t(texts[c].size());
    return bound;
}

// pack() written at `out`, which has room for packBound() bytes, in one pass
// over the texts: a text short enough for a one-byte count whatever its bytes
// is written behind the count byte, which is filled in after.
uchar* packTo(uchar* out, const QString* texts, qsizetype count) {
    for (qsizetype c = 0; c < count; ++c) {
        const QString& text = texts[c];
        if (3 * text.size() < 0x80) {
            uchar* at = out++;
            out = putUtf8(out, text);
            *at = uchar(out - at - 1);
        } else {
            out = putCount(out, utf8Bytes(text));
            out = putUtf8(out, text);
        }
    }
    return out;
}

// Where cell col starts (its count) and where the row ends.
const uchar* seek(const QByteArray& row, int col, const uchar** end) {
    const uchar* p = reinterpret_cast<const uchar*>(row.constData());
    *end = p + row.size();
    for (int c = 0; c < col && p < *end; ++c) {
        const size_t bytes = takeCount(p);
        p += bytes;
    }
    return p;
}

QString cell(const QByteArray& row, int col) {
    const uchar* end;
    const uchar* p = seek(row, col, &end);
    if (p >= end) return {};
    const size_t bytes = takeCount(p);
    return bytes == 0 ? QString() : fromUtf8(p, bytes);
}

// Every cell of the row, at least `cols` of them.
std::vector<QString> unpack(const QByteArray& row, int cols) {
    std::vector<QString> out;
    out.reserve(size_t(cols));
    const uchar* p = reinterpret_cast<const uchar*>(row.constData());
    const uchar* end = p + row.size();
    while (p < end) {
        const size_t bytes = takeCount(p);
        out.push_back(bytes == 0 ? QString() : fromUtf8(p, bytes));
        p += bytes;
    }
    if (out.size() < size_t(cols)) out.resize(size_t(cols));
    return out;
}

QByteArray withCell(const QByteArray& row, int col, const QString& text) {
    std::vector<QString> cells = unpack(row, col + 1);
    cells[size_t(col)] = text;
    return pack(cells.data(), qsizetype(cells.size()));
}

QByteArray truncated(const QByteArray& row, int cols) {
    const uchar* end;
    const uchar* p = seek(row, cols, &end);
    if (p >= end) return row;
    std::vector<QString> cells = unpack(row, cols);
    return pack(cells.data(), cols);
}

}  // namespace packed

// Rows: each row's texts packed, and what else a row holds. The rows are kept
// in pieces (a deque), never in one array: an array doubled as a year's read
// grew, and moving 150,000 or 300,000 rows into fresh memory at once held the
// window for tens of milliseconds at those counts.
struct Block {
    std::deque<QByteArray> texts;
    std::deque<RowExtra> extras;
    // The bytes of rows a read packed, many rows to a chunk: such a row refers
    // into its chunk (QByteArray::fromRawData), so the chunks go wherever the
    // block's rows go, and a row changed later gets bytes of its own. A read
    // then costs no allocation per row, nor its heap header.
    std::vector<std::unique_ptr<uchar[]>> chunks;
    uchar* free = nullptr;   // the unused end of the last chunk
    size_t left = 0;
    size_t chunked = 0;      // the bytes of every chunk
    // The look of every row of the block in a column, for the rows without
    // one of their own there (setColumnPicture): one look for a list's mark
    // column, where a look per row cost tens of thousands of allocations to
    // make after a read and to free at the next.
    std::map<int, CellLook> columnLooks;

    int rows() const { return int(extras.size()); }
    // The chunks of `other`, whose rows now live here.
    void takeChunks(Block& other) {
        if (other.chunks.empty()) return;
        chunks.insert(chunks.end(), std::make_move_iterator(other.chunks.begin()),
                      std::make_move_iterator(other.chunks.end()));
        other.chunks.clear();
        if (other.left >= left) free = other.free, left = other.left;
        chunked += other.chunked;
        other.free = nullptr, other.left = 0, other.chunked = 0;
    }
    // Room for `bytes` at `free`: a new chunk, twice the bytes chunked so far
    // within bounds, when the last one has too little.
    void roomFor(size_t bytes) {
        if (bytes <= left) return;
        constexpr size_t kFirstChunk = 4096, kLargestChunk = 65536;
        const size_t size = std::max(bytes, std::clamp(chunked, kFirstChunk, kLargestChunk));
        chunks.push_back(std::make_unique_for_overwrite<uchar[]>(size));
        free = chunks.back().get();
        left = size;
        chunked += size;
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
        if (!index.isValid() || index.row() >= rows() || index.column() >= cols) return {};
        const int r = index.row(), c = index.column();
        return cellData(text(r, c), look(r, c), r + grid_->fixedRows_, c, role);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= cols) return {};
        return cellData(header[section], headerLook(section), 0, section, role);
    }

    QVariant cellData(const QString& t, const CellLook* look, int row, int col, int role) const {
        switch (role) {
        case Qt::DisplayRole: return t;
        case Qt::TextAlignmentRole: {
            const int a = look && look->align ? *look->align
                          : row < grid_->fixedRows_ ? grid_->colAlignFixed_[col] : grid_->colAlign_[col];
            return QVariant::fromValue(qtAlignment(a, t));
        }
        case Qt::BackgroundRole: return look && look->back.style() != Qt::NoBrush ? QVariant(look->back) : QVariant();
        case Qt::ForegroundRole: return look && look->fore.style() != Qt::NoBrush ? QVariant(look->fore) : QVariant();
        case Qt::DecorationRole: return look ? look->picture : QVariant();
        default: return {};
        }
    }

    int rows() const { return block.rows(); }
    QString text(int r, int c) const { return packed::cell(block.texts[size_t(r)], c); }
    void setText(int r, int c, const QString& t) {
        QByteArray& row = block.texts[size_t(r)];
        row = packed::withCell(row, c, t);
    }
    static const CellLook* find(const std::unique_ptr<std::map<int, CellLook>>& looks, int col) {
        if (!looks) return nullptr;
        const auto it = looks->find(col);
        return it == looks->end() ? nullptr : &it->second;
    }
    static CellLook& make(std::unique_ptr<std::map<int, CellLook>>& looks, int col) {
        if (!looks) looks = std::make_unique<std::map<int, CellLook>>();
        return (*looks)[col];
    }
    const CellLook* look(int r, int c) const {
        if (const CellLook* own = find(block.extras[r].looks, c)) return own;
        const auto it = block.columnLooks.find(c);
        return it == block.columnLooks.end() ? nullptr : &it->second;
    }
    // A data row's own look in a column, made from the column's look when it has none yet.
    CellLook& makeRow(int r, int c) {
        auto& looks = block.extras[size_t(r)].looks;
        if (!looks || !looks->contains(c)) {
            const auto it = block.columnLooks.find(c);
            if (it != block.columnLooks.end()) return make(looks, c) = it->second;
        }
        return make(looks, c);
    }
    const CellLook* headerLook(int c) const { return find(headerLooks, c); }

    // The change of cells of one row told to the view (nothing for rows not yet shown).
    void changed(int dataRow, int col, int toCol = -1) {
        if (toCol < col) toCol = col;
        if (dataRow < 0) {
            emit headerDataChanged(Qt::Horizontal, col, toCol);
        } else if (dataRow < shown) {
            emit dataChanged(index(dataRow, col), index(dataRow, toCol));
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
        if (n == cols) return;
        if (n > cols) beginInsertColumns({}, cols, n - 1);
        else beginRemoveColumns({}, n, cols - 1);
        // Cells past the last column go; new columns are empty without a change to the rows.
        if (n < cols)
            for (QByteArray& row : block.texts) row = packed::truncated(row, n);
        header.resize(n);
        if (n < cols) {
            for (RowExtra& e : block.extras)
                if (e.looks) e.looks->erase(e.looks->lower_bound(n), e.looks->end());
            block.columnLooks.erase(block.columnLooks.lower_bound(n), block.columnLooks.end());
            if (headerLooks) headerLooks->erase(headerLooks->lower_bound(n), headerLooks->end());
        }
        const bool grew = n > cols;
        cols = n;
        if (grew) endInsertColumns();
        else endRemoveColumns();
    }

    // The rows read past `shown` made known to the view.
    void showAll() {
        if (shown == rows()) return;
        beginInsertRows({}, shown, rows() - 1);
        shown = rows();
        endInsertRows();
    }
    // Rows added at `at` (every row shown before).
    void insert(int at, Block&& added) {
        const int n = added.rows();
        if (n == 0) return;
        // Column looks belong to the rows they were set on: rows joining
        // others keep their own, and take none of the others'.
        if (rows() == 0) {
            block.columnLooks = std::move(added.columnLooks);
        } else {
            for (RowExtra& e : added.extras) {
                for (const auto& [col, look] : added.columnLooks)
                    if (!e.looks || !e.looks->contains(col)) make(e.looks, col) = look;
                for (const auto& [col, look] : block.columnLooks)
                    if (!e.looks || !e.looks->contains(col)) make(e.looks, col);
            }
            added.columnLooks.clear();
        }
        beginInsertRows({}, at, at + n - 1);
        block.texts.insert(block.texts.begin() + at, std::make_move_iterator(added.texts.begin()),
                           std::make_move_iterator(added.texts.end()));
        block.extras.insert(block.extras.begin() + at, std::make_move_iterator(added.extras.begin()),
                            std::make_move_iterator(added.extras.end()));
        block.takeChunks(added);
        shown += n;
        endInsertRows();
    }
    Block empty(int n) const {
        Block b;
        b.texts.resize(size_t(n));
        b.extras.resize(size_t(n));
        return b;
    }
    void remove(int from, int count) {
        if (count <= 0) return;
        beginRemoveRows({}, from, from + count - 1);
        block.texts.erase(block.texts.begin() + from, block.texts.begin() + from + count);
        block.extras.erase(block.extras.begin() + from, block.extras.begin() + from + count);
        shown -= count;
        endRemoveRows();
    }
    // Every data row taken out (all shown).
    Block takeAll() {
        if (shown == 0) return std::exchange(block, {});
        beginRemoveRows({}, 0, shown - 1);
        Block out = std::exchange(block, {});
        shown = 0;
        endRemoveRows();
        return out;
    }
    void replace(Block&& next) {
        takeAll();
        insert(0, std::move(next));
    }
    // A row of texts at the end of a block, cut to the columns (the texts are
    // packed, so whether they may be moved out does not matter here).
    void append(Block& b, QString* texts, qsizetype n, bool) const {
        b.texts.push_back(packed::pack(texts, std::min<qsizetype>(n, cols)));
        b.extras.emplace_back();
    }
    // The same for a read of many rows: the row's bytes go into the block's
    // chunks (a long row gets its own).
    void appendRead(Block& b, const QString* texts, qsizetype n) const {
        n = std::min<qsizetype>(n, cols);
        while (n > 0 && texts[n - 1].isEmpty()) --n;
        b.extras.emplace_back();
        if (n == 0) {
            b.texts.emplace_back();
            return;
        }
        const size_t bound = packed::packBound(texts, n);
        if (bound > 1024) {
            b.texts.push_back(packed::pack(texts, n));
            return;
        }
        b.roomFor(bound);
        uchar* end = packed::packTo(b.free, texts, n);
        const size_t used = size_t(end - b.free);
        b.texts.push_back(QByteArray::fromRawData(reinterpret_cast<const char*>(b.free), qsizetype(used)));
        b.free = end;
        b.left -= used;
    }

    FlexGrid* grid_;
    std::vector<QString> header;
    std::unique_ptr<std::map<int, CellLook>> headerLooks;
    Block block;
    int shown = 0;
    int cols = 0;
};

// A fill that reads: cancelled by a newer fill of the grid, by Esc, or by the
// grid leaving the screen.
struct ReadState {
    bool cancelled = false;
    bool byEscape = false;
};
struct ReadCancelled {};

// What a long read shows while it lasts: the hourglass and a busy bar along
// the grid's foot; and Esc, wherever it is pressed, ends the read.
class LongRead : public QObject {
public:
    LongRead(FlexGrid* grid, std::shared_ptr<ReadState> state) : state_(std::move(state)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        bar_ = new QProgressBar(grid);
        bar_->setObjectName(QStringLiteral("ReadingBar"));
        bar_->setRange(0, 0);
        bar_->setTextVisible(false);
        // Opaque, so that its frames do not repaint the cells beneath it.
        bar_->setAutoFillBackground(true);
        const QRect area = grid->viewport()->geometry();
        const int h = std::max(4, tw(90));
        bar_->setGeometry(area.left(), area.bottom() - h + 1, area.width(), h);
        bar_->show();
        bar_->installEventFilter(this);
        sinceFrame_.start();
        qApp->installEventFilter(this);
    }
    ~LongRead() override {
        qApp->removeEventFilter(this);
        delete bar_.data();
        QApplication::restoreOverrideCursor();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The style moves the busy bar at its own frame rate, and a long read
        // painted a frame at every breath: a few frames a second show it moving.
        if (watched == bar_ && e->type() == QEvent::StyleAnimationUpdate) {
            if (sinceFrame_.elapsed() >= kBarFrameMs) {
                sinceFrame_.restart();
                return false;
            }
            e->accept();   // an unanswered frame would stop the animation
            return true;
        }
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
        state_->cancelled = true;
        state_->byEscape = true;
        return true;   // the key ends the read and nothing else
    }

private:
    static constexpr qint64 kBarFrameMs = 125;
    std::shared_ptr<ReadState> state_;
    QPointer<QProgressBar> bar_;
    QElapsedTimer sinceFrame_;
};

}  // namespace detail

using detail::Block;
using detail::CellLook;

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
    horizontalHeader()->setFixedHeight(headerPixels(horizontalHeader(), headerTwips_));
    horizontalHeader()->installEventFilter(this);   // its font changes with the window's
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

int FlexGrid::Rows() const { return model_->rows() + fixedRows_; }

int FlexGrid::Cols() const { return model_->cols; }

void FlexGrid::setRows(int rows) {
    if (rows < fixedRows_) throw AppError(err::InvalidProcedureCall, QStringLiteral("Geçersiz satır sayısı"));
    model_->showAll();
    const int now = model_->rows(), next = rows - fixedRows_;
    if (next > now) model_->insert(now, model_->empty(next - now));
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
    // The tables give widths for a narrower header font than Qt's: a caption
    // that would be cut here widens its column.
    fitHeaderColumns(this);
}

void FlexGrid::setFixedRows(int n) {
    if (n != 0 && n != 1) throw AppError(err::InvalidProcedureCall, QStringLiteral("Sabit satır 0 ya da 1 olur"));
    if (n == fixedRows_) return;
    model_->showAll();
    const int cols = model_->cols;
    if (n == 0) {  // the header becomes an ordinary first row
        Block first = model_->empty(1);
        first.texts[0] = detail::packed::pack(model_->header.data(), cols);
        std::fill(model_->header.begin(), model_->header.end(), QString());
        first.extras[0].looks = std::move(model_->headerLooks);
        fixedRows_ = 0;
        model_->insert(0, std::move(first));
    } else {
        if (model_->rows() > 0) {
            for (int c = 0; c < cols; ++c) model_->header[c] = model_->text(0, c);
            model_->headerLooks = std::move(model_->block.extras[0].looks);
            for (const auto& [col, look] : model_->block.columnLooks)
                if (!model_->headerLooks || !model_->headerLooks->contains(col))
                    detail::GridModel::make(model_->headerLooks, col) = look;
            model_->remove(0, 1);
        } else {
            std::fill(model_->header.begin(), model_->header.end(), QString());
            model_->headerLooks.reset();
        }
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
    return row < fixedRows_ ? model_->header[col] : model_->text(row - fixedRows_, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    checkCell(row, col);
    if (row < fixedRows_) model_->header[col] = text;
    else model_->setText(row - fixedRows_, col, text);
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
    if (!fillCols_.isEmpty()) spreadFreeWidth();
}

void FlexGrid::setFillColumns(const QList<int>& cols) {
    fillCols_ = cols;
    spreadFreeWidth();
}

void FlexGrid::spreadFreeWidth() {
    QList<int> shownFill;
    int taken = 0;
    for (int col = 0; col < int(colTwips_.size()); ++col) {
        if (isColumnHidden(col)) continue;
        const int own = colTwips_[col] >= 0 ? tw(colTwips_[col]) : columnWidth(col);
        taken += own;
        if (fillCols_.contains(col)) shownFill << col;
    }
    if (shownFill.isEmpty()) return;
    // Room for the vertical scroll bar, shown or not yet: the rows a fill adds
    // would otherwise push the last column out of sight.
    int room = viewport()->width();
    if (!verticalScrollBar()->isVisible()) room -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int free = std::max(0, room - taken - 1);
    const int share = free / int(shownFill.size());
    for (int col : shownFill) {
        const int own = colTwips_[col] >= 0 ? tw(colTwips_[col]) : columnWidth(col);
        setColumnWidth(col, own + share);
    }
}

void FlexGrid::resizeEvent(QResizeEvent* e) {
    Widget<QTableView>::resizeEvent(e);
    if (!fillCols_.isEmpty()) spreadFreeWidth();
}

int FlexGrid::RowHeight(int row) const {
    checkRow(row);
    if (row < fixedRows_) return headerTwips_;
    const int twips = model_->block.extras[row - fixedRows_].twips;
    return twips >= 0 ? twips : kDefaultRowTwips;
}

void FlexGrid::setRowHeight(int row, int twips) {
    checkRow(row);
    twips = std::max(0, twips);
    if (row < fixedRows_) {
        headerTwips_ = twips;
        horizontalHeader()->setVisible(twips > 0);
        if (twips > 0) horizontalHeader()->setFixedHeight(headerPixels(horizontalHeader(), twips));
        return;
    }
    model_->showAll();
    const int r = row - fixedRows_;
    model_->block.extras[r].twips = twips;
    setRowHidden(r, twips == 0);
    if (twips > 0) QTableView::setRowHeight(r, tw(twips));
}

// Rows keep their heights when they move (a sort): the view's sections are set again.
void FlexGrid::applyRowLooks(int from) {
    const std::deque<detail::RowExtra>& extras = model_->block.extras;
    if (std::none_of(extras.begin(), extras.end(), [](const detail::RowExtra& e) { return e.twips >= 0; })) return;
    for (int r = from; r < model_->shown; ++r) {
        const int twips = extras[r].twips;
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

// ---- scrolling ----------------------------------------------------------------------------

int FlexGrid::TopRow() const { return verticalScrollBar()->value() + fixedRows_; }

void FlexGrid::setTopRow(int row) {
    model_->showAll();
    if (model_->rows() == 0) return;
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
    if (TopRow() - fixedRows_ + 2 * pageRows() < model_->rows()) return;
    nearEndRunning_ = true;
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{nearEndRunning_};
    trap([this] { onNearEnd(); });
}

// ---- look of the current cell -----------------------------------------------------------------

const CellLook* FlexGrid::currentLook() const {
    checkCell(row_, col_);
    return row_ < fixedRows_ ? model_->headerLook(col_) : model_->look(row_ - fixedRows_, col_);
}

CellLook& FlexGrid::currentLookFor() {
    checkCell(row_, col_);
    return row_ < fixedRows_ ? detail::GridModel::make(model_->headerLooks, col_)
                             : model_->makeRow(row_ - fixedRows_, col_);
}

QColor FlexGrid::CellBackColor() const {
    const CellLook* l = currentLook();
    return !l || l->back.style() == Qt::NoBrush
               ? palette().color(row_ < fixedRows_ ? QPalette::Button : QPalette::Base)
               : l->back.color();
}

void FlexGrid::setCellBackColor(const QColor& c) {
    currentLookFor().back = QBrush(c);
    model_->changed(row_ - fixedRows_, col_);
}

QColor FlexGrid::CellForeColor() const {
    const CellLook* l = currentLook();
    return !l || l->fore.style() == Qt::NoBrush ? palette().color(QPalette::Text) : l->fore.color();
}

void FlexGrid::setCellForeColor(const QColor& c) {
    currentLookFor().fore = QBrush(c);
    model_->changed(row_ - fixedRows_, col_);
}

void FlexGrid::setCellsLook(int row, int fromCol, int toCol, const std::function<void(CellLook&)>& set) {
    checkCell(row, fromCol);
    checkCol(toCol);
    if (toCol < fromCol) return;
    for (int col = fromCol; col <= toCol; ++col)
        set(row < fixedRows_ ? detail::GridModel::make(model_->headerLooks, col) : model_->makeRow(row - fixedRows_, col));
    model_->changed(row - fixedRows_, fromCol, toCol);
}

void FlexGrid::setCellsForeColor(int row, int fromCol, int toCol, const QColor& c) {
    const QBrush brush(c);
    setCellsLook(row, fromCol, toCol, [&](CellLook& look) { look.fore = brush; });
}

void FlexGrid::setCellsBackColor(int row, int fromCol, int toCol, const QColor& c) {
    const QBrush brush(c);
    setCellsLook(row, fromCol, toCol, [&](CellLook& look) { look.back = brush; });
}

void FlexGrid::setColumnPicture(int col, const QPixmap& p, const QColor& fore) {
    checkCol(col);
    const QVariant picture = p.isNull() ? QVariant() : QVariant(p);
    const QBrush brush(fore);
    // Rows with a look of their own in the column take it there; the others
    // share the column's.
    for (detail::RowExtra& e : model_->block.extras) {
        if (!e.looks) continue;
        const auto it = e.looks->find(col);
        if (it == e.looks->end()) continue;
        it->second.picture = picture;
        it->second.fore = brush;
    }
    CellLook& shared = model_->block.columnLooks[col];
    shared.picture = picture;
    shared.fore = brush;
    model_->changedColumn(col);
}

QPixmap FlexGrid::CellPicture() const {
    const CellLook* l = currentLook();
    return l ? l->picture.value<QPixmap>() : QPixmap();
}

void FlexGrid::setCellPicture(const QPixmap& p) {
    currentLookFor().picture = p.isNull() ? QVariant() : QVariant(p);
    model_->changed(row_ - fixedRows_, col_);
}

// ---- filling --------------------------------------------------------------------------------

void FlexGrid::setShowWhileReadingAfter(int ms) { gShowWhileReadingMs = std::max(0, ms); }

void FlexGrid::setTellRowsEvery(int ms) { gTellRowsEveryMs = std::max(0, ms); }

void FlexGrid::doItemsLayout() {
    // Rows added below the view: the page shows what it showed, only the
    // scroll bar changes.
    if (rowsBelowView_) {
        updateGeometries();
        return;
    }
    QTableView::doItemsLayout();
}

bool FlexGrid::fill(const RowStream& stream) {
    // A newer fill of the grid ends the one still reading (a search typed
    // during the read of the one before): that one stops at its next row.
    if (reading_) reading_->cancelled = true;
    auto state = std::make_shared<detail::ReadState>();
    reading_ = state;
    QPointer<FlexGrid> self(this);
    model_->showAll();
    Block first, old;
    bool swapped = false;
    const int page = pageRows();
    const int colsAtStart = model_->cols;
    const bool onScreen = isVisible();
    std::unique_ptr<detail::LongRead> going;   // the hourglass, the progress bar, Esc
    qint64 nextBreath = gShowWhileReadingMs;
    QElapsedTimer clock;
    clock.start();
    const auto showFirst = [&] {
        old = model_->takeAll();
        model_->insert(0, std::move(first));
        swapped = true;
        verticalScrollBar()->setValue(0);
        viewport()->repaint();
    };
    qint64 nextTell = 0;
    // A quick read is shown once, when it is done. One still reading after a
    // moment shows the rows it has (the first page painted at once), and from
    // then on lets the events through between blocks of rows, so the window
    // never freezes: the user scrolls what is read, types a new search (which
    // ends this read) or presses Esc.
    const auto breath = [&] {
        if (!onScreen || clock.elapsed() < nextBreath) return;
        if (!swapped && first.rows() >= page) {
            showFirst();
            nextTell = clock.elapsed() + gTellRowsEveryMs;
        }
        if (swapped) tellReadRows(page, nextTell, clock);
        if (!going) going = std::make_unique<detail::LongRead>(this, state);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!self || !isVisible() || model_->cols != colsAtStart) state->cancelled = true;
        if (state->cancelled) throw detail::ReadCancelled{};
        nextBreath = clock.elapsed() + gShowWhileReadingMs;
    };
    // The clock is asked at every row: a read of few rows, each the sum of
    // many lines (a country, a vehicle), takes long between two rows.
    const RowSink sink(
        [&](QString* texts, qsizetype n, bool) {
            if (state->cancelled) throw detail::ReadCancelled{};
            model_->appendRead(swapped ? model_->block : first, texts, n);
            breath();
        },
        [&] {
            if (state->cancelled) throw detail::ReadCancelled{};
            breath();
        });
    try {
        // A read that sorts or groups before its first row does that off the
        // thread, breathing meanwhile as between rows (db::StepAside).
        const db::StepAside aside(
            [&] {
                if (state->cancelled) throw detail::ReadCancelled{};
                breath();
            },
            [&] { return state->cancelled; });
        stream(sink);
    } catch (const detail::ReadCancelled&) {
        going.reset();
        if (!self) return false;
        if (reading_ == state) reading_.reset();
        // Esc: the rows the grid had; a newer fill or a closed window: what
        // the grid shows now.
        if (state->byEscape && swapped) putBackRows(std::move(old));
        keepRowInGrid();
        return false;
    } catch (...) {
        going.reset();
        if (!self) throw;
        if (reading_ == state) reading_.reset();
        if (state->cancelled) return false;   // superseded meanwhile: the newer rows stay
        if (swapped) putBackRows(std::move(old));
        throw;
    }
    going.reset();
    if (reading_ == state) reading_.reset();
    if (swapped) model_->showAll();
    else model_->replace(std::move(first));
    keepRowInGrid();
    return true;
}

// Rows read below the view change nothing on screen but the scroll bar,
// yet the view laid out and repainted its whole page when told of them: a
// long read told it at every breath and spent as long again repainting an
// unchanged page. So the rows read are told of when the last one told is
// in view (the user scrolled to it) and otherwise every gTellRowsEveryMs,
// and rows told of below the view bring a layout without the repaint
// (doItemsLayout), any layout pending for other reasons run in full first.
void FlexGrid::tellReadRows(int page, qint64& nextTell, const QElapsedTimer& clock) {
    const int told = model_->shown;
    if (told == model_->rows()) return;
    const bool belowView = TopRow() - fixedRows_ + page <= told;
    if (clock.elapsed() < nextTell && belowView) return;
    if (belowView) {
        executeDelayedItemsLayout();
        rowsBelowView_ = true;
    }
    model_->showAll();
    if (belowView) {
        executeDelayedItemsLayout();
        rowsBelowView_ = false;
    }
    nextTell = clock.elapsed() + gTellRowsEveryMs;
}

// The rows the grid had before a read that did not end, back in place of the rows read.
void FlexGrid::putBackRows(Block&& old) {
    model_->showAll();
    model_->replace(std::move(old));
    applyRowLooks(0);
}

// The current row within the rows there are after a read.
void FlexGrid::keepRowInGrid() {
    if (row_ >= Rows()) row_ = std::max(fixedRows_, Rows() - 1);
}

bool FlexGrid::reading() const { return reading_ != nullptr; }

void FlexGrid::append(const RowStream& stream) {
    model_->showAll();
    Block added;
    stream(RowSink([&](QString* texts, qsizetype n, bool movable) { model_->append(added, texts, n, movable); }));
    model_->insert(model_->rows(), std::move(added));
}

void FlexGrid::bind(db::Recordset& rs) {
    const int fields = rs.fieldCount();
    setCols(fields);
    if (fixedRows_ > 0)
        for (int c = 0; c < fields; ++c) setTextMatrix(0, c, rs.fieldName(c));
    std::vector<bool> dates(fields);
    for (int c = 0; c < fields; ++c) dates[c] = db::isDateType(rs.fieldType(c));
    Block rows;
    if (rs.RecordCount() > 0) {
        std::vector<QString> texts(fields);
        rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            for (int c = 0; c < fields; ++c) texts[c] = displayText(rs[c], dates[c]);
            model_->appendRead(rows, texts.data(), fields);
        }
        rs.MoveFirst();
    }
    if (rows.rows() == 0) rows = model_->empty(1);
    model_->showAll();
    model_->replace(std::move(rows));
    row_ = fixedRows_;
    col_ = 0;
}

void FlexGrid::Clear() {
    model_->showAll();
    std::fill(model_->block.texts.begin(), model_->block.texts.end(), QByteArray());
    for (detail::RowExtra& e : model_->block.extras) e.looks.reset();
    model_->block.columnLooks.clear();
    std::fill(model_->header.begin(), model_->header.end(), QString());
    model_->headerLooks.reset();
    model_->changedAll();
}

void FlexGrid::AddItem(const QString& tabSeparated, int index) {
    const int at = index < 0 ? Rows() : index;
    if (at < fixedRows_ || at > Rows())
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("Tabloda olmayan satır %1").arg(at));
    model_->showAll();
    const QStringList cells = tabSeparated.split(u'\t');
    Block one;
    model_->append(one, const_cast<QString*>(cells.constData()), cells.size(), false);
    keepingRow([&] { model_->insert(at - fixedRows_, std::move(one)); });
}

int FlexGrid::addRow(const QStringList& cells) {
    const int at = Rows();
    model_->showAll();
    Block one;
    model_->append(one, const_cast<QString*>(cells.constData()), cells.size(), false);
    model_->insert(at - fixedRows_, std::move(one));
    return at;
}

void FlexGrid::RemoveItem(int row) {
    if (row < fixedRows_ || row >= Rows())
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("Tabloda olmayan satır %1").arg(row));
    model_->showAll();
    keepingRow([&] { model_->remove(row - fixedRows_, 1); });
}

void FlexGrid::keepingRow(const std::function<void()>& change) {
    // The view moves its current index with the rows; the control's Row stays
    // the number it was (within the rows left), and the view follows it, so a
    // click on that row or a key starts from the row the window sees.
    syncing_ = true;
    try {
        change();
    } catch (...) {
        syncing_ = false;
        throw;
    }
    syncing_ = false;
    if (row_ >= Rows()) row_ = std::max(fixedRows_, Rows() - 1);
    syncCurrent();
}

void FlexGrid::Sort(int setting) {
    model_->showAll();
    const int rows = model_->rows();
    if (setting == sortby::None || rows < 2) return;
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
    std::vector<QString> keys(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) keys[size_t(r)] = model_->text(r, col);
    std::vector<int> order(rows);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compareKeys(keys[size_t(a)], keys[size_t(b)]);
        return descending ? c > 0 : c < 0;
    });
    Block sorted;
    for (int r : order) {
        sorted.texts.push_back(std::move(model_->block.texts[size_t(r)]));
        sorted.extras.push_back(std::move(model_->block.extras[r]));
    }
    sorted.takeChunks(model_->block);
    sorted.columnLooks = std::move(model_->block.columnLooks);
    model_->block = std::move(sorted);
    model_->changedAll();
    applyRowLooks(0);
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
    const int r = rowAt(p.y());
    if (r >= 0) mouseRow_ = r + fixedRows_;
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
    if (watched == horizontalHeader() && e->type() == QEvent::FontChange && headerTwips_ > 0)
        horizontalHeader()->setFixedHeight(headerPixels(horizontalHeader(), headerTwips_));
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
