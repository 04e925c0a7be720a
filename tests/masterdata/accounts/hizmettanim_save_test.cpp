// The item card's save and delete driven as a person: the checks in their order
// with the code box at each stop, the numbering, services and stock items, the
// opening-stock posting appended, rewritten (its date and, unless changed, its
// amount kept), cancelled or absent, the picture, a posting that fails taking
// everything with it; the delete's movement check and what it retires. The
// store is also called without a window. Rows are checked with plain SQL.
#include "core/elsewhere.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QFileInfo>

#include "core/posting.h"
#include "support/failureinjection.h"
#include "itemwindows.h"
#include "masterdata/accounts/itemstore.h"
#include "core/clock.h"
#include "statementtexts.h"

#include <tuple>

namespace {

const QString kItemSaved = QStringLiteral("Kayıt İşlemi Tamamlandı");
const QString kItemDeleteAsk =
    QStringLiteral("Seçilen Stok Tanımı ve ilgili tüm hareketler silinecektir. Devam Edilsin mi?");
const QString kItemMoved = QStringLiteral("Bu Hesap üzerinde Stok Hareketleri Bulunmakta silme İşlemi yapılamaz");

class ItemSave : public ItemWindows {
protected:
    // The visible part typed as a person: code, name, group, unit, VAT rate
    // (an empty text leaves the box empty).
    static void fill(HIZMETTANIM* w, const QString& code, const QString& name, const QString& group,
                     const QString& unit, const QString& vat) {
        keys::retype(w->STOKKODTEXT, code);
        keys::retype(w->STOKADTEXT, name);
        keys::retype(w->GRUPCOMBO, group);
        keys::retype(w->BIRIM1COMBO, unit);
        keys::retype(w->KDVCOMBO, vat);
        keys::settle();
    }
    // The card made a stock item of the warehouse "01" with an opening stock,
    // as the load leaves the hidden boxes.
    static void stock(HIZMETTANIM* w, const QString& quantity, const QString& price) {
        w->ChHzmt->setValue(0);
        w->DEPOCOMBO->setEnabled(true);
        w->DEPOCOMBO->setText("01 - MERKEZ DEPO");
        w->BAKIYETEXT->setText(quantity);
        w->TxtAlisFyt->setText(price);
    }
    void save(HIZMETTANIM* w) {
        keys::click(w->KAYDET);
        keys::settle();
    }
    // Every item: "SID1 SID2 code name group A_Hs Depo KDV Sil".
    QStringList itemRows() {
        QStringList out;
        c().each("SELECT SID1, SID2, Stok_Kodu, Stok_Adi, Stok_Grubu, A_Hs, Depo_Kodu, KDV, Sil FROM Stok_Tanim "
                 "ORDER BY SID1", {}, [&](const db::Row& r) {
                     QStringList f;
                     for (int i = 0; i < 9; ++i) f << r.text(i);
                     out << f.join(' ');
                 });
        return out;
    }
    // Every posting with its money and goods line on one line.
    QStringList postings() {
        QStringList out;
        c().each("SELECT K.Kayit_No, K.Tarih, K.B_Hs, K.B_Gr, K.B_MID, K.A_Hs, K.A_Gr, K.A_MID, K.Evrak_Kodu, "
                 "K.islem_Kod, K.Sil, C.islem_Dvz, C.Tutar_Ytl, C.Tutar_Dvz1, C.Tutar_Dvz2, C.Vade, S.Stok_Kodu, "
                 "S.Giren1, S.Birim1, S.Aciklama1, S.Depo_Kodu, S.Lot_No "
                 "FROM Kayit K LEFT JOIN Cari_H C ON C.Kayit_No = K.Kayit_No "
                 "LEFT JOIN Stok_H S ON S.Kayit_No = K.Kayit_No ORDER BY K.Kayit_No",
                 {}, [&](const db::Row& r) {
                     out << QStringLiteral("%1 %2 B=%3-%4-%5 A=%6-%7-%8 evr=%9 isl=%10 sil=%11")
                                    .arg(r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5), r.text(6),
                                         r.text(7), r.text(8))
                                    .arg(r.text(9), r.text(10)) +
                                QStringLiteral(" %1 %2/%3/%4 vade=%5 | %6 %7 %8 %9 depo=%10 lot=%11")
                                    .arg(r.text(11), r.text(12), r.text(13), r.text(14), r.text(15), r.text(16),
                                         r.text(17), r.text(18), r.text(19))
                                    .arg(r.text(20), r.text(21));
                 });
        return out;
    }
    int rows(const char* table) { return count(c(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)); }
    QStringList pictures() { return QDir(folder.path() + "/images").entryList(QDir::Files | QDir::Hidden); }
    QString workDate() const { return ui::workDate(QStringLiteral("2009"), core::today()).toString(Qt::ISODate); }
};

// Each check stops the save with its message, in the card's order, nothing
// stored; from the VAT rate on, an empty code box shows the proposed number.
TEST_F(ItemSave, TheChecksStopTheSaveInTheirOrder) {
    addItem("VAR");
    addItem("SİLİK", {{"Sil", 1}});
    struct Case {
        const char* name;
        QStringList typed;   // code, name, group, unit, VAT
        bool stockItem;
        QString message;
        QString codeAfter;
        const char* focused;
    };
    const QList<Case> cases = {
        {"nothing", {"", "", "", "", ""}, false, "Lütfen Birim Seçiniz.", "", "BIRIM1COMBO"},
        {"a unit", {"", "", "", "ADET", ""}, false, "Lütfen Kdv Oranını Giriniz", "0004", "KDVCOMBO"},
        {"unit and rate", {"", "", "", "ADET", "18"}, false, "Lütfen Stok Adını Giriniz", "0004", "STOKADTEXT"},
        {"a stock item without warehouse", {"K1", "AD", "30", "ADET", "18"}, true, "Depo Tanımını Seçiniz", "K1",
         nullptr},
        {"no group", {"K1", "AD", "", "ADET", "18"}, false, "Stok Grubunu Seçiniz", "K1", "GRUPCOMBO"},
        {"a live item's code", {"VAR", "AD", "30", "ADET", "18"}, false, "Bu Stok Koduyla Zaten Tanımlama Yapılmış",
         "VAR", "STOKKODTEXT"},
        {"the same as stored", {" V'AR ", "AD", "30", "ADET", "18"}, false, "", "", nullptr},
        // Texts the lists do not offer: the item could never be loaded again.
        {"a unit not in the list", {"K1", "AD", "30", "PAKET", "18"}, false, "Lütfen Birim Seçiniz.", "K1",
         "BIRIM1COMBO"},
        {"a group of no item class", {"K1", "AD", "01", "ADET", "18"}, false, "Stok Grubunu Seçiniz", "K1",
         "GRUPCOMBO"},
        {"a group that does not exist", {"K1", "AD", "99", "ADET", "18"}, false, "Stok Grubunu Seçiniz", "K1",
         "GRUPCOMBO"},
        {"a VAT rate that is no number", {"K1", "AD", "30", "ADET", "on sekiz"}, false,
         "Lütfen Geçerli Bir Kdv Oranı Giriniz", "K1", "KDVCOMBO"},
        {"a VAT rate above 100", {"K1", "AD", "30", "ADET", "1e23"}, false, "Lütfen Geçerli Bir Kdv Oranı Giriniz",
         "K1", "KDVCOMBO"},
        {"a negative VAT rate", {"K1", "AD", "30", "ADET", "-8"}, false, "Lütfen Geçerli Bir Kdv Oranı Giriniz", "K1",
         "KDVCOMBO"},
    };
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    addItem("V AR");   // what " V'AR " is stored as
    // Each case types over the refused one: "Yeni" asks, and the test agrees.
    messages.agreeToAll();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        keys::click(w->YENI);
        messages.clear();
        fill(w, k.typed[0], k.typed[1], k.typed[2], k.typed[3], k.typed[4]);
        if (k.stockItem) {
            w->ChHzmt->setValue(0);
            w->DEPOCOMBO->setText("");
        }
        save(w);
        const QString expected = k.message.isEmpty() ? QStringLiteral("Bu Stok Koduyla Zaten Tanımlama Yapılmış")
                                                     : k.message;
        EXPECT_EQ(messages.texts(), QStringList{expected});
        EXPECT_EQ(w->STOKKODTEXT->text(), k.message.isEmpty() ? QString(" V'AR ") : k.codeAfter);
        if (k.focused) {
            QWidget* focus = keys::focused();
            QWidget* box = w->findChild<QWidget*>(k.focused);
            EXPECT_TRUE(focus && box && (focus == box || box->isAncestorOf(focus))) << keys::focusedName().toStdString();
        }
        // Past the unit the empty number boxes show their defaults; the min and max always.
        EXPECT_EQ(w->TxtMin->text(), "0");
        EXPECT_EQ(w->FYT1TEXT->text(),
                  k.typed[3].isEmpty() || k.message == "Lütfen Birim Seçiniz." ? "" : "0");
    }
    EXPECT_EQ(rows("Stok_Tanim"), 3);
    EXPECT_EQ(rows("Kayit"), 0);
    EXPECT_TRUE(errors.isEmpty());
}

// A second unit and the price currencies (hidden boxes the load fills) are
// what their lists offer; a currency in small letters is stored as the list
// spells it.
TEST_F(ItemSave, SecondUnitAndCurrenciesComeFromTheirLists) {
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    messages.agreeToAll();   // "Yeni" over the refused card asks
    struct Case {
        const char* name;
        ui::PlainCombo* box;
        QString typed;
    };
    for (const Case& k : {Case{"second unit", w->BIRIM2COMBO, "PAKET"}, Case{"first price", w->PARABIRIM1, "DOLAR"},
                          Case{"second price", w->PARABIRIM2, QString(10000, QChar('X'))},
                          Case{"third price", w->PARABIRIM3, "TL"}}) {
        SCOPED_TRACE(k.name);
        keys::click(w->YENI);
        messages.clear();
        fill(w, "K1", "AD", "30", "ADET", "18");
        k.box->setText(k.typed);
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{k.box == w->BIRIM2COMBO ? "Lütfen Birim Seçiniz." : "Lütfen Para Birimini Seçiniz"});
        // These boxes are never shown (the load fills them): the message alone names them.
        EXPECT_FALSE(k.box->isVisible());
    }
    EXPECT_EQ(rows("Stok_Tanim"), 0);
    keys::click(w->YENI);
    messages.clear();
    fill(w, "K1", "AD", "30", "ADET", "18");
    w->PARABIRIM2->setText("usd");
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{kItemSaved});
    EXPECT_EQ(c().scalar("SELECT Fyt2_Birim FROM Stok_Tanim").toString(), "USD");
}

// Numbers: the highest SID1 of all rows (deleted ones too) plus one, four
// digits; an empty code box takes the number. Codes stored trimmed, with
// apostrophes blanked; a deleted item's code is free again.
TEST_F(ItemSave, NewItemsAreNumberedOverAllRows) {
    struct Case {
        const char* name;
        std::function<void()> fixture;
        QString code;
        QString stored;   // "SID1 SID2 code"
    };
    const QList<Case> cases = {
        {"empty table", [] {}, "", "1 0001 0001"},
        {"highest 9, deleted", [this] { addItem("X", {{"SID1", 9}, {"SID2", "0009"}, {"Sil", 1}}); }, "X",
         "10 0010 X"},
        {"highest 999", [this] { addItem("Y", {{"SID1", 999}, {"SID2", "0999"}}); }, "", "1000 1000 1000"},
        {"highest 9999", [this] { addItem("Z", {{"SID1", 9999}, {"SID2", "9999"}}); }, " O'NEIL ", "10000 10000 O NEIL"},
    };
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c().execute("DELETE FROM Stok_Tanim");
        k.fixture();
        messages.clear();
        fill(w, k.code, "HİZMET", "31", "ADET", "8");
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{kItemSaved});
        const QString got = c().scalar("SELECT SID1 || ' ' || SID2 || ' ' || Stok_Kodu FROM Stok_Tanim "
                                       "ORDER BY SID1 DESC LIMIT 1").toString();
        EXPECT_EQ(got, k.stored);
        // The card is cleared for the next item.
        EXPECT_EQ(w->STOKKODTEXT->text(), "");
        EXPECT_EQ(w->STOKADTEXT->text(), "");
        EXPECT_EQ(w->SIDTEXT->text(), "");
    }
    EXPECT_TRUE(errors.isEmpty());
}

// A service has class 0 and no warehouse; a stock item the class of its
// warehouse. Every box reaches its column; a name of blanks is stored empty.
TEST_F(ItemSave, TheRowTakesTheCardsBoxes) {
    addWarehouse("02", "HAMMADDE DEPO", 0, 0, 150);
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    fill(w, "HZM", "   ", "31", "ADET", "18");
    save(w);
    fill(w, "STK", "ÇAY 'RİZE'", "30", "KG", "8");
    stock(w, "", "");
    w->DEPOCOMBO->setText("02 - HAMMADDE DEPO");
    w->FYT1TEXT->setText("1.234,50");
    w->PARABIRIM2->setText("USD");
    w->FYT2TEXT->setText("7,5");
    w->BIRIM2COMBO->setText("KOLİ");
    w->CARPAN->setText("");
    w->BARKODTEXT->setText(" 869'1 ");
    w->STOKKOD2TEXT->setText(" B2 ");
    w->ENTEXT->setText("1,5");
    w->TxtMax->setText("40");
    save(w);
    EXPECT_EQ(messages.texts(), QStringList({kItemSaved, kItemSaved}));
    EXPECT_EQ(itemRows(), QStringList({"1 0001 HZM  31 0  18 0", "2 0002 STK ÇAY  RİZE 30 150 02 8 0"}));
    EXPECT_EQ(c().scalar("SELECT Fiyat1 || '/' || Fiyat2 || '/' || Fiyat3 || ' ' || Fyt1_Birim || Fyt2_Birim || "
                         "Fyt3_Birim || ' ' || Birim1 || '/' || Birim2 || '/' || Birim_Carpan || ' ' || Barkod || '/' || "
                         "Stok_Kodu2 || ' ' || En || '/' || Boy || '/' || Yukseklik || ' ' || Min_St || '/' || Max_St "
                         "|| ' ' || Aciklama || '|' || IFNULL(IMAGE_PATH, 'null') FROM Stok_Tanim WHERE SID2 = '0002'")
                  .toString(),
              "1234.5/7.5/0.0 YTLUSDYTL KG/KOLİ/1.0 869 1/B2 1.5/0.0/0.0 0.0/40.0 |null");
    EXPECT_EQ(rows("Kayit"), 0);   // no opening quantity: nothing posted
    EXPECT_TRUE(errors.isEmpty());
}

// A person makes a stock item on the card alone: "Hizmet" unticked by a click
// enables the warehouse, which is chosen by typing; the item is saved in that
// warehouse and the fuel lists of a shipment offer it. Ticked again, the card
// makes a service without a warehouse.
TEST_F(ItemSave, APersonMakesAStockItemInAWarehouse) {
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->ChHzmt->isVisible());
    ASSERT_TRUE(w->DEPOCOMBO->isVisible());
    fill(w, "MOT", "MOTORİN", "30", "KG", "18");
    keys::click(w->ChHzmt);
    keys::settle();
    EXPECT_EQ(w->ChHzmt->value(), 0);
    ASSERT_TRUE(w->DEPOCOMBO->isEnabled());
    keys::retype(w->DEPOCOMBO, "01 - MERKEZ DEPO");
    save(w);
    fill(w, "NAK", "NAKLİYE", "31", "ADET", "18");
    save(w);
    EXPECT_EQ(messages.texts(), QStringList({kItemSaved, kItemSaved}));
    EXPECT_EQ(itemRows(), QStringList({"1 0001 MOT MOTORİN 30 153 01 18 0", "2 0002 NAK NAKLİYE 31 0  18 0"}));
    QStringList stockNames;
    accounts::store::eachLiveStockItemName(c(), [&](const QString& n) { stockNames << n; });
    EXPECT_EQ(stockNames, QStringList{"MOTORİN"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A number box holding text that is no number ends the save through the error
// trap, before any check: nothing stored, nothing said, the card as typed.
TEST_F(ItemSave, ABoxThatIsNoNumberStopsTheSave) {
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    fill(w, "STK", "ÇAY", "30", "", "8");
    w->TxtMin->setText("abc");
    save(w);
    EXPECT_EQ(reportedNumbers(), QList<int>{err::TypeMismatch});
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(rows("Stok_Tanim"), 0);
    EXPECT_EQ(w->STOKKODTEXT->text(), "STK");
    EXPECT_EQ(w->TxtMin->text(), "abc");
}

// The opening stock: appended for a new item, rewritten in place for a loaded
// one (its date kept), its amount kept while quantity and price are as loaded,
// cancelled by a quantity of 0; no quantity, no posting.
TEST_F(ItemSave, TheOpeningStockIsPostedRewrittenAndCancelled) {
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    fill(w, "STK", "ÇAY", "30", "KG", "8");
    stock(w, "5", "2,50");
    save(w);
    const QString date = workDate();
    ASSERT_EQ(postings(), QStringList{"1 " + date + " B=153-30-0001 A=500-01-001 evr=0 isl=1 sil=0 YTL 12.5/0/0 "
                                      "vade=" + date + " | 0001 5 KG DEVİR depo=01 lot=1"});
    // Saved again as a loaded item, a month earlier: same posting, same date, new amount.
    c().execute("UPDATE Kayit SET Tarih = '2009-01-01'");
    load(w, "STK");
    ASSERT_EQ(w->KYT->text(), "1");
    EXPECT_EQ(w->TxtAlisFyt->text(), "2,50");
    w->BAKIYETEXT->setText("6");
    save(w);
    EXPECT_EQ(postings(), QStringList{"1 2009-01-01 B=153-30-0001 A=500-01-001 evr=0 isl=1 sil=0 YTL 15/0/0 "
                                      "vade=2009-01-01 | 0001 6 KG DEVİR depo=01 lot=1"});

    // 100 over 3 units shows 33,33 a unit; saved unchanged, the value stays 100.
    c().execute("UPDATE Cari_H SET Tutar_Ytl = 100");
    c().execute("UPDATE Stok_H SET Giren1 = 3");
    load(w, "STK");
    EXPECT_EQ(w->TxtAlisFyt->text(), "33,33");
    keys::retype(w->STOKADTEXT, "YEŞİL ÇAY");
    save(w);
    EXPECT_EQ(c().scalar("SELECT Tutar_Ytl FROM Cari_H").toDouble(), 100);
    EXPECT_EQ(c().scalar("SELECT Stok_Adi FROM Stok_Tanim").toString(), "YEŞİL ÇAY");
    // A changed price recomputes it.
    load(w, "STK");
    w->TxtAlisFyt->setText("40");
    save(w);
    EXPECT_EQ(c().scalar("SELECT Tutar_Ytl FROM Cari_H").toDouble(), 120);
    EXPECT_EQ(rows("Kayit"), 1);

    // Quantity 0: the posting cancelled, nothing new; saved again, nothing more.
    load(w, "STK");
    w->BAKIYETEXT->setText("0");
    save(w);
    EXPECT_EQ(c().scalar("SELECT Sil FROM Kayit WHERE Kayit_No = 1").toInt(), 1);
    load(w, "STK");
    EXPECT_EQ(w->KYT->text(), "");
    w->BAKIYETEXT->setText("0");
    save(w);
    EXPECT_EQ(rows("Kayit"), 1);
    EXPECT_EQ(messages.texts().count(kItemSaved), 6);
    EXPECT_TRUE(errors.isEmpty());
}

// A picture chosen is copied under the code, a mark and ".JPG" and its path
// stored; a save without a new choice keeps it; another picture chosen gets a
// new file and the one before goes after the commit.
TEST_F(ItemSave, AChosenPictureIsCopiedUnderTheCode) {
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString source = scratch.filePath("kirmizi.jpg");
    ASSERT_TRUE(red.save(source, "JPG"));
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    fill(w, "RSM", "RESİMLİ", "31", "ADET", "18");
    reveal(w->STOKIMAGE);
    ui::FileDialogScript dialogs;
    dialogs.choose(source);
    keys::doubleClick(w->STOKIMAGE);
    save(w);
    const QString stored = c().scalar("SELECT IMAGE_PATH FROM Stok_Tanim").toString();
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(folder.path()) + "/images/RSM-[0-9a-f]{8}\\.JPG$")
                    .match(stored)
                    .hasMatch())
        << stored.toStdString();
    EXPECT_EQ(pictures(), QStringList{QFileInfo(stored).fileName()});
    EXPECT_FALSE(QImage(stored).isNull());
    load(w, "RSM");
    keys::retype(w->STOKADTEXT, "RESİMLİ 2");
    save(w);
    EXPECT_EQ(c().scalar("SELECT IMAGE_PATH FROM Stok_Tanim").toString(), stored);
    EXPECT_EQ(pictures(), QStringList{QFileInfo(stored).fileName()});

    QImage blue(40, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QString other = scratch.filePath("mavi.jpg");
    ASSERT_TRUE(blue.save(other, "JPG"));
    load(w, "RSM");
    dialogs.choose(other);
    keys::doubleClick(w->STOKIMAGE);
    save(w);
    const QString again = c().scalar("SELECT IMAGE_PATH FROM Stok_Tanim").toString();
    EXPECT_NE(again, stored);
    EXPECT_EQ(pictures(), QStringList{QFileInfo(again).fileName()});
    EXPECT_EQ(QImage(again).pixelColor(20, 10).blue() > 200, true);
    EXPECT_TRUE(errors.isEmpty());
}

// A goods line the database refuses: neither the row nor the posting nor the
// picture stays, no success message, the card as it was.
TEST_F(ItemSave, APostingThatFailsLeavesNothingBehind) {
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString source = scratch.filePath("kirmizi.jpg");
    ASSERT_TRUE(red.save(source, "JPG"));
    FailingWrites refused(c(), {"Stok_H"}, 1, FailingWrites::Insert);
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    fill(w, "STK", "ÇAY", "30", "KG", "8");
    stock(w, "5", "2");
    reveal(w->STOKIMAGE);
    ui::FileDialogScript dialogs;
    dialogs.choose(source);
    keys::doubleClick(w->STOKIMAGE);
    save(w);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(rows("Stok_Tanim"), 0);
    EXPECT_EQ(rows("Kayit"), 0);
    EXPECT_EQ(rows("Cari_H"), 0);
    EXPECT_TRUE(pictures().isEmpty());
    EXPECT_EQ(w->STOKKODTEXT->text(), "STK");
    EXPECT_EQ(w->BAKIYETEXT->text(), "5");
}

// The delete: asked first; refused while another live posting carries the
// item or moves it; otherwise the item and its opening postings retired, the
// card cleared through "Yeni".
TEST_F(ItemSave, TheDeleteRetiresTheItemWithItsOpeningStockUnlessItMoved) {
    // A live header naming an account, with or without a goods line of the item.
    const auto post = [this](int bHs, const QString& bGr, const QString& bMid, int evrak, int islem, int sil,
                             const QString& goodsOf) {
        const qint64 no = c().scalar("SELECT COALESCE(MAX(Kayit_No), 0) + 1 FROM Kayit").toLongLong();
        c().execute("INSERT INTO Kayit (Kayit_No, Tarih, B_Hs, B_Gr, B_MID, A_Hs, A_Gr, A_MID, Evrak_Kodu, islem_Kod, "
                    "Sil) VALUES (?, '2009-05-01', ?, ?, ?, 120, '01', '0001', ?, ?, ?)",
                    {no, bHs, bGr, bMid, evrak, islem, sil});
        if (!goodsOf.isEmpty()) {
            c().execute("INSERT INTO Cari_H (Kayit_No, islem_Dvz, Tutar_Ytl, Tutar_Dvz1, Tutar_Dvz2) "
                        "VALUES (?, 'YTL', 0, 0, 0)", {no});
            c().execute("INSERT INTO Stok_H (Kayit_No, Stok_Kodu, Giren1, Cikan1) VALUES (?, ?, 0, 1)", {no, goodsOf});
        }
    };
    struct Case {
        const char* name;
        std::function<void()> fixture;
        bool refused;
    };
    const QList<Case> cases = {
        {"only its opening stock", [] {}, false},
        {"a live invoice carrying it", [&] { post(153, "30", "0001", 1, 3, 0, ""); }, true},
        {"a cancelled invoice", [&] { post(153, "30", "0001", 1, 3, 1, "0001"); }, false},
        {"revenue of document type 0", [&] { post(153, "30", "0001", 0, 2, 0, ""); }, true},
        {"its id under another group", [&] { post(153, "31", "0001", 1, 3, 0, ""); }, false},
        {"its goods line on another account's posting", [&] { post(120, "01", "0009", 1, 3, 0, "0001"); }, true},
    };
    messages.agreeToAll();
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        {
            // One commit: the fixture is not a user action posting piecemeal.
            db::Transaction t(c());
            for (const char* table : {"Stok_Tanim", "Kayit", "Cari_H", "Stok_H"})
                c().execute(QString("DELETE FROM ") + table);
            addItem("STK", {{"SID1", 1}, {"SID2", "0001"}});
            addOpening("0001", 5, 1, 10);
            addOpening("0001", 2, 1, 4, 153, "30", 1, 1);   // an older one, cancelled already
            k.fixture();
            t.commit();
        }
        load(w, "STK");
        ASSERT_EQ(w->SIDTEXT->text(), "0001");
        messages.clear();
        keys::click(w->SIL);
        keys::settle();
        if (k.refused) {
            EXPECT_EQ(messages.texts(), QStringList({kItemDeleteAsk, kItemMoved}));
            EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Stok_Tanim WHERE Sil = 0"), 1);
            EXPECT_EQ(count(c(), "SELECT Sil FROM Kayit WHERE Kayit_No = 1"), 0);
            EXPECT_EQ(w->SIDTEXT->text(), "0001");
        } else {
            EXPECT_EQ(messages.texts(), QStringList({kItemDeleteAsk, "Silme İşlemi Tamamlandı."}));
            EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Stok_Tanim WHERE Sil = 0"), 0);
            EXPECT_EQ(count(c(), "SELECT Sil FROM Kayit WHERE Kayit_No = 1"), 1);
            EXPECT_EQ(w->SIDTEXT->text(), "");
            EXPECT_EQ(w->STOKKODTEXT->text(), "");
        }
        // Other headers are never touched.
        EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Kayit WHERE Kayit_No > 2 AND Sil = 1"),
                  QString(k.name).startsWith("a cancelled") ? 1 : 0);
    }
    EXPECT_TRUE(errors.isEmpty());
}

// Without an item loaded, or with "No", nothing is deleted; an item another
// workstation deleted meanwhile is not found.
TEST_F(ItemSave, NothingIsDeletedWithoutAnItemOrAYes) {
    addItem("STK");
    addOpening(sidOf("STK"), 5, 1, 10);
    HIZMETTANIM* w = openCard();
    ASSERT_NE(w, nullptr);
    keys::click(w->SIL);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt Bulunamadı."});
    load(w, "STK");
    messages.clear();
    messages.answer(ui::Answer::No);
    keys::click(w->SIL);
    EXPECT_EQ(messages.texts(), QStringList{kItemDeleteAsk});
    // Another workstation deletes it meanwhile, its opening with it.
    EXPECT_TRUE(accounts::store::deleteItem(c(), sidOf("STK")));
    const int cancelled = count(c(), "SELECT COUNT(*) FROM Kayit WHERE Sil = 1");
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->SIL);
    EXPECT_EQ(messages.texts(), QStringList({kItemDeleteAsk, "Kayıt Bulunamadı."}));
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Kayit WHERE Sil = 1"), cancelled);
    EXPECT_TRUE(errors.isEmpty());
}

// ---- the store without a window ----

accounts::store::ItemSave itemRecord(const QString& code) {
    accounts::store::ItemSave s;
    s.Stok_Kodu = code;
    s.Stok_Adi = QStringLiteral("MAL ") + code;
    s.Stok_Grubu = QStringLiteral("30");
    s.Birim1 = QStringLiteral("ADET");
    s.KDV = QStringLiteral("18");
    s.service = false;
    s.Depo_Kodu = QStringLiteral("01");
    s.workDate = QDate(2009, 6, 1);
    return s;
}

TEST_F(ItemSave, TheStoreSavesAndDeletesWithoutAWindow) {
    accounts::store::ItemSave s = itemRecord("A1");
    s.openingQuantity = 4;
    s.purchasePrice = 2.5;
    const accounts::store::SavedItem first = accounts::store::saveItem(c(), s);
    EXPECT_EQ(first.SID2, "0001");
    ASSERT_TRUE(first.openingEntry);
    EXPECT_EQ(postings(), QStringList{"1 2009-06-01 B=153-30-0001 A=500-01-001 evr=0 isl=1 sil=0 YTL 10/0/0 "
                                      "vade=2009-06-01 | 0001 4 ADET DEVİR depo=01 lot=1"});

    // A new item's code refused as stored, whatever the case (Turkish rules).
    try {
        accounts::store::saveItem(c(), itemRecord(" a1 "));
        ADD_FAILURE() << "a taken code was saved";
    } catch (const accounts::store::ItemRefused& e) {
        EXPECT_EQ(e.number, err::DuplicateKey);
        EXPECT_EQ(e.field, accounts::store::ItemField::Code);
    }
    // A loaded item's code changed to another live item's: refused as for a new item.
    const accounts::store::SavedItem other = accounts::store::saveItem(c(), itemRecord("Z9"));
    accounts::store::ItemSave renamed = itemRecord("a1");
    renamed.SIDTEXT = other.SID2;
    renamed.basis = accounts::store::itemCardByCode(c(), QStringLiteral("Z9")).value().basis;   // as the card opens it
    try {
        accounts::store::saveItem(c(), renamed);
        ADD_FAILURE() << "two live items under one code";
    } catch (const accounts::store::ItemRefused& e) {
        EXPECT_EQ(e.number, err::DuplicateKey);
        EXPECT_EQ(e.field, accounts::store::ItemField::Code);
    }
    renamed.Stok_Kodu = "Z9 YENİ";
    EXPECT_EQ(accounts::store::saveItem(c(), renamed).Stok_Kodu, "Z9 YENİ");
    c().execute("DELETE FROM Stok_Tanim WHERE SID2 = ?", {other.SID2});
    // A loaded item that is gone, a warehouse without a live row: nothing written.
    accounts::store::ItemSave gone = itemRecord("B1");
    gone.SIDTEXT = "0042";
    accounts::store::ItemSave noWarehouse = itemRecord("B2");
    noWarehouse.Depo_Kodu = "77";
    try {
        accounts::store::saveItem(c(), gone);
        ADD_FAILURE() << "saved";
    } catch (const core::PostingRefused& e) {
        // Gone: nothing to reopen, the clerk enters it again.
        EXPECT_EQ(e.refusal.message, core::deletedElsewhere("Bu Kart", core::Undone::Save, core::enterAnew()));
    }
    try {
        accounts::store::saveItem(c(), noWarehouse);
        ADD_FAILURE() << "saved";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, err::NoCurrentRecord);
    }
    EXPECT_EQ(rows("Stok_Tanim"), 1);

    // A rewrite inside a caller's transaction joins it: the caller's rollback takes it back.
    const core::Basis opened = accounts::store::itemCardByCode(c(), QStringLiteral("A1")).value().basis;
    {
        db::Transaction t(c());
        accounts::store::ItemSave again = itemRecord("A1");
        again.SIDTEXT = first.SID2;
        again.basis = opened;
        again.KYT = QString::number(*first.openingEntry);
        again.openingQuantity = 8;
        again.purchasePrice = 2.5;
        accounts::store::saveItem(c(), again);
    }
    EXPECT_EQ(c().scalar("SELECT Tutar_Ytl FROM Cari_H").toDouble(), 10);

    EXPECT_TRUE(accounts::store::deleteItem(c(), "0001"));
    EXPECT_FALSE(accounts::store::deleteItem(c(), "0001"));
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Kayit WHERE Sil = 1"), 1);
    // A deleted item's number is not given again, and its code is free.
    EXPECT_EQ(accounts::store::saveItem(c(), itemRecord("A1")).SID2, "0002");
}

// The picture's file name is made safe; a failed save leaves an older picture
// as it was and no scratch copy behind; a new item never takes over a file it
// does not name.
TEST_F(ItemSave, ThePictureNameIsSafeAndAnOlderPictureSurvivesAFailure) {
    EXPECT_EQ(accounts::store::itemPictureName("a/../b"), "a____b.JPG");
    EXPECT_EQ(accounts::store::itemPictureName(".."), "__.JPG");
    EXPECT_EQ(accounts::store::itemPictureName(QString("x") + QChar(7) + "y:z"), "x_y_z.JPG");
    EXPECT_EQ(accounts::store::itemPictureName(" KOD "), "KOD.JPG");

    const QString images = folder.path() + "/images";
    QFile older(images + "/K1.JPG");
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("eski");
    older.close();
    QImage red(4, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString source = scratch.filePath("yeni.jpg");
    ASSERT_TRUE(red.save(source, "JPG"));

    FailingWrites refused(c(), {"Stok_H"}, 1, FailingWrites::Insert);
    accounts::store::ItemSave s = itemRecord("K1");
    s.openingQuantity = 1;
    s.picture = source;
    s.imagesFolder = images;
    EXPECT_THROW(accounts::store::saveItem(c(), s), AppError);
    EXPECT_EQ(pictures(), QStringList{"K1.JPG"});
    QFile kept(images + "/K1.JPG");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "eski");
    kept.close();

    refused.heal();
    s.Stok_Kodu = "k1";
    const QString saved = accounts::store::saveItem(c(), s).IMAGE_PATH;
    EXPECT_TRUE(QFileInfo(saved).fileName().startsWith("k1-")) << saved.toStdString();
    EXPECT_EQ(pictures().size(), 2);
    EXPECT_TRUE(pictures().contains("K1.JPG"));
    EXPECT_TRUE(pictures().contains(QFileInfo(saved).fileName()));
    EXPECT_FALSE(QImage(saved).isNull());
}

// A new item's save asks its code once (as typed, then near it) and both
// units by one statement, and reads nothing back for a basis: the card empties
// after a save. The refusals stand as they were.
TEST_F(ItemSave, ANewItemAsksItsCodeAndUnitsOnceAndReadsNoBasis) {
    accounts::store::ItemSave s = itemRecord("A1");
    s.Birim2 = QStringLiteral("ADET");
    {
        const accountstest::StatementTexts texts(c());
        accounts::store::saveItem(c(), s);
        EXPECT_EQ(texts.startingWith("SELECT 1 FROM Stok_Tanim WHERE Stok_Kodu"), 1);
        EXPECT_EQ(texts.naming({"FROM BRM"}), 1);
        EXPECT_EQ(texts.naming({" AS basis_index"}), 0);
    }
    for (const auto& [code, unit, unit2, field] :
         {std::tuple{" a1 ", "ADET", "", accounts::store::ItemField::Code},
          std::tuple{"B1", "YOK", "", accounts::store::ItemField::Unit},
          std::tuple{"B1", "ADET", "YOK", accounts::store::ItemField::Unit2}}) {
        SCOPED_TRACE(std::string(code) + " " + unit + " " + unit2);
        accounts::store::ItemSave refused = itemRecord(code);
        refused.Birim1 = unit;
        refused.Birim2 = unit2;
        try {
            accounts::store::saveItem(c(), refused);
            ADD_FAILURE() << "saved";
        } catch (const accounts::store::ItemRefused& e) {
            EXPECT_EQ(e.field, field);
        }
    }
    // No second unit is none to look for.
    accounts::store::ItemSave one = itemRecord("C1");
    one.Birim2 = QString();
    EXPECT_EQ(accounts::store::saveItem(c(), one).Stok_Kodu, "C1");
}

}  // namespace
