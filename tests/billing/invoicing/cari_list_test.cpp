// The invoicing window's opening, its list of an account's uninvoiced lines
// (also read without the window), the marks and the double click.
#include <QChildEvent>
#include <QCoreApplication>

#include "billing/invoicing/store_lines.h"
#include "core/basis.h"
#include "core/formats.h"
#include "core/views.h"
#include "invoicingfixture.h"
#include "support/platform/typist.h"
#include "masterdata/accounts/store.h"

using namespace invoicingfixture;
namespace store = billing::invoicing::store;
namespace col = store::col;

namespace {

QStringList items(const ui::ComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->listCount(); ++i) out << box->list(i);
    return out;
}

// Presses Esc (posted, as the keyboard would) once a read of the grid shows
// its busy bar: the read is then under way.
class EscWhileReading : public QObject {
public:
    explicit EscWhileReading(QWidget* grid) : grid_(grid) { grid->installEventFilter(this); }
    ~EscWhileReading() override { grid_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::ChildPolished && !pressed) {
            const auto* child = static_cast<QChildEvent*>(e)->child();
            if (child && child->objectName() == QLatin1String("ReadingBar")) {
                pressed = true;
                ui::postKey(grid_, Qt::Key_Escape);
            }
        }
        return false;
    }
    bool pressed = false;

private:
    QWidget* grid_;
};

void clickGridCell(CARI* w, int row, int col) {
    keys::clickCell(w->GRID1, row - w->GRID1->FixedRows(), col);
    keys::settle();
}

}  // namespace

TEST(CariMonth, TheRangeRunsFromTheFirstToTheLastDayOfTheMonth) {
    const struct {
        QDate day, first, last;
    } cases[] = {
        {QDate(2009, 7, 15), QDate(2009, 7, 1), QDate(2009, 7, 31)},
        {QDate(2008, 2, 10), QDate(2008, 2, 1), QDate(2008, 2, 29)},
        {QDate(2009, 12, 31), QDate(2009, 12, 1), QDate(2009, 12, 31)},
    };
    for (const auto& k : cases) {
        const auto [first, last] = CARI::monthOf(k.day);
        EXPECT_EQ(first, k.first) << k.day.toString().toStdString();
        EXPECT_EQ(last, k.last) << k.day.toString().toStdString();
    }
}

TEST_F(InvoicingTest, OpeningTakesTheWorkMonthTheLiveTitlesAndTheDefaults) {
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    const QDate today = ui::WorkDate();
    ASSERT_EQ(today.year(), 2009);
    EXPECT_EQ(w->DtBas->value(), QDate(2009, today.month(), 1));
    EXPECT_EQ(w->DtBit->value(), CARI::monthOf(today).second);
    EXPECT_EQ(w->DtFtr->value(), today);
    EXPECT_EQ(w->DtVade->value(), today);
    EXPECT_EQ(w->CmbPr->text(), "YTL");
    EXPECT_EQ(w->CmbKdv->text(), "18");
    EXPECT_TRUE(w->OpKdvH->value());
    // Sorted, without the deleted card and the retail-sales account.
    EXPECT_EQ(items(w->CmbHsp),
              QStringList({"ABC LTD", "ABD TIC", "O'NEIL LTD", "ORTAK LTD", "ORTAK LTD"}));
    // The dashboard's rates, and the grid laid out without lines.
    EXPECT_EQ(w->TxtDvzKur->text(), "34,5000");
    EXPECT_EQ(w->TxtDvz2Kur->text(), "40,1234");
    EXPECT_EQ(w->GRID1->Cols(), 18);
    EXPECT_EQ(w->GRID1->TextMatrix(0, 0), "Sefer No.");
    EXPECT_EQ(w->GRID1->ColWidth(col::KayitNo), 0);
    EXPECT_EQ(core::ViewPrefix(), "FTRAC");
    EXPECT_TRUE(errors.isEmpty());
}

// The store without a window: only the debtor's uninvoiced lines of the range
// with a live revenue posting, a vehicle and a goods row; both ends included.
TEST_F(InvoicingTest, TheStoreListsOnlyTheDebtorsUninvoicedCompleteLinesOfTheRange) {
    const qint64 listed = store(line("0001", kDay, 1000));
    auto last = line("0001", QDate(2009, 7, 31), 250);
    last.Mal_Kodu = QStringLiteral("20002");
    const qint64 onLastDay = store(last);
    store(line("0001", QDate(2009, 8, 1), 1));   // after the range
    store(line("0002", kDay, 2));                // another debtor
    const qint64 invoiced = store(line("0001", kDay, 3));
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 1, Ftr_No = '5' WHERE Kayit_No = ?"), {invoiced});
    store(line("0001", kDay, 4), false);         // revenue posting deleted
    auto noVehicle = line("0001", kDay, 5);
    noVehicle.Arac_No = 0;
    store(noVehicle);
    auto noGoods = line("0001", kDay, 6);
    noGoods.Mal_Kodu = QStringLiteral("99999");
    store(noGoods);

    QList<QStringList> rows;
    store::eachUninvoicedLine(db(), {QStringLiteral("0001"), QDate(2009, 7, 1), QDate(2009, 7, 31)},
                              [&](QStringList& cells) { rows << cells; });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"1", "15.Temmuz.2009", "TIR-1", "34 AB 100", "ABC LTD", "ABD TIC",
                                    "TÜRKİYE İSTANBUL", "ALMANYA KÖLN", "TEKSTİL", "10", "KG", "100,00",
                                    "1.000,00", "500,00", "250,00", QString::number(listed), "YTL", "0"}));
    EXPECT_EQ(rows[1][col::Tarih], "31.Temmuz.2009");
    EXPECT_EQ(rows[1][col::KayitNo], QString::number(onLastDay));
    EXPECT_EQ(store::debtorTitleOfLine(db(), listed), std::optional<QString>("ABC LTD"));
    EXPECT_FALSE(store::debtorTitleOfLine(db(), 999));
}

// The lines come by goods code, then loading place, a place's lines in the
// order they were entered; and every line is sorted before the first comes.
// Walking the goods code's index instead, SQLite sorted each code's lines by
// place between two rows, on the window's thread, where the read's events
// wait: 10,000 lines of one code held the window a quarter of a second.
TEST_F(InvoicingTest, TheLinesComeSortedWholeBeforeTheFirst) {
    struct Entry {
        const char* goods;
        const char* place;
    };
    const Entry entered[] = {{"20002", "49"}, {"20001", "0052"}, {"20002", "0052"},
                             {"20001", "49"}, {"20001", "0052"}, {"20002", "49"}};
    QList<qint64> keys;
    for (const Entry& e : entered) {
        auto l = line("0001", kDay, 100);
        l.Mal_Kodu = QString::fromLatin1(e.goods);
        l.Yuk_Yeri = QString::fromLatin1(e.place);
        keys << store(l);
    }
    // The planner's figures of a company with many lines on few goods codes.
    db().execute(QStringLiteral("ANALYZE"));

    QStringList listed;
    store::eachUninvoicedLine(db(), {QStringLiteral("0001"), QDate(2009, 7, 1), QDate(2009, 7, 31)},
                              [&](QStringList& cells) { listed << cells[col::KayitNo]; });
    const auto key = [&](int entry) { return QString::number(keys[entry - 1]); };
    EXPECT_EQ(listed, QStringList({key(2), key(5), key(4), key(3), key(1), key(6)}));

    const core::NumberFormats& f = core::formats();
    const QVariantList params{f.LocalPriceFormat, f.LocalAmountFormat, f.Currency1AmountFormat,
                              f.Currency2AmountFormat, QStringLiteral("0001"), QDate(2009, 7, 1), QDate(2009, 7, 31)};
    QStringList plan;
    db().each(QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(store::UninvoicedLinesSql), params,
              [&](const db::Row& r) { plan << r.text(QStringLiteral("detail")); });
    const QString all = plan.join(u'\n');
    EXPECT_FALSE(all.contains(QStringLiteral("RIGHT PART OF ORDER BY"))) << all.toStdString();
}

TEST_F(InvoicingTest, LeavingTheAccountListsItsLinesAndBackToANewInvoice) {
    const qint64 a = store(line("0001", kDay, 1000));
    const qint64 b = store(line("0001", kDay.addDays(1), 500));
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    w->TxtFtr->setText(QStringLiteral("77"));
    w->TxtKytNo->setText(QStringLiteral("5"));
    w->TxtKdvKyt->setText(QStringLiteral("6"));
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
    chooseAccount(w, QStringLiteral("ABC LTD"));
    EXPECT_EQ(column(w, col::KayitNo), QStringList({QString::number(a), QString::number(b)}));
    EXPECT_EQ(column(w, col::Mark), QStringList({"0", "0"}));
    EXPECT_FALSE(w->isMarked(1));
    EXPECT_EQ(w->GRID1->TextMatrix(0, col::TutarYtl), "Tutar YTL");
    EXPECT_EQ(w->TxtFtr->text(), "");
    EXPECT_EQ(w->Cmbİcr->text(), "");
    EXPECT_EQ(w->TxtKytNo->text(), "");
    EXPECT_EQ(w->TxtKdvKyt->text(), "");
    EXPECT_EQ(keys::focusedName(), "TxtFtr");

    // No line in another range: two empty rows without captions; the boxes stay.
    w->TxtFtr->setText(QStringLiteral("78"));
    w->TxtTplm->setText(QStringLiteral("9,99"));
    setRange(w, QDate(2009, 6, 1), QDate(2009, 6, 30));
    EXPECT_EQ(w->GRID1->Rows(), 2);
    for (int c = 0; c < w->GRID1->Cols(); ++c) {
        EXPECT_EQ(w->GRID1->TextMatrix(0, c), "");
        EXPECT_EQ(w->GRID1->TextMatrix(1, c), "");
    }
    EXPECT_EQ(w->TxtFtr->text(), "78");
    EXPECT_EQ(w->TxtTplm->text(), "9,99");
    // "Göster" lists the range again.
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    keys::click(w->Fltr);
    EXPECT_EQ(w->GRID1->Rows(), 3);
    EXPECT_TRUE(errors.isEmpty());
}

// Two cards of one title: the list is neither card's until the clerk picks
// one (the card list opens), never the first card's unasked.
TEST_F(InvoicingTest, OneTitleOfTwoCardsListsNeitherCardsLinesUnpicked) {
    store(line("0004", kDay, 100));
    store(line("0005", kDay, 200));
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    chooseAccount(w, QStringLiteral("ORTAK LTD"));
    EXPECT_EQ(column(w, col::KayitNo), QStringList({""}));
    EXPECT_EQ(accounts::store::liveCardsOfTitle(db(), QStringLiteral("ORTAK LTD")).size(), 2u);
}

TEST_F(InvoicingTest, AnApostropheInTheTitleIsATitleLikeAnyOther) {
    const qint64 k = store(line("0006", kDay, 100));
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    chooseAccount(w, QStringLiteral("O'NEIL LTD"));
    EXPECT_EQ(column(w, col::KayitNo), QStringList({QString::number(k)}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(InvoicingTest, MarksToggleInTheirColumnAndEveryClickRecomputes) {
    store(line("0001", kDay, 1000));
    store(line("0001", kDay.addDays(1), 500));
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    chooseAccount(w, QStringLiteral("ABC LTD"));

    clickGridCell(w, 1, col::Mark);
    EXPECT_EQ(w->GRID1->TextMatrix(1, col::Mark), ".");
    EXPECT_EQ(w->TxtTplm->text(), "1.000,00");
    clickGridCell(w, 1, col::Mark);
    EXPECT_EQ(w->GRID1->TextMatrix(1, col::Mark), "");   // not the listed "0"
    EXPECT_EQ(w->TxtTplm->text(), "0,00");

    // Another column changes no mark but recomputes: a typed total goes.
    clickGridCell(w, 2, col::Mark);
    w->TxtTplm->setText(QStringLiteral("1,00"));
    clickGridCell(w, 1, col::ParaBirimi);
    EXPECT_EQ(w->GRID1->TextMatrix(1, col::Mark), "");
    EXPECT_EQ(w->TxtTplm->text(), "500,00");

    // Ticking marks all; unticking unmarks all, the ones marked by hand too.
    w->Chkİsr->setValue(1);
    EXPECT_EQ(column(w, col::Mark), QStringList({".", "."}));
    EXPECT_EQ(w->TxtgTplm->text(), "1.770,00");
    w->Chkİsr->setValue(0);
    EXPECT_EQ(column(w, col::Mark), QStringList({"", ""}));
    EXPECT_EQ(w->TxtTplm->text(), "0,00");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(InvoicingTest, ADoubleClickPutsTheLinesDebtorIntoTheAccountBox) {
    store(line("0002", kDay, 1000));
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    chooseAccount(w, QStringLiteral("ABD TIC"));
    ASSERT_EQ(w->GRID1->Rows(), 2);
    w->CmbHsp->setText(QStringLiteral("ABC LTD"));
    keys::doubleClickCell(w->GRID1, 0, col::Plaka);
    keys::settle();
    EXPECT_EQ(w->CmbHsp->text(), "ABD TIC");
    EXPECT_EQ(w->GRID1->Rows(), 2);

    // The blank row of an empty list: nothing.
    chooseAccount(w, QStringLiteral("ABC LTD"));
    ASSERT_EQ(w->GRID1->TextMatrix(1, col::KayitNo), "");
    keys::doubleClickCell(w->GRID1, 0, col::Plaka);
    keys::settle();
    EXPECT_EQ(w->CmbHsp->text(), "ABC LTD");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(InvoicingTest, ReadOnlyDisablesSaveAndDelete) {
    CARI* w = ui::forms().get<CARI>();
    ASSERT_NE(w, nullptr);
    w->setReadOnly(true);
    w->showWindow();
    keys::settle();
    EXPECT_FALSE(w->BtnKyt->isEnabled());
    EXPECT_FALSE(w->StyleButon1->isEnabled());
    EXPECT_TRUE(w->Command6->isEnabled());
}

// A long list answers while its lines are read: an event that comes during
// the read is handled before the read has ended (the lines go to the grid as
// they are read, and what they stand on is read with them). Esc ends a read:
// the list, its marks and the invoice typed stay as they were, and they
// still save.
TEST_F(InvoicingTest, ALongListAnswersWhileItIsReadAndEscEndsTheRead) {
    struct Restore {
        ~Restore() {
            ui::FlexGrid::setShowWhileReadingAfter(20);
            core::setAfterLoadHook({});
        }
    } restore;
    for (int i = 0; i < 120; ++i) store(line("0001", kDay, 100 + i));
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    chooseAccount(w, QStringLiteral("ABC LTD"));
    ASSERT_EQ(w->GRID1->Rows(), 121);

    bool readEnded = false;
    core::setAfterLoadHook([&] { readEnded = true; });
    ui::FlexGrid::setShowWhileReadingAfter(0);
    bool answered = false, whileReading = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            answered = true;
            whileReading = w->GRID1->reading() && !readEnded;
        },
        Qt::QueuedConnection);
    w->FILTRELE();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(whileReading) << "the event waited for the read's end";
    EXPECT_TRUE(readEnded);
    ASSERT_EQ(w->GRID1->Rows(), 121);

    // Esc during the read of "Göster" (asked first over the mark, "Evet")
    // keeps the list as it was.
    w->GRID1->scrollTo(w->GRID1->model()->index(0, col::Mark));
    keys::clickCell(w->GRID1, 0, col::Mark);
    keys::settle();
    w->TxtFtr->setText(QStringLiteral("245"));
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
    const QStringList keysBefore = column(w, col::KayitNo), marks = column(w, col::Mark);
    ASSERT_EQ(marks.count(QStringLiteral(".")), 1);
    ui::postKey(w->GRID1, Qt::Key_Escape);
    messages.answer(ui::Answer::Yes);
    keys::click(w->Fltr);
    keys::settle();
    ui::FlexGrid::setShowWhileReadingAfter(20);
    EXPECT_EQ(messages.texts(), QStringList{CARI::ListQuestion});
    EXPECT_EQ(column(w, col::KayitNo), keysBefore);
    EXPECT_EQ(column(w, col::Mark), marks);
    EXPECT_EQ(w->TxtFtr->text(), "245");
    messages.clear();
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Ftr = 1 AND Ftr_No = '245'")).toInt(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Another account typed over the one listed, the question over the marks
// answered "Evet", and Esc during its read: the list, its marks and the
// account the invoice posts to stay as they were,
// the box shows the account listed again, and "Kaydet" invoices the listed
// account's line to that account.
TEST_F(InvoicingTest, HumanTypingEscDuringAnotherAccountsReadKeepsTheAccountListed) {
    struct Restore {
        ~Restore() { ui::FlexGrid::setShowWhileReadingAfter(20); }
    } restore;
    const qint64 own = store(line("0001", kDay, 1000));
    for (int i = 0; i < 400; ++i) store(line("0002", kDay, 100 + i));
    CARI* w = open();
    ASSERT_NE(w, nullptr);
    setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
    chooseAccount(w, QStringLiteral("ABC LTD"));
    ASSERT_EQ(column(w, col::KayitNo), QStringList{QString::number(own)});
    clickGridCell(w, 1, col::Mark);
    w->TxtFtr->setText(QStringLiteral("245"));
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));

    // Esc is pressed once the read of the account typed shows its busy bar.
    ui::FlexGrid::setShowWhileReadingAfter(0);
    EscWhileReading esc(w->GRID1);
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::Typist t;
    t.focus(w->CmbHsp).press(Qt::Key_A, Qt::ControlModifier).type("ABD TIC").press(Qt::Key_Tab);
    t.run();
    keys::settle();
    ui::FlexGrid::setShowWhileReadingAfter(20);
    ASSERT_TRUE(esc.pressed) << "no read showed its bar: " << t.into().toStdString();
    EXPECT_EQ(messages.texts(), QStringList{CARI::ListQuestion});
    EXPECT_EQ(column(w, col::KayitNo), QStringList{QString::number(own)});
    EXPECT_EQ(column(w, col::Mark), QStringList{"."});
    EXPECT_EQ(w->CmbHsp->text(), "ABC LTD");

    messages.clear();
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    // Every posting of the invoice is on the card its line is billed to.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '245' AND Sil = 0 AND B_MID = '0001'"), 2);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '245' AND Sil = 0 AND B_MID <> '0001'"), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
