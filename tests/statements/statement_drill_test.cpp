// What the statement opens: an invoice row into CARI, a cash-voucher row into
// the cash window, "Tahsilat" and the two card buttons, each under the rights
// of its module; the mended faults (a read-only CARI that saved and deleted,
// a collection left holding an earlier account).
#include "billing/invoicing/CARI.h"
#include "billing/invoicing/store_lines.h"
#include "billing/invoicing/store_save.h"
#include "core/ledger.h"
#include "core/posting.h"
#include "core/views.h"
#include "masterdata/accounts/CARIKART.h"
#include "masterdata/accounts/store.h"
#include "platform/forms/combobox.h"
#include "platform/forms/controls.h"
#include "session/ADMINONAYI.h"
#include "shipment/store_lines.h"
#include "statements/CARIHESAPEKSTRESI.h"
#include "statementtest.h"
#include "support/ledger.h"
#include "support/windows/contents.h"
#include "support/windows/shipments.h"

namespace {

// The cash window of the later subsystem as the statement sees it: its four controls by name.
class CashStandIn : public ui::Form {
public:
    CashStandIn() : Form(QStringLiteral("KASAISLEM")) {
        setFormSize(7770, 6300);
        ui::place(this, {
            {KytNo, "KytNo", QString(), 120, 120, 1500, 315},
            {CmbIslm, "CmbIslm", QString(), 120, 600, 3000, 315},
            {CmbAlcHsp, "CmbAlcHsp", QString(), 120, 1000, 3000, 315},
            {CmbBrcHsp, "CmbBrcHsp", QString(), 120, 1400, 3000, 315},
        });
        KytNo->onKeyPress = [this](int& ascii) {
            if (ascii == 13) loadedEntries << KytNo->text();
        };
    }
    ui::TextBox* KytNo;
    ui::ComboBox *CmbIslm, *CmbAlcHsp, *CmbBrcHsp;
    QStringList loadedEntries;   // KytNo at each Enter
};

namespace inv = billing::invoicing::store;

// The debit side of the postings that post() writes; the account under test stands on the credit
// side.
const core::PostingAccount kDrillCash{100, QStringLiteral("01"), QStringLiteral("001")};

// Invoices and vouchers carry this date. It lies after 1 January 2009, the start date
// statementOf() filters from, so their rows are listed.
const QDate kDrillDay{2009, 7, 15};

// googletest constructs the fixture anew for each test, so the seeding in the constructor runs
// before every test body. The result is one busy account (0001, ABC LTD) with two invoices, a cash
// voucher and an expense invoice, one account without entries of its own (0002) and one deleted
// card (0003).
class StatementDrill : public StatementTest {
protected:
    StatementDrill() {
        ui::forms().registerWindow<CashStandIn>(QStringLiteral("KASAISLEM"));   // taken out at the end
        ui::forms().registerWindow<CARIHESAPEKSTRESI>(QStringLiteral("CARIHESAPEKSTRESI"));
        db::Connection& c = db();
        // Vehicle 11, goods code 20001 and place 49 are the keys that line() writes into its load
        // lines, so a change here has to be made there too.
        c.execute(QStringLiteral("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Sirket_Araci, Sil) VALUES (11, '34 AB 100', 1, 0)"));
        c.execute(QStringLiteral("INSERT INTO Mal_Tanim_Yd (Mal_Kodu, Mal_Bilgisi) VALUES ('20001', 'TEKSTİL')"));
        testshipments::addPlace(c, QStringLiteral("49"), QStringLiteral("ALMANYA"), 0);
        // The first card's code is not its id.
        card(QStringLiteral("ABC LTD"), QStringLiteral("120.01.001"));
        // The tests address the cards as 0001, 0002 and 0003 in the order they are saved here, so
        // a new card belongs after these three.
        card(QStringLiteral("ABD TIC"), QString());
        card(QStringLiteral("ESKİ LTD"), QString());
        // Sil = 1 turns the third card into a deleted one; the collection test needs an account
        // whose card is no longer live.
        c.execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = '0003'"));
        // saveInvoice() names this service by its text and bills at 18, so Stok_Adi and KDV here
        // must stay in step with it.
        c.execute(QStringLiteral("INSERT INTO Stok_Tanim (SID2, Stok_Adi, Stok_Grubu, Birim1, A_Hs, KDV, Sil) "
                                 "VALUES ('0101', 'NAKLİYE HİZMETİ', '01', 'ADET', 0, 18, 0)"));
        // OR REPLACE lets the seeding go through even if rows with the same key are already there,
        // where a plain INSERT would stop on a unique key.
        c.execute(QStringLiteral("INSERT OR REPLACE INTO islem (islem_Kod, islem, B_Ana_Hs, A_Ana_Hs, Hesap_Tur, Evrak_Kodu) "
                                 "VALUES (2, 'Satış Faturası', '120', '600', '', 1), "
                                 "(3, 'Satış Faturası KDV', '120', '39101001', '', 1)"));
        // The amounts match the net sums of the invoices saved below: 1000 for number 245 and 400
        // for number 246. Each invoice bills exactly one load line.
        first = testshipments::writeLoadLine(c, line(kDrillDay, 1000), true);
        second = testshipments::writeLoadLine(c, line(kDrillDay.addDays(1), 400), true);
        // VAT is 18 percent of the net: 1.000,00 gives 180,00 and a total of 1.180,00; 400,00
        // gives 72,00 and 472,00. The tests expect these totals in CARI.
        saveInvoice(QStringLiteral("245"), first, QStringLiteral("1.000,00"), QStringLiteral("180,00"));
        saveInvoice(QStringLiteral("246"), second, QStringLiteral("400,00"), QStringLiteral("72,00"));
        // A cash voucher (type 9) and an expense invoice (type 22) of the account.
        cashEntry = post(9, QStringLiteral("K-7"), 250);
        post(22, QStringLiteral("M-1"), 30);
    }
    // The method shares its name with the namespace db. Both work side by side because a name in
    // front of :: is looked up only among namespaces, types and templates, so db::Connection does
    // not find the method.
    db::Connection& db() { return c(); }

    // Saves a card through the account store under 120 / 01, the same main account and group that
    // statementOf() types in and post() credits. An empty code is allowed and gives a card that
    // has only its id.
    void card(const QString& title, const QString& code) {
        accounts::store::CardSave s;
        s.card.MID2 = code;
        s.card.UNVAN = title;
        s.card.TAMUNVAN = title;
        s.card.Ana_Hs = 120;
        s.card.Grupkod = QStringLiteral("01");
        s.card.Para_Birim = QStringLiteral("YTL");
        accounts::store::saveCard(db(), s);
    }
    // A load line billed to and sent by account 0001, with 0002 as the receiver. Only the day and
    // the amount vary between calls.
    static shipment::store::LoadLine line(const QDate& day, double ytl) {
        shipment::store::LoadLine l;
        l.Sefer_No = 1;
        l.tarih = day;
        l.Mal_Kodu = QStringLiteral("20001");
        l.Miktar = 10;
        l.Brm = QStringLiteral("KG");
        // The quantity is fixed at 10, so the unit price is a tenth of the amount: 1000 gives 100
        // a KG, and 10 times 100 is 1000 again.
        l.B_Fiyat = ytl / 10;
        l.Tutar_Ytl = ytl;
        l.islem_Dvz = QStringLiteral("YTL");
        l.Ftr_MID1 = QStringLiteral("0001");
        l.Gond = QStringLiteral("0001");
        l.Alici = QStringLiteral("0002");
        l.Yuk_Yeri = QStringLiteral("0052");
        l.Bos_Yeri = QStringLiteral("49");
        l.Arac_No = 11;
        l.irs_No = QStringLiteral("TIR-1");
        return l;
    }

    // Net and VAT are passed as text in Turkish notation, as in 1.000,00, and the account goes in
    // by its title, not its id. The title must therefore equal the one given to card().
    void saveInvoice(const QString& number, qint64 line, const QString& net, const QString& vat) {
        inv::InvoiceRecord r;
        r.account = QStringLiteral("ABC LTD");
        r.number = number;
        r.date = kDrillDay;
        r.dueDate = kDrillDay.addDays(30);
        r.service = QStringLiteral("NAKLİYE HİZMETİ");
        r.vatRate = QStringLiteral("18");
        r.currency = QStringLiteral("YTL");
        r.usdRate = QStringLiteral("30");
        r.euroRate = QStringLiteral("40");
        r.net = net;
        r.vat = vat;
        r.lines = {{line, true}};
        r.shown.noteAll(inv::linesNow(db(), {line}));   // as the window lists it
        // A fatal assertion leaves only this function, but googletest does not run a test body
        // after a fatal failure in the fixture's constructor. A refused invoice thus stops the
        // test here instead of showing up later as a missing row.
        ASSERT_FALSE(inv::saveInvoice(db(), r).refusal) << number.toStdString();
    }
    // Writes a money posting from the cash account to account 0001 and returns the id of the
    // entry. The number is what rowOf() later searches for, so it has to differ from the other
    // document numbers.
    qint64 post(int docType, const QString& number, double ytl) {
        core::Posting p;
        p.date = kDrillDay;
        p.debit = kDrillCash;
        p.credit = {120, QStringLiteral("01"), QStringLiteral("0001")};
        p.documentType = docType;
        p.documentNumber = number;
        p.transactionType = 19;
        p.description = QStringLiteral("Tahsilat");
        p.currency = core::Currency::YTL;
        p.amountLocal = ytl;
        return testledger::seededMoneyLine(db(), p);
    }

    // A user who is no administrator, with these rights (nullopt: no row, approval needed).
    void rightsTo(const QString& module, std::optional<std::pair<int, int>> readWrite) {
        // The pair is read first, write second: {1, 0} may look but not change. An empty list with
        // nullopt is not the same as {0, 0}, which is an explicit refusal.
        QList<Right> rights;
        if (readWrite) rights << Right{module, readWrite->first, readWrite->second};
        logIn({.user = QStringLiteral("002"), .rights = rights});
        // The row is removed after the login, so one that is there for the module by then is gone
        // as well.
        if (!readWrite) noRight(module);
    }

    // The user code is fixed to 002 and must match the one the tests log in with, or the delete
    // misses the row and the approval cases test something else.
    void noRight(const QString& module) {
        config().execute(QStringLiteral("DELETE FROM SECRET WHERE USERCODE = '002' AND FORMADI = ?"), {module});
    }

    // The statement of an account as the picker hands it over.
    CARIEKSTRE* statementOf(const QString& id, const QString& title = QStringLiteral("ABC LTD")) {
        CARIEKSTRE* w = ui::forms().get<CARIEKSTRE>();
        // Callers assert on the null, so a statement that could not be created ends the test
        // instead of crashing it.
        if (!w) return nullptr;
        w->TxtAhs->setText(QStringLiteral("120"));
        w->TxtGrp->setText(QStringLiteral("01"));
        w->TxtHsp->setText(id);
        w->TxtHspAd->setText(title);
        w->showWindow();
        keys::settle();
        // The start date is set after the window is shown and directly before the listing, so
        // FILTRELE() works with 1 January 2009 whatever showing the window left in the box.
        w->DtBas->setValue(QDate(2009, 1, 1));
        w->FILTRELE();
        return w;
    }
    // The statement's row of a document number (0: none).
    static int rowOf(CARIEKSTRE* w, const QString& number) {
        // Row 0 is the heading, which is why the search starts at 1 and 0 is free to mean "none".
        // If a number occurs twice, the upper row wins.
        for (int r = 1; r < w->GRID1->Rows(); ++r)
            if (w->GRID1->TextMatrix(r, 3) == number) return r;
        return 0;
    }
    void doubleClick(CARIEKSTRE* w, int row) {
        // The grid's rows count the heading, while the helper is given rows counted without it:
        // grid row 1 becomes 0. A 0 from rowOf() would turn into -1, so check the row first where
        // it may be missing.
        keys::doubleClickCell(w->GRID1, row - 1, 3);
        keys::settle();
    }
    static CashStandIn* cash() { return ui::forms().find<CashStandIn>(); }
    // A closed cash window gives an empty list, which differs from three empty texts. A comparison
    // then fails cleanly, and "not opened" cannot pass for "opened but blank".
    static QStringList cashBoxes() {
        CashStandIn* k = cash();
        if (!k) return {};
        return {k->CmbIslm->text(), k->CmbAlcHsp->text(), k->CmbBrcHsp->text()};
    }

    // Ids of the seeded rows, filled by the constructor. cashEntry is the value the cash window
    // has to receive in KytNo when the K-7 row is double-clicked.
    qint64 first = 0, second = 0, cashEntry = 0;
};

// Compared letter for letter with the message shown, so these texts must follow the program's
// wording exactly.
const QString kNoAccess = QStringLiteral("Bu modüle Giriş Yetkiniz Yoktur.");
const QString kApproval = QStringLiteral("İşlem Yönetici Onayı Gerektiriyor. Devam Edilsin mi?");

}  // namespace

TEST_F(StatementDrill, AnInvoiceRowOpensCariByTheRightsOfCari) {
    struct Case {
        const char* name;
        std::optional<std::pair<int, int>> rights;
        std::optional<ui::Answer> approval;
        bool opens;
        bool writable;
        bool approvalWindow;
    };
    // Read-only rights still open CARI, only with its buttons locked; the cash window refuses the
    // same rights. With no rights row the user is asked, and even Yes opens the approval window
    // and not CARI itself.
    const QList<Case> cases = {
        {"full", std::pair{1, 1}, {}, true, true, false},
        {"read only", std::pair{1, 0}, {}, true, false, false},
        {"none", std::pair{0, 0}, {}, false, false, false},
        {"approval, No", std::nullopt, ui::Answer::No, false, false, false},
        {"approval, Yes", std::nullopt, ui::Answer::Yes, false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rightsTo(QStringLiteral("CARI"), k.rights);
        messages.clear();
        // The answer has to be waiting before the double click, since the question comes up during
        // it.
        if (k.approval) messages.answer(*k.approval);
        CARIEKSTRE* w = statementOf(QStringLiteral("0001"));
        ASSERT_NE(w, nullptr);
        const int row = rowOf(w, QStringLiteral("245"));
        ASSERT_GT(row, 0);
        EXPECT_EQ(w->GRID1->TextMatrix(row, 1), "1");
        doubleClick(w, row);

        CARI* cari = ui::forms().find<CARI>();
        EXPECT_EQ(cari != nullptr, k.opens);
        // Only the {0, 0} case gets here. The approval cases do not open CARI either, but they
        // have no rights value and are checked below.
        if (k.rights && !k.opens) {
            EXPECT_EQ(messages.texts(), QStringList({kNoAccess}));
        }
        // The whole list is compared, so the question must come exactly once and no refusal may
        // follow a No.
        if (k.approval) {
            EXPECT_EQ(messages.texts(), QStringList({kApproval}));
        }
        ADMINONAYI* approval = ui::forms().find<ADMINONAYI>();
        EXPECT_EQ(approval != nullptr, k.approvalWindow);
        if (approval) {
            EXPECT_EQ(approval->TxtFrm->text(), "CARI");
        }
        if (cari) {
            EXPECT_EQ(cari->TxtFtr->text(), "245");
            EXPECT_EQ(cari->Chkİsr->value(), 1);
            // The heading plus the one load line of invoice 245.
            ASSERT_EQ(cari->GRID1->Rows(), 2);
            EXPECT_TRUE(cari->isMarked(1));
            EXPECT_EQ(cari->TxtgTplm->text(), "1.180,00");
            EXPECT_EQ(core::ViewPrefix(), "EKS");
            EXPECT_EQ(frame->mdiArea()->activeSubWindow(), cari->subWindow());
            EXPECT_EQ(cari->BtnKyt->isEnabled(), k.writable);
            EXPECT_EQ(cari->StyleButon1->isEnabled(), k.writable);
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
        }
        // Windows left open would be found by find() in the next case and make a refused drill
        // look like an opened one.
        ui::forms().unloadAll();
        keys::settle();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Read-only rights used to open a fully working CARI: its save and delete wrote.
TEST_F(StatementDrill, AReadOnlyCariWritesNothing) {
    rightsTo(QStringLiteral("CARI"), std::pair{1, 0});
    CARIEKSTRE* w = statementOf(QStringLiteral("0001"));
    ASSERT_NE(w, nullptr);
    doubleClick(w, rowOf(w, QStringLiteral("245")));
    CARI* cari = ui::forms().find<CARI>();
    ASSERT_NE(cari, nullptr);
    // Taken once CARI is open, so the comparison covers only what the save and delete attempts do.
    const QStringList before = contentsOf(db());
    // Questions are answered with consent, so an unchanged database cannot be the result of a
    // declined confirmation.
    messages.agreeToAll();
    keys::click(cari->StyleButon1);
    keys::click(cari->BtnKyt);
    // The clicks above meet buttons that read-only rights have disabled, so they say little about
    // the code behind them. Calling the methods directly shows that they refuse to write on their
    // own.
    cari->FTR();
    cari->deleteInvoice();
    keys::settle();
    EXPECT_EQ(contentsOf(db()), before);
}

TEST_F(StatementDrill, OtherRowsAndAgainAndAGoneInvoice) {
    rightsTo(QStringLiteral("CARI"), std::pair{1, 1});
    CARIEKSTRE* w = statementOf(QStringLiteral("0001"));
    ASSERT_NE(w, nullptr);

    // An expense invoice (type 22) opens nothing.
    doubleClick(w, rowOf(w, QStringLiteral("M-1")));
    EXPECT_FALSE(ui::forms().isLoaded<CARI>());
    EXPECT_TRUE(messages.texts().isEmpty());

    // A second invoice row reloads the same window.
    doubleClick(w, rowOf(w, QStringLiteral("245")));
    CARI* cari = ui::forms().find<CARI>();
    ASSERT_NE(cari, nullptr);
    // The first drill left CARI in front, so the statement has to be active again before its next
    // row is clicked.
    w->bringToFront();
    keys::settle();
    doubleClick(w, rowOf(w, QStringLiteral("246")));
    // The same pointer means the open window was reused; its number and total must then be those
    // of invoice 246, 400,00 plus 72,00.
    EXPECT_EQ(ui::forms().find<CARI>(), cari);
    EXPECT_EQ(cari->TxtFtr->text(), "246");
    EXPECT_EQ(cari->TxtgTplm->text(), "472,00");

    // An invoice deleted since the listing: "Kayıt Bulunamadı", CARI still comes forward, ticked.
    cari->Chkİsr->setValue(0);
    keys::click(w->TxtAhs);   // the statement active again, listed again
    keys::settle();
    ASSERT_EQ(frame->mdiArea()->activeSubWindow(), w->subWindow());
    const int row = rowOf(w, QStringLiteral("245"));
    ASSERT_GT(row, 0);
    // Deleted through the store behind the statement's back, so the grid is not listed again and
    // its row still names 245.
    inv::deleteInvoice(db(), QStringLiteral("245"), QStringLiteral("001"));
    doubleClick(w, row);
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt Bulunamadı"}));
    EXPECT_EQ(frame->mdiArea()->activeSubWindow(), cari->subWindow());
    // The box was cleared above, so a 1 here shows that the drill ticks it even when the invoice
    // is gone.
    EXPECT_EQ(cari->Chkİsr->value(), 1);
    EXPECT_EQ(core::ViewPrefix(), "EKS");

    // An empty statement's row does nothing.
    messages.clear();
    // CARI is still open from the steps above and would spoil the isLoaded check below.
    ui::forms().unloadAll();
    keys::settle();
    w = statementOf(QStringLiteral("0002"), QStringLiteral("ABD TIC"));
    ASSERT_NE(w, nullptr);
    // An empty listing still has the heading and one blank row, so there is a row 1 to
    // double-click.
    ASSERT_EQ(w->GRID1->Rows(), 2);
    doubleClick(w, 1);
    EXPECT_FALSE(ui::forms().isLoaded<CARI>());
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(StatementDrill, ACashRowLoadsItsEntryIntoTheCashWindowWithFullRightsOnly) {
    struct Case {
        const char* name;
        std::optional<std::pair<int, int>> rights;
        bool opens;
        QStringList said;
    };
    // There is no read-only way into the cash window: {1, 0} is refused with the same message as
    // {0, 0}.
    const QList<Case> cases = {
        {"full", std::pair{1, 1}, true, {}},
        {"read only", std::pair{1, 0}, false, {kNoAccess}},
        {"none", std::pair{0, 0}, false, {kNoAccess}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        rightsTo(QStringLiteral("KASAISLEM"), k.rights);
        messages.clear();
        CARIEKSTRE* w = statementOf(QStringLiteral("0001"));
        ASSERT_NE(w, nullptr);
        const int row = rowOf(w, QStringLiteral("K-7"));
        ASSERT_GT(row, 0);
        doubleClick(w, row);
        EXPECT_EQ(cash() != nullptr, k.opens);
        EXPECT_EQ(messages.texts(), k.said);
        if (cash()) {
            // Exactly one Enter, with the entry's id in KytNo and not its document number K-7.
            EXPECT_EQ(cash()->loadedEntries, QStringList({QString::number(cashEntry)}));
            EXPECT_EQ(frame->mdiArea()->activeSubWindow(), cash()->subWindow());
        }
        ui::forms().unloadAll();
        keys::settle();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(StatementDrill, CollectionFillsTheCashWindowsBoxesAndEmptiesThoseItCannotFill) {
    rightsTo(QStringLiteral("KASAISLEM"), std::pair{1, 1});
    CARIEKSTRE* w = statementOf(QStringLiteral("0001"));
    ASSERT_NE(w, nullptr);
    keys::click(w->StyleButon10);
    keys::settle();
    EXPECT_EQ(cashBoxes(), QStringList({"Tahsilat", "ABC LTD", "YTL KASA"}));

    // Another account without a live card: the earlier account must not stay.
    w->TxtHsp->setText(QStringLiteral("0003"));
    keys::click(w->StyleButon10);
    keys::settle();
    // The cash window is still open from the first click and held ABC LTD and YTL KASA. The empty
    // texts therefore show that both boxes were cleared and not merely left alone.
    EXPECT_EQ(cashBoxes(), QStringList({"Tahsilat", "", ""}));

    // An empty account box: only the type, silently.
    w->TxtHsp->setText(QString());
    keys::click(w->StyleButon10);
    keys::settle();
    EXPECT_EQ(cashBoxes(), QStringList({"Tahsilat", "", ""}));
    // The message list has not been cleared since the start, so this covers all three clicks:
    // neither a missing card nor an empty account is reported.
    EXPECT_TRUE(messages.texts().isEmpty());

    // Read-only rights to the cash window: no access.
    ui::forms().unloadAll();
    // The cash window must be gone before the rights change, or the null check below would find
    // the one opened earlier.
    keys::settle();
    rightsTo(QStringLiteral("KASAISLEM"), std::pair{1, 0});
    w = statementOf(QStringLiteral("0001"));
    ASSERT_NE(w, nullptr);
    keys::click(w->StyleButon10);
    keys::settle();
    EXPECT_EQ(cash(), nullptr);
    EXPECT_EQ(messages.texts(), QStringList({kNoAccess}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(StatementDrill, WithoutACashWindowTheCashPathsDoNothing) {
    ui::forms().unregisterWindow(QStringLiteral("KASAISLEM"));
    // Full rights are given so that the silence comes from the unregistered window; a refusal
    // would have left a message.
    rightsTo(QStringLiteral("KASAISLEM"), std::pair{1, 1});
    CARIEKSTRE* w = statementOf(QStringLiteral("0001"));
    ASSERT_NE(w, nullptr);
    doubleClick(w, rowOf(w, QStringLiteral("K-7")));
    keys::click(w->StyleButon10);
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(StatementDrill, TheCardButtonsOfBothWindows) {
    struct Case {
        const char* name;
        std::optional<std::pair<int, int>> rights;
        std::optional<ui::Answer> approval;
        QStringList said;
        bool opens;
        bool approvalWindow;
    };
    // Creating a card needs the write right, so read-only users are turned away with a text of
    // their own and not with the general refusal.
    const QList<Case> cases = {
        {"full", std::pair{1, 1}, {}, {}, true, false},
        {"read only", std::pair{1, 0}, {}, {"Yeni Cari Kart Açma Yetkiniz Yok"}, false, false},
        {"none", std::pair{0, 0}, {}, {kNoAccess}, false, false},
        {"approval, No", std::nullopt, ui::Answer::No, {kApproval}, false, false},
        {"approval, Yes", std::nullopt, ui::Answer::Yes, {kApproval}, false, true},
    };
    for (const bool fromStatement : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(fromStatement ? "Cari Bilgileri, " : "Cari Hesaplar, ") + k.name);
            // rightsTo() grants a single module, so the login is done by hand here: the account
            // list gets full rights in every case, and what is refused can only be the card.
            QList<Right> rights = {{QStringLiteral("CARIHESAPEKSTRESI"), 1, 1}};
            if (k.rights) rights << Right{QStringLiteral("CARIKART"), k.rights->first, k.rights->second};
            logIn({.user = QStringLiteral("002"), .rights = rights});
            if (!k.rights) noRight(QStringLiteral("CARIKART"));
            messages.clear();
            if (k.approval) messages.answer(*k.approval);
            if (fromStatement) {
                CARIEKSTRE* w = statementOf(QStringLiteral("0001"));
                ASSERT_NE(w, nullptr);
                keys::click(w->YENIKART);
            } else {
                // The account list is opened with no account chosen, so its button must bring up a
                // blank card, while the statement's button brings up the card of its account.
                CARIHESAPEKSTRESI* w = ui::forms().show<CARIHESAPEKSTRESI>();
                ASSERT_NE(w, nullptr);
                keys::settle();
                keys::click(w->YENIKART);
            }
            keys::settle();
            // An empty list is expected for full rights, so a card that opens with an extra
            // message fails as well.
            EXPECT_EQ(messages.texts(), k.said);
            CARIKART* card = ui::forms().find<CARIKART>();
            EXPECT_EQ(card != nullptr, k.opens);
            ADMINONAYI* approval = ui::forms().find<ADMINONAYI>();
            EXPECT_EQ(approval != nullptr, k.approvalWindow);
            if (approval) {
                EXPECT_EQ(approval->TxtFrm->text(), "CARIKART");
            }
            if (card) {
                EXPECT_FALSE(card->readOnly());
                for (QWidget* b : {static_cast<QWidget*>(card->KAYDET), static_cast<QWidget*>(card->SIL),
                                   static_cast<QWidget*>(card->YENI)})
                    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
                // The statement's card is its own although its code (120.01.001) is not its id.
                EXPECT_EQ(card->DUZENLE->text(), fromStatement ? "0001" : "");
                // Title and id are checked together: the statement's card must be 0001 with ABC
                // LTD loaded, and from the account list both boxes must be empty.
                EXPECT_EQ(card->UNVANTEXT->text(), fromStatement ? "ABC LTD" : "");
            }
            ui::forms().unloadAll();
            keys::settle();
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
