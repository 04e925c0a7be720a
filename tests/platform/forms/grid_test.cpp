// The flex grid: shape, cells, twips measures, pictures, filling from a real
// SQLite query, clicks and keys; and wheel paging across windows.
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QProgressBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QThread>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "allocationprobe.h"
#include "formsfixture.h"
#include "platform/db/db.h"

namespace {

class ListWindow : public ui::Form {
public:
    ui::FlexGrid* GRID1;
    ui::TextBox* TxtAra;
    ui::PictureBox* Image1;
    ListWindow() : Form("LISTWINDOW") {
        setFormSize(9000, 6000);
        ui::place(this, {
            {TxtAra, "TxtAra", "", 120, 120, 2000, 315},
            {GRID1, "GRID1", "", 120, 600, 6000, 3375},
            {Image1, "Image1", "", 7000, 600, 240, 240},
        });
    }
};

class OtherList : public ui::Form {
public:
    ui::FlexGrid* GRID1;
    ui::TextBox* Text1;
    OtherList() : Form("OTHERLIST") {
        setFormSize(8000, 5000);
        setFormPosition(3000, 3000);
        ui::place(this, {
            {Text1, "Text1", "", 120, 120, 2000, 315},
            {GRID1, "GRID1", "", 120, 600, 6000, 3000},
        });
    }
};

class GridTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        w = ui::forms().show<ListWindow>();
        ASSERT_NE(w, nullptr);
        g = w->GRID1;
        keys::settle();
    }
    void fill(ui::FlexGrid* grid, int rows) {
        grid->setCols(3);
        grid->setRows(rows);
        for (int r = 1; r < rows; ++r) grid->setTextMatrix(r, 0, QString::number(r));
    }
    ListWindow* w = nullptr;
    ui::FlexGrid* g = nullptr;
};

TEST_F(GridTest, RowsAndColumnsCountTheHeaderRow) {
    g->setRows(5);
    g->setCols(4);
    EXPECT_EQ(g->model()->rowCount(), 4);
    EXPECT_EQ(g->model()->columnCount(), 4);
    g->setTextMatrix(0, 0, "Cari Kod");
    g->setTextMatrix(4, 3, "son");
    EXPECT_EQ(g->model()->headerData(0, Qt::Horizontal).toString(), "Cari Kod");
    EXPECT_EQ(g->model()->index(3, 3).data().toString(), "son");
    EXPECT_EQ(g->TextMatrix(0, 0), "Cari Kod");
    EXPECT_EQ(g->TextMatrix(4, 3), "son");
    EXPECT_EQ(g->TextMatrix(2, 2), "");
    EXPECT_THROW(g->TextMatrix(5, 0), AppError);
    EXPECT_THROW(g->setTextMatrix(0, 4, "x"), AppError);

    g->setRow(2);
    g->setCol(1);
    g->setText("orta");
    EXPECT_EQ(g->TextMatrix(2, 1), "orta");
    EXPECT_EQ(g->currentIndex().row(), 1);
    g->setRow(0);  // the header can be made current by the program
    EXPECT_EQ(g->Text(), "");
}

TEST_F(GridTest, WidthsAndHeightsInTwipsWithZeroHiding) {
    g->setCols(4);
    g->setRows(6);
    g->setColWidth(0, 0);
    g->setColWidth(1, 260);
    g->setColWidth(3, 2600);
    EXPECT_TRUE(g->isColumnHidden(0));
    EXPECT_EQ(g->columnWidth(1), 17);
    EXPECT_EQ(g->columnWidth(3), 173);
    EXPECT_EQ(g->ColWidth(1), 260);
    EXPECT_EQ(g->ColWidth(0), 0);

    EXPECT_EQ(g->RowHeight(0), 240);
    EXPECT_EQ(g->RowHeight(2), 240);
    g->setRowHeight(3, 0);
    EXPECT_TRUE(g->isRowHidden(2));
    EXPECT_EQ(g->RowHeight(3), 0);
    g->setRowHeight(3, 285);
    EXPECT_FALSE(g->isRowHidden(2));
    EXPECT_EQ(g->rowHeight(2), 19);
    EXPECT_EQ(g->RowHeight(3), 285);
    g->setRowHeight(0, 0);
    EXPECT_FALSE(g->horizontalHeader()->isVisible());
}

// Text columns named to fill take, evenly, the width the shown columns leave
// free (room for a vertical scroll bar kept), as the grid is sized now and
// after it grows; their own width stays what ColWidth says and the least they
// get. Columns wider than the grid leave nothing to share.
TEST_F(GridTest, FillColumnsTakeTheWidthTheOthersLeave) {
    g->setColumns({{"Kod", 600}, {"Ad", 1200}, {"Gizli", 0}, {"Açıklama", 1200}, {"Tutar", 900}});
    g->setFillColumns({1, 2, 3});
    keys::settle();
    const int bar = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    const auto used = [&] {
        int sum = 0;
        for (int c = 0; c < 5; ++c)
            if (!g->isColumnHidden(c)) sum += g->columnWidth(c);
        return sum;
    };
    const int room = g->viewport()->width() - (g->verticalScrollBar()->isVisible() ? 0 : bar);
    EXPECT_GT(g->columnWidth(1), ui::tw(1200));
    EXPECT_LE(std::abs(g->columnWidth(1) - g->columnWidth(3)), 1);
    EXPECT_TRUE(g->isColumnHidden(2)) << "a hidden column takes nothing";
    EXPECT_GE(used(), room - 3);
    EXPECT_LT(used(), room);
    EXPECT_EQ(g->ColWidth(1), 1200);
    EXPECT_EQ(g->columnWidth(0), ui::tw(600));

    const int before = g->columnWidth(1);
    g->resize(g->width() + 100, g->height());
    keys::settle();
    EXPECT_NEAR(g->columnWidth(1), before + 50, 1);

    g->setColWidth(4, 20000);
    EXPECT_EQ(g->columnWidth(1), ui::tw(1200));
    EXPECT_EQ(g->columnWidth(3), ui::tw(1200));
}

TEST_F(GridTest, AlignmentsInTheControlsValues) {
    g->setCols(3);
    g->setRows(3);
    g->setTextMatrix(1, 0, "abc");
    g->setTextMatrix(1, 1, "1.234,50");
    g->setTextMatrix(1, 2, "abc");
    g->setColAlignment(1, ui::align::Numbers);
    g->setColAlignment(2, ui::align::CenterTop);
    g->setTextMatrix(2, 1, "12,00");
    const auto cellAlign = [&](int r, int c) {
        return g->model()->index(r, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    EXPECT_TRUE(cellAlign(0, 0) & Qt::AlignLeft);  // general text
    EXPECT_TRUE(cellAlign(0, 1) & Qt::AlignRight);
    EXPECT_TRUE(cellAlign(1, 1) & Qt::AlignRight);
    EXPECT_EQ(cellAlign(0, 2), Qt::AlignHCenter | Qt::AlignTop);
    g->setColAlignmentFixed(2, ui::align::CenterCenter);
    EXPECT_EQ(g->model()->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignCenter);
}

TEST_F(GridTest, CellColoursAndPicturesOfTheCurrentCell) {
    g->setCols(4);
    g->setRows(4);
    QPixmap granted(12, 12);
    granted.fill(Qt::green);
    w->Image1->setPicture(granted);
    g->setRow(2);
    g->setCol(3);
    g->setCellBackColor(ui::color(0xC0C0C0u));
    g->setCol(1);
    g->setText(".");
    g->setCellForeColor(ui::color(0xFFFFFFu));
    g->setCellPicture(w->Image1->picture());

    g->setCol(3);
    EXPECT_EQ(g->CellBackColor(), ui::color(0xC0C0C0u));
    g->setRow(1);
    EXPECT_NE(g->CellBackColor(), ui::color(0xC0C0C0u));
    g->setRow(2);
    g->setCol(1);
    EXPECT_EQ(g->CellForeColor(), QColor(Qt::white));
    EXPECT_EQ(g->CellPicture().toImage(), granted.toImage());
    g->setCellPicture(QPixmap());
    EXPECT_TRUE(g->CellPicture().isNull());
}

// A column's picture reaches the data rows there were when it was set, and
// them only: rows added after (AddItem, a larger row count, a picker's next
// page, a new fill) show none, a colour set on one of its cells keeps the
// picture, sorting keeps it with the rows, a fill ended by Esc puts the rows
// back with it, and Clear takes it away.
TEST_F(GridTest, AColumnsPictureReachesTheRowsItWasSetOn) {
    QPixmap box(12, 12);
    box.fill(Qt::green);
    const QImage boxImage = box.toImage();
    const auto pictured = [&](int row) {
        return g->model()->index(row - g->FixedRows(), 2).data(Qt::DecorationRole).value<QPixmap>().toImage() ==
               boxImage;
    };
    const auto pictures = [&] {
        QString out;
        for (int row = 1; row < g->Rows(); ++row) out += pictured(row) ? u'P' : u'-';
        return out;
    };
    g->setCols(3);
    ASSERT_TRUE(g->fill([](const ui::FlexGrid::RowSink& add) {
        for (const char* t : {"b", "c", "a"}) add(QString::fromLatin1(t), QString(), QString());
    }));
    g->setColumnPicture(2, box, Qt::white);
    EXPECT_EQ(pictures(), "PPP");
    g->setRow(2);
    g->setCol(2);
    g->setCellForeColor(Qt::red);
    EXPECT_EQ(g->CellPicture().toImage(), boxImage) << "a colour set on the cell keeps its picture";
    g->setRow(1);
    EXPECT_EQ(g->CellForeColor(), QColor(Qt::white));

    g->AddItem(QStringLiteral("d\t\t"), 1);
    g->setRows(g->Rows() + 1);
    g->append([](const ui::FlexGrid::RowSink& add) { add(QStringLiteral("e"), QString(), QString()); });
    EXPECT_EQ(pictures(), "-PPP--");
    g->setColumnPicture(2, box, Qt::white);
    EXPECT_EQ(pictures(), "PPPPPP") << "set again, every row there is";

    g->setRows(4);
    g->setCol(0);
    g->AddItem(QStringLiteral("x\t\t"));
    g->Sort(ui::sortby::StringAscending);
    EXPECT_EQ(g->TextMatrix(1, 0), "b");
    EXPECT_EQ(pictures(), "PPP-") << "the added row, sorted last, still has none";

    // A fill's new rows have none; Esc puts the old rows back with theirs.
    struct Restore {
        ~Restore() { ui::FlexGrid::setShowWhileReadingAfter(20); }
    } restore;
    ui::FlexGrid::setShowWhileReadingAfter(0);
    const int many = 2 * g->pageRows() + 20;
    bool sawNone = false;
    const bool done = g->fill([&](const ui::FlexGrid::RowSink& add) {
        for (int r = 1; r <= many; ++r) {
            add(QString::number(r), QString(), QString());
            if (r == many / 2) {
                sawNone = g->Rows() > 1 && !pictured(1);
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(g, &esc);
            }
        }
    });
    EXPECT_FALSE(done);
    EXPECT_TRUE(sawNone);
    EXPECT_EQ(g->TextMatrix(1, 0), "b");
    EXPECT_EQ(pictures(), "PPP-");

    g->Clear();
    EXPECT_EQ(pictures(), "----");
}

TEST_F(GridTest, ColoursARangeOfARowWithoutMovingTheCurrentCell) {
    g->setCols(5);
    g->setRows(4);
    g->setRow(1);
    g->setCol(0);
    g->setCellsForeColor(2, 1, 3, ui::color(0x0000FFu));
    g->setCellsBackColor(3, 0, 4, ui::color(0xC0C0C0u));
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 0);
    EXPECT_EQ(g->currentIndex(), g->model()->index(0, 0));

    // What the view paints, cell by cell: the range and nothing beside it.
    for (int col = 0; col < 5; ++col) {
        const QVariant fore = g->model()->index(1, col).data(Qt::ForegroundRole);
        EXPECT_EQ(fore.isValid(), col >= 1 && col <= 3) << col;
        if (fore.isValid()) { EXPECT_EQ(fore.value<QBrush>().color(), ui::color(0x0000FFu)); }
        EXPECT_EQ(g->model()->index(2, col).data(Qt::BackgroundRole).value<QBrush>().color(), ui::color(0xC0C0C0u));
    }
    g->setRow(2);
    g->setCol(2);
    EXPECT_EQ(g->CellForeColor(), ui::color(0x0000FFu));
    EXPECT_THROW(g->setCellsForeColor(4, 0, 1, Qt::red), AppError);
    EXPECT_THROW(g->setCellsForeColor(1, 0, 5, Qt::red), AppError);
}

TEST_F(GridTest, FillsFromAQueryWithFieldNamesAsHeaders) {
    QTemporaryDir dir;
    const QString path = dir.filePath("liste.mdb");
    QDir(dir.path()).mkdir("schema");
    db::Connection& c = db::Connection::create(path, dir.filePath("schema"));
    c.execute("CREATE TABLE Hesaplar (MID2 TEXT, UNVAN TEXT, Bakiye REAL, Sil INTEGER)");
    c.execute("INSERT INTO Hesaplar VALUES ('120.01', 'Kuvel Nakliyat', 1234.5, 0), "
              "('120.02', NULL, -7, 0), ('120.03', 'Silinen', 0, 1)");
    {
        db::Recordset rs(c, "SELECT MID2, UNVAN, Bakiye FROM Hesaplar WHERE Sil=0 ORDER BY MID2");
        g->bind(rs);
    }
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->Cols(), 3);
    EXPECT_EQ(g->TextMatrix(0, 0), "MID2");
    EXPECT_EQ(g->TextMatrix(0, 2), "Bakiye");
    EXPECT_EQ(g->TextMatrix(1, 1), "Kuvel Nakliyat");
    EXPECT_EQ(g->TextMatrix(1, 2), "1234,5");
    EXPECT_EQ(g->TextMatrix(2, 1), "");
    EXPECT_EQ(g->TextMatrix(2, 2), "-7");

    db::Recordset none(c, "SELECT MID2, UNVAN FROM Hesaplar WHERE 1=0");
    g->bind(none);
    EXPECT_EQ(g->Rows(), 2) << "the header and one empty row";
    EXPECT_EQ(g->Cols(), 2);
    EXPECT_EQ(g->TextMatrix(0, 1), "UNVAN");
    EXPECT_EQ(g->TextMatrix(1, 0), "");
    db::Connection::close(path);
}

TEST_F(GridTest, DatesFromAQueryShowInTheDayMonthYearForm) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sefer.mdb");
    QDir(dir.path()).mkdir("schema");
    db::Connection& c = db::Connection::create(path, dir.filePath("schema"));
    c.execute("CREATE TABLE Sefer (No INTEGER, Tarih DATE, Cikis DATETIME, Aciklama TEXT)");
    c.execute("CREATE TABLE Arac (No INTEGER, Plaka TEXT)");
    c.execute("INSERT INTO Arac VALUES (1, '34 AB 100'), (2, '06 CD 200'), (3, '35 EF 300')");
    // Written by the program as dates: stored as ISO text, midnight as the date alone.
    c.execute("INSERT INTO Sefer VALUES (?, ?, ?, ?)",
              {1, QDate(2008, 3, 14), QDateTime(QDate(2008, 3, 14), QTime(0, 0)), "2008-03-14"});
    c.execute("INSERT INTO Sefer VALUES (?, ?, ?, ?)",
              {2, "2008-12-01", QDateTime(QDate(2008, 12, 1), QTime(9, 5, 30)), "Ankara"});
    c.execute("INSERT INTO Sefer VALUES (3, NULL, '2009-01-02 00:00:00', NULL)");
    {
        db::Recordset rs(c, "SELECT Sefer.No, Tarih, Cikis, Aciklama, Plaka FROM Sefer "
                            "INNER JOIN Arac ON Arac.No = Sefer.No ORDER BY Sefer.No");
        g->bind(rs);
    }
    ASSERT_EQ(g->Rows(), 4);
    const QStringList expected[] = {
        {"1", "14.03.2008", "14.03.2008", "2008-03-14", "34 AB 100"},
        {"2", "01.12.2008", "01.12.2008 09:05:30", "Ankara", "06 CD 200"},
        {"3", "", "02.01.2009", "", "35 EF 300"},
    };
    for (int r = 1; r <= 3; ++r) {
        QStringList shown;
        for (int col = 0; col < g->Cols(); ++col) shown << g->TextMatrix(r, col);
        EXPECT_EQ(shown, expected[r - 1]) << "row " << r << " (date text in a text column stays as written)";
    }
    db::Connection::close(path);
}

namespace {
// Counts the paints of the widget it watches.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};
}  // namespace

// A streamed fill of a grid on screen: a quick read shows its rows when it is
// done; one still reading after the moment shows what it has, the first page
// painted, and the rest when it ends. Either way the grid ends with every row,
// and a stream that fails leaves the rows the grid had.
TEST_F(GridTest, AStreamedFillShowsItsRowsWhenDoneOrWhileStillReading) {
    PaintCount painted;
    g->viewport()->installEventFilter(&painted);
    struct Restore {
        ~Restore() { ui::FlexGrid::setShowWhileReadingAfter(20); }
    } restore;
    g->setCols(2);
    const int total = 4 * g->pageRows() + 40;
    for (const int afterMs : {3600000, 0}) {
        SCOPED_TRACE(afterMs);
        ui::FlexGrid::setShowWhileReadingAfter(afterMs);
        g->setRows(1);
        keys::settle();
        painted.paints = 0;
        int shownWhileReading = -1;
        g->fill([&](const ui::FlexGrid::RowSink& add) {
            for (int r = 1; r <= total; ++r) {
                if (r == total) shownWhileReading = g->Rows() - 1;
                add(QString::number(r), QStringLiteral("satır %1").arg(r));
            }
        });
        if (afterMs == 0) {
            EXPECT_GE(shownWhileReading, g->pageRows());
            EXPECT_LT(shownWhileReading, total);
            EXPECT_GE(painted.paints, 1) << "the first page painted while reading";
        } else {
            EXPECT_EQ(shownWhileReading, 0) << "the old rows until the read is done";
            EXPECT_EQ(painted.paints, 0);
        }
        ASSERT_EQ(g->Rows(), total + 1);
        EXPECT_EQ(g->TextMatrix(total, 1), QStringLiteral("satır %1").arg(total));
        EXPECT_EQ(g->TopRow(), 1);
    }
    for (const int afterMs : {3600000, 0}) {
        SCOPED_TRACE(afterMs);
        ui::FlexGrid::setShowWhileReadingAfter(afterMs);
        EXPECT_THROW(g->fill([&](const ui::FlexGrid::RowSink& add) {
            for (int r = 1; r <= total; ++r) add(QStringLiteral("yeni"), QString());
            throw AppError(3021, QStringLiteral("okunamadı"));
        }),
                     AppError);
        ASSERT_EQ(g->Rows(), total + 1);
        EXPECT_EQ(g->TextMatrix(1, 0), "1");
        EXPECT_EQ(g->TextMatrix(total, 1), QStringLiteral("satır %1").arg(total));
    }
}

// A year's read keeps its rows in pieces: no piece of memory holds an entry
// per row, so none is moved whole into fresh memory as the rows grow (at
// 131,072 and 262,144 rows that move held a year's list for tens of
// milliseconds without an answer), whether the rows wait for the read's end or
// are shown while it reads. Every allocation counts, malloc and realloc too
// (Qt's lists and byte arrays take their memory so), beyond the one that Qt's
// own table view makes whatever its model: its row header's entry per row,
// measured here on a bare view of the same rows.
TEST_F(GridTest, AReadOfManyRowsKeepsThemInPieces) {
    struct Restore {
        ~Restore() { ui::FlexGrid::setShowWhileReadingAfter(20); }
    } restore;
    constexpr int kRows = 200000;
    const std::size_t perRow = kRows * sizeof(void*);
    struct Bare : QAbstractTableModel {
        int rows = 0;
        int rowCount(const QModelIndex& = {}) const override { return rows; }
        int columnCount(const QModelIndex& = {}) const override { return 2; }
        QVariant data(const QModelIndex&, int) const override { return {}; }
        void grow(int n) {
            beginInsertRows({}, 0, n - 1);
            rows = n;
            endInsertRows();
        }
    } bare;
    std::size_t qtsOwn = 0;
    {
        QTableView view;
        view.setModel(&bare);
        const allocationprobe::Watch watch;
        bare.grow(kRows);
        qtsOwn = watch.largest();
    }
    g->setCols(2);
    for (const int afterMs : {3600000, 0}) {
        SCOPED_TRACE(afterMs);
        ui::FlexGrid::setShowWhileReadingAfter(afterMs);
        g->setRows(1);
        keys::settle();
        std::size_t largest = 0;
        {
            const allocationprobe::Watch watch;
            ASSERT_TRUE(g->fill([&](const ui::FlexGrid::RowSink& add) {
                for (int r = 1; r <= kRows; ++r) add(QString::number(r), QStringLiteral("satır"));
            }));
            largest = watch.largest();
        }
        ASSERT_EQ(g->Rows(), kRows + 1);
        EXPECT_EQ(g->TextMatrix(kRows, 0), QString::number(kRows));
        EXPECT_TRUE(largest < perRow || largest <= qtsOwn)
            << "one allocation of " << largest << " bytes; Qt's table view's own largest is " << qtsOwn;
    }
}

// A long read lets the events through between its blocks of rows, with the
// hourglass and the busy bar; Esc ends it (the grid shows the rows it had), a
// newer fill ends it (the newer rows stay), and so does closing the window.
TEST_F(GridTest, ALongReadHandlesTheEventsAndEndsOnEscANewerFillOrClosing) {
    struct Restore {
        ~Restore() { ui::FlexGrid::setShowWhileReadingAfter(20); }
    } restore;
    ui::FlexGrid::setShowWhileReadingAfter(0);
    g->setCols(2);
    const int total = 4 * g->pageRows() + 200;
    const auto post = [](std::function<void()> f) {
        QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
    };
    const auto oldRows = [&] {
        ui::FlexGrid::setShowWhileReadingAfter(3600000);
        g->fill([](const ui::FlexGrid::RowSink& add) { add(QStringLiteral("eski"), QString()); });
        ui::FlexGrid::setShowWhileReadingAfter(0);
    };

    // Events handled during the read, the hourglass and the bar shown then, gone after.
    {
        oldRows();
        bool handled = false, hourglass = false, bar = false;
        int readWhenHandled = -1, read = 0;
        const bool done = g->fill([&](const ui::FlexGrid::RowSink& add) {
            for (int r = 1; r <= total; ++r, ++read) {
                if (r == 20)
                    post([&] {
                        handled = true;
                        readWhenHandled = read;
                        hourglass = QApplication::overrideCursor() != nullptr;
                        bar = g->findChild<QProgressBar*>(QStringLiteral("ReadingBar")) != nullptr;
                        EXPECT_TRUE(g->reading());
                    });
                add(QString::number(r), QString());
            }
        });
        EXPECT_TRUE(done);
        EXPECT_TRUE(handled);
        EXPECT_LT(readWhenHandled, total);
        EXPECT_TRUE(hourglass);
        EXPECT_TRUE(bar);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(g->findChild<QProgressBar*>(QStringLiteral("ReadingBar")), nullptr);
        EXPECT_FALSE(g->reading());
        EXPECT_EQ(g->Rows(), total + 1);
    }

    // Esc: the read stops, the grid shows the rows it had; the key reaches nothing else.
    {
        oldRows();
        int read = 0;
        QString typed;
        w->TxtAra->onKeyPress = [&](int& k) { typed += QChar(k); };
        w->TxtAra->setFocus();
        const bool done = g->fill([&](const ui::FlexGrid::RowSink& add) {
            for (int r = 1; r <= total; ++r, ++read) {
                if (r == g->pageRows() + 40) ui::postKey(w->TxtAra, Qt::Key_Escape);
                add(QString::number(r), QString());
            }
        });
        w->TxtAra->onKeyPress = nullptr;
        EXPECT_FALSE(done);
        EXPECT_LT(read, total);
        EXPECT_EQ(g->Rows(), 2);
        EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("eski"));
        EXPECT_EQ(typed, QString());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // A read that works before its first row (a grouping) breathes as rows
    // would: the events come through with the hourglass, and Esc ends it there.
    {
        oldRows();
        bool hourglass = false;
        int polls = 0;
        const bool whole = g->fill([&](const ui::FlexGrid::RowSink& add) {
            for (int i = 1; i <= total; ++i, ++polls) {
                if (i == 20) post([&] { hourglass = QApplication::overrideCursor() != nullptr; });
                add.breathe();
            }
            add(QStringLiteral("toplam"), QString());
        });
        EXPECT_TRUE(whole);
        EXPECT_TRUE(hourglass);
        EXPECT_EQ(g->Rows(), 2);
        EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("toplam"));

        oldRows();
        polls = 0;
        const bool done = g->fill([&](const ui::FlexGrid::RowSink& add) {
            for (int i = 1; i <= total; ++i, ++polls) {
                if (i == 40) ui::postKey(w->TxtAra, Qt::Key_Escape);
                add.breathe();
            }
            add(QStringLiteral("toplam"), QString());
        });
        EXPECT_FALSE(done);
        EXPECT_LT(polls, total);
        EXPECT_EQ(g->Rows(), 2);
        EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("eski"));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // A newer fill started during the read: the older stops, the newer's rows stay.
    {
        oldRows();
        int read = 0;
        bool newer = false;
        const bool done = g->fill([&](const ui::FlexGrid::RowSink& add) {
            for (int r = 1; r <= total; ++r, ++read) {
                if (r == g->pageRows() + 40)
                    post([&] {
                        newer = g->fill([](const ui::FlexGrid::RowSink& again) {
                            again(QStringLiteral("yeni"), QStringLiteral("1"));
                            again(QStringLiteral("yeni"), QStringLiteral("2"));
                        });
                    });
                add(QString::number(r), QString());
            }
        });
        EXPECT_TRUE(newer);
        EXPECT_FALSE(done);
        EXPECT_LT(read, total);
        ASSERT_EQ(g->Rows(), 3);
        EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("2"));
        EXPECT_FALSE(g->reading());
    }

    // The window closed during the read: the read stops there.
    {
        oldRows();
        int read = 0;
        const bool done = g->fill([&](const ui::FlexGrid::RowSink& add) {
            for (int r = 1; r <= total; ++r, ++read) {
                if (r == 20) post([&] { w->hide(); });
                add(QString::number(r), QString());
            }
        });
        EXPECT_FALSE(done);
        EXPECT_LT(read, total);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// The rows a long read adds below the view change nothing on screen but the
// scroll bar: the page in view is not repainted for them, whether the view
// hears of them now and then or at every breath. A clerk who scrolls to the
// last row shown during the read is shown the rows read since, and scrolls
// on; at the end the grid holds every row.
TEST_F(GridTest, ALongReadRepaintsItsPageOnlyWhenTheViewMeetsNewRows) {
    struct Restore {
        ~Restore() {
            ui::FlexGrid::setShowWhileReadingAfter(20);
            ui::FlexGrid::setTellRowsEvery(500);
        }
    } restore;
    PaintCount painted;
    g->viewport()->installEventFilter(&painted);
    g->setCols(2);
    const int total = 4 * g->pageRows() + 2000;
    const auto post = [](std::function<void()> f) {
        QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
    };

    // The events go through at every row here; the first page is painted,
    // the rows after it repaint nothing.
    ui::FlexGrid::setShowWhileReadingAfter(0);
    for (const int tellEveryMs : {500, 0}) {
        SCOPED_TRACE(tellEveryMs);
        ui::FlexGrid::setTellRowsEvery(tellEveryMs);
        g->setRows(1);
        keys::settle();
        painted.paints = 0;
        int handled = 0, scrollRows = 0;
        ASSERT_TRUE(g->fill([&](const ui::FlexGrid::RowSink& add) {
            for (int r = 1; r <= total; ++r) {
                if (r % 100 == 0) post([&] { ++handled; });
                if (r == total) scrollRows = g->verticalScrollBar()->maximum() + g->pageRows();
                add(QString::number(r), QStringLiteral("satır %1").arg(r));
            }
        }));
        EXPECT_EQ(handled, total / 100) << "the events went through during the read";
        EXPECT_GE(painted.paints, 1) << "the first page painted while reading";
        EXPECT_LE(painted.paints, 10) << "not a repaint for every block of rows";
        if (tellEveryMs == 0) { EXPECT_GE(scrollRows, total - 2) << "the scroll bar knew the rows read"; }
        ASSERT_EQ(g->Rows(), total + 1);
        EXPECT_EQ(g->TextMatrix(total, 1), QStringLiteral("satır %1").arg(total));
    }
    ui::FlexGrid::setTellRowsEvery(500);

    // Ctrl+End twice during the read: each time to the last row read by then.
    g->setRows(1);
    keys::settle();
    g->setFocus();
    int firstEnd = -1, secondEnd = -1, readAtSecond = -1;
    QString shownAtSecond;
    ASSERT_TRUE(g->fill([&](const ui::FlexGrid::RowSink& add) {
        for (int r = 1; r <= total; ++r) {
            if (r == g->pageRows() + 20) ui::postKey(g, Qt::Key_Down);   // a current cell first
            if (r == g->pageRows() + 40) {
                ui::postKey(g, Qt::Key_End, Qt::ControlModifier);
                post([&] { firstEnd = g->Row(); });
            }
            if (r == g->pageRows() + 400) {
                ui::postKey(g, Qt::Key_End, Qt::ControlModifier);
                post([&] {
                    secondEnd = g->Row();
                    readAtSecond = r;
                    shownAtSecond = g->TextMatrix(g->Row(), 1);
                });
            }
            add(QString::number(r), QStringLiteral("satır %1").arg(r));
        }
    }));
    EXPECT_GE(firstEnd, g->pageRows()) << "the rows shown by then";
    EXPECT_GT(secondEnd, firstEnd) << "the rows read since the first scroll were shown";
    EXPECT_LE(secondEnd, readAtSecond);
    EXPECT_EQ(shownAtSecond, QStringLiteral("satır %1").arg(secondEnd));
    EXPECT_GT(g->TopRow(), 1);
    ASSERT_EQ(g->Rows(), total + 1);
    EXPECT_EQ(g->TextMatrix(total, 1), QStringLiteral("satır %1").arg(total));
    g->viewport()->removeEventFilter(&painted);
}

// A gate for a sorting read: the SQL function gate(x) gives x back; its first
// call of a read waits until the test opens the gate (at most ten seconds, so
// that a read stepped on the GUI thread, where nothing can open it, fails the
// test instead of hanging it). It notes the thread it ran on and its calls.
struct SortGate {
    std::mutex m;
    std::condition_variable cv;
    bool opened = false;
    bool timedOut = false;
    std::atomic<int> calls = 0;
    std::atomic<bool> onGuiThread = false;
    QThread* gui = QThread::currentThread();

    void open() {
        std::lock_guard lock(m);
        opened = true;
        cv.notify_all();
    }
    void close() {
        std::lock_guard lock(m);
        opened = false;
        timedOut = false;
        calls = 0;
        onGuiThread = false;
    }
    static void call(sqlite3_context* ctx, int, sqlite3_value** argv) {
        auto* self = static_cast<SortGate*>(sqlite3_user_data(ctx));
        if (self->calls++ == 0) {
            if (QThread::currentThread() == self->gui) self->onGuiThread = true;
            std::unique_lock lock(self->m);
            if (!self->cv.wait_for(lock, std::chrono::seconds(10), [&] { return self->opened; }))
                self->timedOut = true;
        }
        sqlite3_result_value(ctx, argv[0]);
    }
};

// A read that sorts before its first row takes that step off the GUI thread:
// the events come through meanwhile, Esc and a newer fill end it at once, and
// another use of the file meanwhile waits for the step and finds it whole.
TEST_F(GridTest, ASortingReadWorksOffTheThreadWhileTheWindowAnswers) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("schema"));
    db::Connection& c = db::Connection::create(dir.filePath(QStringLiteral("sort.db")), dir.filePath(QStringLiteral("schema")));
    constexpr int kRows = 50000;
    c.execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                             "INSERT INTO t SELECT i FROM n"),
              {kRows});
    SortGate gate;
    sqlite3* h = *static_cast<sqlite3* const*>(c.sql().driver()->handle().data());
    ASSERT_EQ(sqlite3_create_function(h, "gate", 1, SQLITE_UTF8, &gate, &SortGate::call, nullptr, nullptr), SQLITE_OK);
    const QString sorted = QStringLiteral("SELECT x FROM t ORDER BY gate(-x)");

    struct Restore {
        ~Restore() { ui::FlexGrid::setShowWhileReadingAfter(20); }
    } restore;
    // Breathing every few rows would make the fills of this many rows slow.
    constexpr int kBreathMs = 50;
    ui::FlexGrid::setShowWhileReadingAfter(kBreathMs);
    g->setCols(1);
    const auto post = [](std::function<void()> f) {
        QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
    };
    const auto oldRows = [&] {
        ui::FlexGrid::setShowWhileReadingAfter(3600000);
        g->fill([](const ui::FlexGrid::RowSink& add) { add({QStringLiteral("eski")}); });
        ui::FlexGrid::setShowWhileReadingAfter(kBreathMs);
    };
    const auto readSorted = [&](const ui::FlexGrid::RowSink& add) {
        c.each(sorted, {}, [&](const db::Row& r) { add({r.text(0)}); });
    };
    const auto fileAnswers = [&] {
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), kRows);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT max(x) FROM t")).toInt(), kRows);
    };

    // The event opening the gate is handled while the sort waits for it, with
    // the hourglass; the rows then come in the sorted order.
    {
        oldRows();
        gate.close();
        bool hourglass = false;
        post([&] {
            hourglass = QApplication::overrideCursor() != nullptr;
            gate.open();
        });
        EXPECT_TRUE(g->fill(readSorted));
        EXPECT_FALSE(gate.timedOut);
        EXPECT_FALSE(gate.onGuiThread);
        EXPECT_TRUE(hourglass);
        ASSERT_EQ(g->Rows(), kRows + 1);
        EXPECT_EQ(g->TextMatrix(1, 0), QString::number(kRows));
        EXPECT_EQ(g->TextMatrix(kRows, 0), QStringLiteral("1"));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        fileAnswers();
    }

    // Another use of the file from an event meanwhile waits for the sort: it
    // finds the file answering and the sort done; the read goes on whole.
    {
        oldRows();
        gate.close();
        int counted = -1, gateCallsThen = -1;
        post([&] {
            gate.open();
            counted = c.scalar(QStringLiteral("SELECT count(*) FROM t WHERE x > 0")).toInt();
            gateCallsThen = gate.calls;
        });
        EXPECT_TRUE(g->fill(readSorted));
        EXPECT_EQ(counted, kRows);
        EXPECT_EQ(gateCallsThen, kRows);
        EXPECT_EQ(g->Rows(), kRows + 1);
    }

    // Esc during the sort: the read ends, the grid keeps its rows, the file
    // answers (no interrupt is left over for the next statement) and the same
    // read runs again whole.
    {
        oldRows();
        gate.close();
        ui::postKey(w->TxtAra, Qt::Key_Escape);
        post([&] { gate.open(); });
        EXPECT_FALSE(g->fill(readSorted));
        EXPECT_FALSE(gate.timedOut);
        ASSERT_EQ(g->Rows(), 2);
        EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("eski"));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        fileAnswers();
        gate.open();
        EXPECT_TRUE(g->fill(readSorted));
        EXPECT_EQ(g->Rows(), kRows + 1);
    }

    // A newer fill started during the sort does not wait for it: the older
    // read is interrupted and the newer's rows stay.
    {
        oldRows();
        gate.close();
        bool newer = false;
        post([&] {
            gate.open();
            newer = g->fill([&](const ui::FlexGrid::RowSink& add) {
                c.each(QStringLiteral("SELECT x FROM t WHERE x <= 2 ORDER BY x"), {},
                       [&](const db::Row& r) { add({QStringLiteral("yeni ") + r.text(0)}); });
            });
        });
        EXPECT_FALSE(g->fill(readSorted));
        EXPECT_TRUE(newer);
        ASSERT_EQ(g->Rows(), 3);
        EXPECT_EQ(g->TextMatrix(2, 0), QStringLiteral("yeni 2"));
        EXPECT_FALSE(g->reading());
        fileAnswers();
    }
}

TEST_F(GridTest, ClearAddRemoveAndSort) {
    g->setCols(2);
    g->setRows(1);
    g->setTextMatrix(0, 0, "Sefer");
    for (const char* line : {"3\tc", "10\ta", "2,5\tb"}) g->AddItem(line);
    EXPECT_EQ(g->Rows(), 4);
    g->setCol(0);
    g->Sort(ui::sortby::NumericAscending);
    EXPECT_EQ(g->TextMatrix(1, 0), "2,5");
    EXPECT_EQ(g->TextMatrix(2, 0), "3");
    EXPECT_EQ(g->TextMatrix(3, 0), "10");
    EXPECT_EQ(g->TextMatrix(3, 1), "a") << "rows move whole";
    g->setCol(1);
    g->Sort(ui::sortby::StringDescendingNoCase);
    EXPECT_EQ(g->TextMatrix(1, 1), "c");
    EXPECT_EQ(g->TextMatrix(0, 0), "Sefer") << "the header stays";

    g->RemoveItem(2);
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(2, 1), "a");
    EXPECT_THROW(g->RemoveItem(0), AppError);

    g->Clear();
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(0, 0), "");
    EXPECT_EQ(g->TextMatrix(1, 1), "");
}

// Whatever text a cell is given comes back as it was, however the row around
// it is filled, edited, cut or widened: Turkish letters, characters beyond the
// basic plane, a surrogate standing alone, a text longer than a short count
// holds, empty cells between and after full ones, a tab.
TEST_F(GridTest, EveryTextComesBackAsItWasGiven) {
    const QString lone = QString(QChar(0xD83D)) + "x" + QChar(0xDE00);
    const QString emoji = QString::fromUtf8("yük \xF0\x9F\x9A\x9A");
    const QString longText = QString("İSTANBUL ŞİŞLİ ").repeated(40);
    const QStringList texts{"İĞÜŞÖÇığüşöç", "", emoji, lone, longText, "a\tb", "", "1.250,00", "", ""};
    const int cols = int(texts.size());
    g->setCols(cols);
    const auto row = [&](int r) {
        QStringList out;
        for (int c = 0; c < cols; ++c) out << g->TextMatrix(r, c);
        return out;
    };
    ASSERT_TRUE(g->fill([&](const ui::FlexGrid::RowSink& add) {
        add(texts);
        add(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6], texts[7], texts[8], texts[9]);
        add(QStringList{"yalnız"});
    }));
    EXPECT_EQ(row(1), texts);
    EXPECT_EQ(row(2), texts);
    EXPECT_EQ(row(3), QStringList({"yalnız", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(g->model()->index(0, 4).data().toString(), longText);
    EXPECT_EQ(g->model()->index(0, 3).data().toString(), lone);

    // One cell changed in the middle, one after the last packed one, one emptied.
    g->setTextMatrix(1, 1, "orta");
    g->setTextMatrix(3, 8, "sonda");
    g->setTextMatrix(2, 4, "");
    QStringList changed = texts;
    changed[1] = "orta";
    EXPECT_EQ(row(1), changed);
    EXPECT_EQ(row(3), QStringList({"yalnız", "", "", "", "", "", "", "", "sonda", ""}));
    changed = texts;
    changed[4] = "";
    EXPECT_EQ(row(2), changed);

    // Fewer columns drop the cells past them; more give empty cells.
    g->setCols(4);
    g->setCols(cols);
    EXPECT_EQ(row(1), QStringList({texts[0], "orta", emoji, lone, "", "", "", "", "", ""}));
    EXPECT_EQ(row(3), QStringList({"yalnız", "", "", "", "", "", "", "", "", ""}));

    // The header row becomes a data row and back.
    g->setTextMatrix(0, 2, emoji);
    g->setFixedRows(0);
    EXPECT_EQ(g->TextMatrix(0, 2), emoji);
    g->setFixedRows(1);
    EXPECT_EQ(g->TextMatrix(0, 2), emoji);
    EXPECT_EQ(g->TextMatrix(1, 3), lone);
}

// Rows taken out or put in around the current row leave Row where it was (the
// row below moves up into it); a click on that row, or a key, starts from there.
TEST_F(GridTest, RowStaysInStepAfterRowsAreRemovedOrAdded) {
    fill(g, 7);   // data rows 1..6 hold "1".."6"
    QStringList clicked;
    g->onClick = [&] { clicked << g->TextMatrix(g->Row(), 0); };
    g->setRow(3);
    g->RemoveItem(3);
    EXPECT_EQ(g->Row(), 3);
    keys::clickCell(g, 2, 0);   // grid row 3, now "4"
    keys::settle();
    EXPECT_EQ(clicked, QStringList{"4"});

    g->setRow(5);
    g->RemoveItem(5);   // the last row ("6"): Row goes to the new last one
    EXPECT_EQ(g->Row(), 4);
    g->AddItem(QStringLiteral("yeni"), 1);   // yeni, 1, 2, 4, 5
    EXPECT_EQ(g->Row(), 4);
    keys::clickCell(g, 3, 0);
    keys::settle();
    EXPECT_EQ(clicked.last(), "4") << "grid row 4 after a row went in above it";

    g->setRow(2);
    g->RemoveItem(1);
    keys::focus(g);
    keys::press(Qt::Key_Down);
    EXPECT_EQ(g->Row(), 3);
}

TEST_F(GridTest, ClicksKeysAndFocusReachTheWindowsHandlers) {
    fill(g, 6);
    QStringList events;
    g->onClick = [&] { events << QStringLiteral("click %1,%2").arg(g->Row()).arg(g->Col()); };
    g->onDblClick = [&] { events << QStringLiteral("dbl %1").arg(g->Row()); };
    g->onMouseUp = [&](int button, int, int, int) { events << QStringLiteral("up %1").arg(button); };
    g->onGotFocus = [&] { events << "got"; };
    g->onKeyPress = [&](int& k) {
        events << QStringLiteral("key %1").arg(k);
        if (k == 8) w->TxtAra->setText(w->TxtAra->text().chopped(1));
        else if (k > 31) w->TxtAra->setText(w->TxtAra->text() + QChar(k));
    };
    keys::focus(w->TxtAra);
    keys::clickCell(g, 2, 1);  // view row 2 = grid row 3
    EXPECT_EQ(events, QStringList({"got", "up 1", "click 3,1"}));
    EXPECT_EQ(g->MouseRow(), 3);

    events.clear();
    keys::clickCell(g, 1, 0, Qt::RightButton);
    EXPECT_EQ(events, QStringList({"up 2"}));

    events.clear();
    keys::doubleClickCell(g, 0, 2);
    EXPECT_TRUE(events.contains("dbl 1")) << events.join("; ").toStdString();

    events.clear();
    keys::type("kş");
    keys::press(Qt::Key_Backspace);
    keys::press(Qt::Key_Return);
    EXPECT_EQ(events, QStringList({"key 107", "key 351", "key 8", "key 13"}));
    EXPECT_EQ(w->TxtAra->text(), "k");
    EXPECT_EQ(g->Row(), 1) << "typed letters do not move the current row";

    events.clear();
    keys::clickHeader(g, 1);
    EXPECT_EQ(g->MouseRow(), 0);
    EXPECT_TRUE(events.contains("click 1,2")) << events.join("; ").toStdString();
}

// ---- wheel paging --------------------------------------------------------------------------------

TEST(WheelPaging, NewTopRowPerNotch) {
    struct Case {
        int top;
        double step;
        int rows;
        bool away;
        int expected;
    } cases[] = {
        {1, 14.0625, 100, false, 15},  // towards the user: down a page
        {15, 14.0625, 100, false, 29},
        {10, 14.0625, 100, true, 1},   // -4.0625 raised to the first row
        {1, 14.0625, 100, true, 1},
        {10, 14.0625, 20, false, 19},  // never past the last row
        {1, 1.5, 100, false, 2},       // 2.5: a half goes to the even row
        {2, 1.5, 100, false, 4},       // 3.5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << (c.away ? " up" : " down"));
        EXPECT_EQ(ui::wheelTopRow(c.top, c.step, c.rows, 1, c.away), c.expected);
    }
}

void turnWheel(QWidget* over, int angle) { keys::wheel(over, angle, QPoint(10, 10)); }

TEST_F(GridTest, TheWheelPagesTheGridThatLastHadTheFocusByItsStep) {
    fill(g, 100);
    ui::HookMouseWheel(w);
    keys::focus(g);
    EXPECT_EQ(ui::WheelGrid.data(), g);
    EXPECT_DOUBLE_EQ(ui::WheelStep, 14.0625);
    EXPECT_EQ(g->TopRow(), 1);

    turnWheel(g->viewport(), -120);
    EXPECT_EQ(g->TopRow(), 15);
    turnWheel(g->viewport(), -120);
    EXPECT_EQ(g->TopRow(), 29);
    // A fine wheel: four eighths of a notch... and then the rest of it.
    turnWheel(g->viewport(), 60);
    EXPECT_EQ(g->TopRow(), 29);
    turnWheel(g->viewport(), 60);
    EXPECT_EQ(g->TopRow(), 15);
    g->setTopRow(10);
    turnWheel(w, 120);  // over the window's bare surface
    EXPECT_EQ(g->TopRow(), 1);
    turnWheel(g->viewport(), 120);
    EXPECT_EQ(g->TopRow(), 1);
}

TEST_F(GridTest, PagingNeverPassesTheLastRow) {
    fill(g, 20);
    ui::HookMouseWheel(w);
    keys::focus(g);
    for (int i = 0; i < 5; ++i) turnWheel(g->viewport(), -120);
    EXPECT_LE(g->TopRow(), 19);
    EXPECT_EQ(g->TopRow(), g->verticalScrollBar()->maximum() + 1) << "stops with the last row in view";
    EXPECT_TRUE(g->viewport()->rect().contains(g->visualRect(g->model()->index(18, 0)).center()));
}

TEST_F(GridTest, OnlyTheHookedWindowTurnsTheWheelAndTheGridDoesNotScrollByItself) {
    fill(g, 100);
    OtherList* other = ui::forms().show<OtherList>();
    fill(other->GRID1, 100);
    keys::focus(g);  // the last grid with the focus is w's

    // Not hooked yet: nothing moves, not even by the grid's own scrolling.
    turnWheel(g->viewport(), -120);
    EXPECT_EQ(g->TopRow(), 1);

    // The other window hooked: its wheel pages w's grid.
    ui::HookMouseWheel(other);
    ui::HookMouseWheel(other);  // hooked at load and at activation: still once
    keys::focus(other->Text1);
    turnWheel(other, -120);
    EXPECT_EQ(g->TopRow(), 15);
    EXPECT_EQ(other->GRID1->TopRow(), 1);
    // w itself was given back when the other window was hooked.
    turnWheel(g->viewport(), -120);
    EXPECT_EQ(g->TopRow(), 15);

    ui::UnhookMouseWheel(w);  // not the hooked one: nothing
    EXPECT_EQ(ui::HookedWindow(), other);
    ui::UnhookMouseWheel(other);
    turnWheel(other, -120);
    EXPECT_EQ(g->TopRow(), 15);

    // The grid's window unloaded: the wheel moves nothing.
    ui::HookMouseWheel(other);
    w->unload();
    turnWheel(other, -120);
    EXPECT_EQ(other->GRID1->TopRow(), 1);
}

TEST_F(GridTest, TheWheelPagesWhereverItTurnsInsideTheHookedWindow) {
    fill(g, 100);
    ui::ComboBox* CmbArac;
    ui::DatePicker* DtpTarih;
    ui::TabControl* SSTab1;
    ui::place(w, {
        {CmbArac, "CmbArac", "", 6300, 120, 2000, 315},
        {DtpTarih, "DtpTarih", "", 6300, 600, 1500, 315},
        {SSTab1, "SSTab1", "Genel|Detay", 6300, 1200, 2500, 1500},
    });
    CmbArac->addItem("34 AB 100");
    CmbArac->addItem("06 CD 200");
    CmbArac->setListIndex(0);
    DtpTarih->setValue(QDate(2008, 3, 14));
    int events = 0;
    CmbArac->onClick = CmbArac->onChange = DtpTarih->onChange = SSTab1->onClick = [&] { ++events; };
    ui::HookMouseWheel(w);
    keys::focus(g);
    keys::focus(w->TxtAra);
    keys::settle();
    QScrollBar* bar = g->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());

    struct Over {
        const char* what;
        QWidget* widget;
    } overs[] = {
        {"the grid's scroll bar", bar},
        {"a combo", CmbArac},
        {"a date picker", DtpTarih},
        {"a tab bar", SSTab1->findChild<QTabBar*>()},
        {"a text box", w->TxtAra},
    };
    int top = 1;
    for (const auto& o : overs) {
        SCOPED_TRACE(o.what);
        ASSERT_NE(o.widget, nullptr);
        turnWheel(o.widget, -120);
        top += 14;
        EXPECT_EQ(g->TopRow(), top) << "one page, not more";
        EXPECT_EQ(keys::focused(), w->TxtAra);
    }
    EXPECT_EQ(CmbArac->text(), "34 AB 100");
    EXPECT_EQ(DtpTarih->value(), QDate(2008, 3, 14));
    EXPECT_EQ(SSTab1->tab(), 0);
    EXPECT_EQ(events, 0);

    // Released, the window's grid still does not scroll by itself.
    ui::UnhookMouseWheel(w);
    turnWheel(bar, -120);
    EXPECT_EQ(g->TopRow(), top);
}

TEST_F(GridTest, ListsThatMeasureTheirStepByRowOne) {
    fill(g, 50);
    g->setRowHeight(1, 300);
    g->setWheelStepRow(1);
    keys::focus(g);
    EXPECT_DOUBLE_EQ(ui::WheelStep, 3375.0 / 300.0);
}

}  // namespace
