// Two workstations on one company file, desk B in a process of its own under
// clerk code "002", desk A the window under "001": an invoice open in
// "Cari İşlemler" (or a new one of listed lines) at desk A while desk B
// deletes it, cancels its VAT, saves it again, re-prices or invoices a line it
// lists, or saves it unchanged. Desk A's "Fatura Kaydet" is refused with a
// message and writes nothing, or saves with both desks' work whole. And what
// the rules must still let through: an invoice at 0 % VAT, a VAT that rounds
// to 0, an opened invoice saved again unchanged after the day's rates moved,
// one stored by an earlier build, one whose card moved to another group.
#include "billing/invoicing/store_lines.h"
#include "billing/invoicing/store_open.h"
#include "core/basis.h"
#include "core/ledger.h"
#include "invoicingfixture.h"
#include "shipment/store_lines.h"
#include "support/postedentry.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"

using namespace invoicingfixture;
namespace invstore = billing::invoicing::store;

namespace {

// The invoice as the window hands it to the save, at desk B: YTL, 18 %.
invstore::InvoiceRecord invoiceOf(const QString& number, const QString& net, const QString& vat) {
    invstore::InvoiceRecord r;
    r.account = QStringLiteral("ABC LTD");
    r.number = number;
    r.date = kDay;
    r.dueDate = kDay.addDays(30);
    r.service = QStringLiteral("NAKLİYE HİZMETİ");
    r.vatRate = QStringLiteral("18");
    r.currency = QStringLiteral("YTL");
    r.usdRate = QStringLiteral("30");
    r.euroRate = QStringLiteral("40");
    r.description = QStringLiteral(" TEMMUZ ");
    r.net = net;
    r.vat = vat;
    return r;
}

}  // namespace

// Desk B's work, through the store functions the windows call.
// Opens invoice args[0] and saves it with net args[1] and VAT args[2] (its stored amounts: unchanged).
DESK_B_ACTION(SaveInvoiceAgain) {
    const auto opened = invstore::openInvoice(b, args[0]);
    if (!opened) throw AppError(err::NoCurrentRecord, QStringLiteral("no invoice ") + args[0]);
    invstore::InvoiceRecord r = invoiceOf(opened->number, args[1], args[2]);
    r.description = opened->sale.Aciklama;
    r.vatIncluded = opened->vatIncluded == 1;   // as the window shows it
    for (const QStringList& cells : opened->lines) r.lines << invstore::ListedLine{cells.at(invstore::col::KayitNo).toLongLong(), true};
    r.saleEntry = QString::number(opened->sale.Kayit_No);
    r.vatEntry = opened->vatEntry ? QString::number(*opened->vatEntry) : QString();
    r.openedNumber = opened->number;
    r.basis = opened->basis;
    r.shown = opened->shown;
    const auto out = invstore::saveInvoice(b, r);
    if (out.refusal) throw AppError(err::ValidationRule, out.refusal->message);
}
// Lists ABC LTD's uninvoiced July lines and invoices line args[1] under number args[0].
DESK_B_ACTION(InvoiceLine) {
    const auto mid1 = QStringLiteral("0001");
    const invstore::ListedLines listed = invstore::uninvoicedLines(b, {mid1, QDate(2009, 7, 1), QDate(2009, 7, 31)});
    invstore::InvoiceRecord r = invoiceOf(args[0], QStringLiteral("1.000,00"), QStringLiteral("180,00"));
    for (const QStringList& cells : listed.rows) {
        const qint64 k = cells.at(invstore::col::KayitNo).toLongLong();
        r.lines << invstore::ListedLine{k, k == args[1].toLongLong()};
    }
    r.shown = listed.shown;
    r.shownCardId = mid1;
    r.shownTitle = r.account;
    const auto out = invstore::saveInvoice(b, r);
    if (out.refusal) throw AppError(err::ValidationRule, out.refusal->message);
}
// Sets load line args[0]'s YTL amount to args[1] (the same amount: saved unchanged).
DESK_B_ACTION(RepriceLoadLine) {
    auto l = shipment::store::loadLine(b, args[0].toLongLong());
    if (!l) throw AppError(err::NoCurrentRecord, QStringLiteral("no line ") + args[0]);
    l->Tutar_Ytl = args[1].toDouble();
    shipment::store::saveLoadLine(b, *l);
}
// Saves load line args[0] with the sender card args[1], as its shipment's save writes it.
DESK_B_ACTION(SetSender) {
    auto l = shipment::store::loadLine(b, args[0].toLongLong());
    if (!l) throw AppError(err::NoCurrentRecord, QStringLiteral("no line ") + args[0]);
    l->Gond = args[1];
    shipment::store::saveLoadLine(b, *l);
}
// Saves load line args[0] with "Poz.No." args[1], as its shipment's save writes it.
DESK_B_ACTION(SetPosition) {
    auto l = shipment::store::loadLine(b, args[0].toLongLong());
    if (!l) throw AppError(err::NoCurrentRecord, QStringLiteral("no line ") + args[0]);
    l->Poz_No = args[1];
    shipment::store::saveLoadLine(b, *l);
}
// "Cari Kartlar": card args[0] renamed to args[1], or deleted.
// "Stok Kartları": item args[0] renamed to args[1].
DESK_B_ACTION(RenameItem) { b.execute(QStringLiteral("UPDATE Stok_Tanim SET Stok_Adi = ? WHERE SID2 = ?"), {args[1], args[0]}); }
DESK_B_ACTION(RenameCard) { b.execute(QStringLiteral("UPDATE Hesaplar SET UNVAN = ? WHERE MID1 = ?"), {args[1], args[0]}); }
DESK_B_ACTION(DeleteCard) { b.execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = ?"), {args[0]}); }
DESK_B_ACTION(DeleteInvoice) {
    if (!invstore::deleteInvoice(b, args[0], core::session().UserCode)) throw AppError(err::NoCurrentRecord, QStringLiteral("nothing deleted"));
}
DESK_B_ACTION(CancelPosting) { core::CancelPosting(b, args[0].toLongLong()); }

namespace {

class TwoDesks : public InvoiceOfTwoLines {
public:
    CARI* opened(const QString& number) {
        CARI* w = open();
        if (!w) return nullptr;
        w->FTRAC(number);
        keys::settle();
        return w->TxtKytNo->text().isEmpty() ? nullptr : w;
    }
    // The window listing ABC LTD's July lines with line `marked` marked, for a new invoice of that number.
    CARI* listed(qint64 marked, const QString& number) {
        CARI* w = open();
        if (!w) return nullptr;
        setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
        chooseAccount(w, QStringLiteral("ABC LTD"));
        const int row = int(column(w, invstore::col::KayitNo).indexOf(QString::number(marked)));
        if (row < 0) return nullptr;
        keys::clickCell(w->GRID1, row, invstore::col::Mark);
        keys::settle();
        w->TxtFtr->setText(number);
        w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
        return w;
    }
    static void save(CARI* w) {
        keys::click(w->BtnKyt);
        keys::settle();
    }

public:
    using InvoiceOfTwoLines::a;
    using InvoiceOfTwoLines::b;
    DeskBProcess deskB{folder.companyConnectionString(QStringLiteral("TEST"))};
    static inline const QString B = QStringLiteral("002");
};

class StillSaves : public TwoDesks {};

const QString kDeleted = QStringLiteral("Bu Fatura Başka Bir İş İstasyonunda Silinmiş. Kayıt Yapılmadı. Lütfen "
                                        "Sevkiyatları \"Göster\" İle Yeniden Listeleyiniz.");
// The refusal names what desk B changed.
QString invoiceChanged(const char* what, const char* undone = "Kayıt Yapılmadı.") {
    return QStringLiteral("Bu Fatura Başka Bir İş İstasyonunda Değiştirilmiş (%1). %2 Lütfen Faturayı Yeniden Açınız.")
        .arg(QString::fromUtf8(what), QString::fromUtf8(undone));
}
const QString kSaved = QStringLiteral("Kayıt İşlemi Tamamlandı");
// The refusals name the line (its shipment) and what changed.
const QString kRepriced = QStringLiteral("1 No.lu Seferin Sevkiyatı Başka Bir İş İstasyonunda Değiştirilmiş "
                                         "(Tutar YTL: \"1.000,00\" İken \"1.200,00\"). Kayıt Yapılmadı. "
                                         "Lütfen Listeyi \"Göster\" İle Yeniden Alınız.");
// A line of an opened invoice: the invoice is opened again.
const QString kRepricedHeld = QStringLiteral("1 No.lu Seferin Sevkiyatı Başka Bir İş İstasyonunda Değiştirilmiş "
                                             "(Tutar YTL: \"1.000,00\" İken \"1.200,00\"). Kayıt Yapılmadı. "
                                             "Lütfen Faturayı Yeniden Açınız.");

}  // namespace

// An opened invoice: desk B deletes it, cancels its VAT, saves it again with
// another amount, re-prices a line it holds, before desk A saves it or between
// desk A's read and its first paint. Refused, nothing written.
TEST_F(TwoDesks, AnInvoiceChangedAtAnotherDeskIsNotSavedOver) {
    struct Case {
        const char* name;
        bool beforePaint;   // desk B's work comes between desk A's read and its first paint
        std::function<void(TwoDesks&, const invstore::SavedInvoice&, const QString& number)> deskB;
        QString said;
    };
    const auto deletes = [](TwoDesks& t, const invstore::SavedInvoice&, const QString& n) { t.deskB.run("DeleteInvoice", B, {n}); };
    const auto resaves = [](TwoDesks& t, const invstore::SavedInvoice&, const QString& n) {
        t.deskB.run("SaveInvoiceAgain", B, {n, "900,00", "162,00"});
    };
    const auto reprices = [](TwoDesks& t, const invstore::SavedInvoice&, const QString&) {
        t.deskB.run("RepriceLoadLine", B, {QString::number(t.a), "1200"});
    };
    const Case cases[] = {
        {"deletes it", false, deletes, kDeleted},
        {"cancels its VAT posting", false,
         [](TwoDesks& t, const invstore::SavedInvoice& s, const QString&) { t.deskB.run("CancelPosting", B, {QString::number(s.vatEntry)}); },
         kDeleted},
        {"saves it again with another amount", false, resaves, invoiceChanged("Tutar")},
        {"re-prices a line it holds", false, reprices, kRepricedHeld},
        {"saves it again with another amount before the first paint", true, resaves, invoiceChanged("Tutar")},
        {"re-prices a line it holds before the first paint", true, reprices, kRepricedHeld},
    };
    int number = 300;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0, Ftr_No = '', Tutar_Ytl = 1000 WHERE Kayit_No = ?"), {a});
        const invstore::InvoiceRecord r = record(QString::number(++number));
        const auto stored = saveAsRead(db(), r);
        ASSERT_FALSE(stored.refusal);
        if (k.beforePaint) core::setAfterLoadHook([&] { k.deskB(*this, stored.saved, r.number); });
        CARI* w = opened(r.number);
        core::setAfterLoadHook({});
        ASSERT_NE(w, nullptr);
        if (!k.beforePaint) k.deskB(*this, stored.saved, r.number);
        w->TxtAck->setText(QStringLiteral("DÜZELTİLDİ"));
        const QStringList before = contentsOf(db());
        messages.clear();
        errors.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{k.said});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(contentsOf(db()), before) << "desk A wrote over desk B";
    }
    // The invoice whose VAT desk B cancelled stands without it: the file holds
    // what desk B left, which no document of this program leaves.
    leavesDisagreement({QStringLiteral("canlı faturanın KDV kaydı yok: ") + QString::number(
                            db().scalar("SELECT MIN(Kayit_No) FROM Kayit WHERE Evrak_No = '302' AND Sil = 0").toLongLong())});
}

// A new invoice of a listed line: desk B re-prices that line (1000 -> 1200)
// or invoices it, after the list or between the list's read and its paint. Desk A's invoice
// would charge 1000 for a line that now reads 1200, or take a line another
// invoice holds: refused, naming the line and what changed, nothing written.
TEST_F(TwoDesks, ANewInvoiceOfALineChangedAtAnotherDeskIsRefused) {
    struct Case {
        const char* name;
        bool beforePaint;
        const char* action;
        QStringList args;
        QString said;
    };
    const Case cases[] = {
        {"re-prices it", false, "RepriceLoadLine", {"@", "1200"}, kRepriced},
        {"invoices it", false, "InvoiceLine", {"777", "@"},
         "1 No.lu Seferin Sevkiyatı Başka Bir İş İstasyonunda 777 No.lu Faturaya Kaydedilmiş. Kayıt Yapılmadı. "
         "Lütfen Listeyi \"Göster\" İle Yeniden Alınız."},
        {"re-prices it before the first paint", true, "RepriceLoadLine", {"@", "1200"}, kRepriced},
        // The other card of the title the list shows: the same cell, another sender.
        {"gives it another sender of the same title", false, "SetSender", {"@", "0005"},
         "1 No.lu Seferin Sevkiyatı Başka Bir İş İstasyonunda Değiştirilmiş (Gönderen). Kayıt Yapılmadı. "
         "Lütfen Listeyi \"Göster\" İle Yeniden Alınız."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0, Ftr_No = '', Tutar_Ytl = 1000, Gond = '0004' "
                                    "WHERE Kayit_No = ?"),
                     {a});
        db().execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Evrak_No = '777'"));
        QStringList args = k.args;
        args.replaceInStrings(QStringLiteral("@"), QString::number(a));
        const auto deskBWork = [&] { deskB.run(QString::fromLatin1(k.action), B, args); };
        if (k.beforePaint) core::setAfterLoadHook(deskBWork);
        CARI* w = listed(a, QStringLiteral("245"));
        core::setAfterLoadHook({});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->TxtTplm->text(), "1.000,00");
        if (!k.beforePaint) deskBWork();
        const QStringList before = contentsOf(db());
        messages.clear();
        errors.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{k.said});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(contentsOf(db()), before) << "desk A wrote over desk B";
        EXPECT_EQ(keys::focusedName(), "TxtFtr") << "the refusal's box";
        w->setUnsavedEdits(false);
    }
}

// Two clerks invoicing one customer: desk A marks line a while desk B
// invoices line b, re-prices it or saves its shipment with another "Poz.No.".
// Desk A's invoice stands on line a only: it is saved, and line b stays as
// desk B left it (invoiced under desk B's invoice, never written back to not
// invoiced).
TEST_F(StillSaves, AnInvoiceOfOneLineWhileAnotherDeskWorksOnAnother) {
    const struct {
        const char* name;
        const char* action;
        QStringList args;   // "@" is line b
        const char* lineB;  // line b afterwards: Ftr|Ftr_No|Tutar_Ytl|Poz_No
    } cases[] = {
        {"invoices line b", "InvoiceLine", {"777", "@"}, "1|777|500|"},
        {"re-prices line b", "RepriceLoadLine", {"@", "650"}, "0||650|"},
        {"saves line b with another Poz.No.", "SetPosition", {"@", "P-7"}, "0||500|P-7"},
    };
    int number = 500;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0, Ftr_No = '', Poz_No = '' WHERE Kayit_No IN (?, ?)"), {a, b});
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Tutar_Ytl = 500 WHERE Kayit_No = ?"), {b});
        db().execute(QStringLiteral("UPDATE Kayit SET Sil = 1 WHERE Evrak_No IN ('777', ?)"), {QString::number(number)});
        CARI* w = listed(a, QString::number(++number));
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->GRID1->Rows(), 3) << "both lines listed";
        QStringList args = k.args;
        args.replaceInStrings(QStringLiteral("@"), QString::number(b));
        deskB.run(QString::fromLatin1(k.action), B, args);
        messages.clear();
        errors.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{kSaved});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Kayit_No = %1 AND Ftr = 1 AND "
                                             "Ftr_No = '%2'").arg(a).arg(number)),
                  1)
            << "line a on desk A's invoice";
        QString lineB;
        db().each(QStringLiteral("SELECT Ftr, Ftr_No, Tutar_Ytl, Poz_No FROM Sefer_H_Yd WHERE Kayit_No = ?"), {b},
                  [&](const db::Row& r) {
                      lineB = QStringLiteral("%1|%2|%3|%4").arg(r.text(0), r.text(1), r.text(2), r.text(3));
                  });
        EXPECT_EQ(lineB, QString::fromUtf8(k.lineB)) << "line b as desk B left it";
        w->setUnsavedEdits(false);
    }
}

// The customer's card renamed in "Cari Kartlar" at desk B while desk A has
// its opened invoice, or a new invoice of its lines, on screen: desk A's
// "Fatura Kaydet" saves onto that card as it stands now.
TEST_F(StillSaves, AnInvoiceWhoseCardWasRenamedMeanwhile) {
    ASSERT_FALSE(saveAsRead(db(), record(QStringLiteral("245"))).refusal);
    const struct {
        const char* name;
        std::function<CARI*(TwoDesks&)> show;
        const char* number;
    } cases[] = {
        {"an opened invoice", [](TwoDesks& t) { return t.opened(QStringLiteral("245")); }, "245"},
        {"a new invoice", [](TwoDesks& t) { return t.listed(t.b, QStringLiteral("246")); }, "246"},
    };
    int rename = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        db().execute(QStringLiteral("UPDATE Hesaplar SET UNVAN = 'ABC LTD' WHERE MID1 = '0001'"));
        CARI* w = k.show(*this);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->CmbHsp->text(), "ABC LTD");
        deskB.run("RenameCard", B, {"0001", QStringLiteral("ABC A.Ş. %1").arg(++rename)});
        w->TxtAck->setText(QStringLiteral("AĞUSTOS"));
        messages.clear();
        errors.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{kSaved});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM Kayit k JOIN Cari_H h ON h.Kayit_No = k.Kayit_No "
                                             "WHERE k.Evrak_No = '%1' AND k.Sil = 0 AND k.B_MID = '0001' "
                                             "AND h.Aciklama = 'AĞUSTOS'").arg(QLatin1String(k.number))),
                  2);
    }
}

// Desk B renames the service item while desk A shows it (an opened invoice,
// or a new one whose service was chosen in its box): desk A's save goes onto
// that item under its code, as a renamed card does.
TEST_F(StillSaves, AnInvoiceWhoseServiceItemWasRenamedMeanwhile) {
    ASSERT_FALSE(saveAsRead(db(), record(QStringLiteral("245"))).refusal);
    const struct {
        const char* name;
        std::function<CARI*(TwoDesks&)> show;
        const char* number;
    } cases[] = {
        {"an opened invoice", [](TwoDesks& t) { return t.opened(QStringLiteral("245")); }, "245"},
        {"a new invoice",
         [](TwoDesks& t) {
             CARI* w = t.listed(t.b, QStringLiteral("246"));
             if (!w) return w;
             keys::focus(w->Cmbİcr);
             keys::focus(w->TxtAck);
             keys::settle();
             return w;
         },
         "246"},
    };
    int rename = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        db().execute(QStringLiteral("UPDATE Stok_Tanim SET Stok_Adi = 'NAKLİYE HİZMETİ' WHERE SID2 = '0101'"));
        CARI* w = k.show(*this);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->Cmbİcr->text(), "NAKLİYE HİZMETİ");
        deskB.run("RenameItem", B, {"0101", QStringLiteral("TAŞIMA HİZMETİ %1").arg(++rename)});
        w->TxtAck->setText(QStringLiteral("AĞUSTOS"));
        messages.clear();
        errors.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{kSaved});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(count(db(), QStringLiteral("SELECT COUNT(*) FROM Kayit k JOIN Stok_H s ON s.Kayit_No = k.Kayit_No "
                                             "JOIN Cari_H h ON h.Kayit_No = k.Kayit_No WHERE k.Evrak_No = '%1' "
                                             "AND k.Sil = 0 AND s.Stok_Kodu = '0101' AND h.Aciklama = 'AĞUSTOS'")
                                  .arg(QLatin1String(k.number))),
                  1);
    }
    db().execute(QStringLiteral("UPDATE Stok_Tanim SET Stok_Adi = 'NAKLİYE HİZMETİ' WHERE SID2 = '0101'"));
}

// The card deleted at desk B meanwhile: refused, naming the card, nothing written.
TEST_F(TwoDesks, AnInvoiceWhoseCardWasDeletedMeanwhileIsRefusedNamingIt) {
    ASSERT_FALSE(saveAsRead(db(), record(QStringLiteral("245"))).refusal);
    CARI* w = opened(QStringLiteral("245"));
    ASSERT_NE(w, nullptr);
    deskB.run("DeleteCard", B, {"0001"});
    const QStringList before = contentsOf(db());
    messages.clear();
    errors.clear();
    save(w);
    EXPECT_EQ(messages.texts(),
              QStringList{"\"ABC LTD\" Cari Kartı Başka Bir İş İstasyonunda Silinmiş. Kayıt Yapılmadı. Lütfen Hesap "
                          "Adı Kutusundan Başka Bir Hesap Seçiniz."});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(contentsOf(db()), before);
    EXPECT_EQ(keys::focusedName(), "CmbHsp");
    db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '0001'"));
}

// Desk B saves the opened invoice unchanged, or writes its line back
// unchanged, under its own clerk code: desk A's save of a new description goes
// through, and desk B's save stays whole under it.
TEST_F(StillSaves, AnInvoiceAnotherClerkSavedUnchanged) {
    const struct {
        const char* name;
        std::function<void(TwoDesks&)> deskB;
    } cases[] = {
        {"the invoice", [](TwoDesks& t) { t.deskB.run("SaveInvoiceAgain", B, {"245", "1.000,00", "180,00"}); }},
        {"its line", [](TwoDesks& t) { t.deskB.run("RepriceLoadLine", B, {QString::number(t.a), "1000"}); }},
    };
    ASSERT_FALSE(saveAsRead(db(), record()).refusal);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        CARI* w = opened(QStringLiteral("245"));
        ASSERT_NE(w, nullptr);
        k.deskB(*this);
        w->TxtAck->setText(QStringLiteral("AĞUSTOS"));
        messages.clear();
        save(w);
        EXPECT_EQ(messages.texts(), QStringList{kSaved});
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Cari_H WHERE Aciklama = 'AĞUSTOS'"), 2) << "desk A's text";
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Cari_H h JOIN Kayit k ON k.Kayit_No = h.Kayit_No "
                              "WHERE k.Evrak_No = '245' AND k.Sil = 0 AND h.Tutar_Ytl IN (1000, 180)"),
                  2);
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sefer_H_Yd WHERE Ftr = 1 AND Ftr_No = '245' AND Tutar_Ytl = 1000"), 1);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}

// "KDV Dahil" stored as -1 by another tool shows ticked, as any flag but 0
// does: desk B saves the invoice unchanged and writes nothing, so desk A's save
// of a new description is not refused, and the flag stays as stored.
TEST_F(StillSaves, AnInvoiceWhoseVatIncludedIsStoredAsMinusOne) {
    ASSERT_FALSE(saveAsRead(db(), record()).refusal);
    db().execute(QStringLiteral("UPDATE Fatura SET Kdv_Dahil = -1, Genel_Toplam_Isk = 1 WHERE Evrak_No = '245'"));
    CARI* w = opened(QStringLiteral("245"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->OpKdvD->value()) << "shown as included";
    deskB.run("SaveInvoiceAgain", B, {"245", "1.000,00", "180,00"});
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Fatura WHERE Evrak_No = '245' AND Kdv_Dahil = -1"), 1)
        << "desk B's unchanged save wrote nothing";
    w->TxtAck->setText(QStringLiteral("AĞUSTOS"));
    messages.clear();
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{kSaved});
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Cari_H WHERE Aciklama = 'AĞUSTOS'"), 2) << "desk A's text";
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Fatura WHERE Evrak_No = '245' AND Kdv_Dahil = -1 "
                          "AND Genel_Toplam_Isk = 1"),
              1)
        << "what nobody changed stays as stored";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// An invoice opened as 245 with invoice 246's number typed over its own: the
// save is refused and invoice 246 stays as it was.
TEST_F(TwoDesks, AnotherInvoicesNumberTypedOverTheOpenedOnesIsRefused) {
    ASSERT_FALSE(saveAsRead(db(), record(QStringLiteral("245"))).refusal);
    auto other = record(QStringLiteral("246"));
    other.lines = {{b, true}};
    other.net = QStringLiteral("500,00");
    other.vat = QStringLiteral("90,00");
    ASSERT_FALSE(saveAsRead(db(), other).refusal);
    CARI* w = opened(QStringLiteral("245"));
    ASSERT_NE(w, nullptr);
    const QStringList before = contentsOf(db());
    keys::retype(w->TxtFtr, QStringLiteral("246"));
    messages.clear();
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{"Bu Fatura Noya ait zaten bir kayıt var"});
    EXPECT_EQ(contentsOf(db()), before);
}

// The customer's card moved to group 02 in "Cari Kartlar" (its postings stay
// in 01): the opened invoice saves again, onto the card where it stands now.
TEST_F(StillSaves, AnInvoiceWhoseCardMovedToAnotherGroup) {
    ASSERT_FALSE(saveAsRead(db(), record()).refusal);
    db().execute(QStringLiteral("UPDATE Hesaplar SET Grupkod = '02' WHERE MID1 = '0001'"));
    CARI* w = opened(QStringLiteral("245"));
    ASSERT_NE(w, nullptr);
    messages.clear();
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{kSaved});
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '245' AND Sil = 0 AND B_MID = '0001' AND B_Gr = '02'"), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(StillSaves, InvoicesTheRulesMustLetThrough) {
    // At 0 % (an exempt service) and at a rate whose VAT rounds to 0.
    const struct {
        const char *name, *rate, *net, *vat;
    } cases[] = {
        {"0 % VAT", "0", "1.000,00", "0,00"},
        {"VAT rounding to 0", "8", "0,04", "0,00"},
    };
    int number = 400;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        invstore::InvoiceRecord r = record(QString::number(++number));
        r.vatRate = QString::fromLatin1(k.rate);
        r.net = QString::fromLatin1(k.net);
        r.vat = QString::fromLatin1(k.vat);
        r.lines = {{number == 401 ? a : b, true}};
        const auto out = saveAsRead(db(), r);
        ASSERT_FALSE(out.refusal) << out.refusal->message.toStdString();
        const auto vat = testposted::postedEntry(db(), out.saved.vatEntry);
        ASSERT_TRUE(vat);
        EXPECT_EQ(vat->local, 0);
        EXPECT_FALSE(vat->cancelled);
    }
}

// Opened and saved unchanged after the dashboard's rates moved, a USD invoice
// posts what it posted.
TEST_F(StillSaves, AnOpenedInvoiceSavedAgainUnchangedAfterTheRatesMoved) {
    invstore::InvoiceRecord r = record();
    r.currency = QStringLiteral("USD");
    r.net = QStringLiteral("500,00");   // line a's USD amount at 18 %
    r.vat = QStringLiteral("90,00");
    const auto stored = saveAsRead(db(), r);
    ASSERT_FALSE(stored.refusal);
    CARI* w = opened(r.number);
    ASSERT_NE(w, nullptr);
    if (MAIN* m = ui::forms().find<MAIN>()) {
        m->TxtDvz1Kur->setText(QStringLiteral("35,1234"));
        m->TxtDvz2Kur->setText(QStringLiteral("41,0000"));
        m->showWindow();
        keys::settle();
        w->showWindow();
        keys::settle();
    }
    const auto before = testposted::livePostingsOfNumber(db(), r.number);
    messages.clear();
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    const auto after = testposted::livePostingsOfNumber(db(), r.number);
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].entry, before[i].entry);
        EXPECT_EQ(after[i].rate, before[i].rate);
        EXPECT_EQ(after[i].local, before[i].local);
        EXPECT_EQ(after[i].usd, before[i].usd);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// An invoice an earlier build stored (its number kept as "0245", no extras row)
// opens by its number and saves again unchanged: the same two postings, the
// same amounts, its lines still its own.
TEST_F(StillSaves, AnInvoiceStoredByAnEarlierBuildSavesAgainUnchanged) {
    const invstore::InvoiceRecord r = record();
    const auto stored = saveAsRead(db(), r);
    ASSERT_FALSE(stored.refusal);
    db().execute(QStringLiteral("UPDATE Kayit SET Evrak_No = '0245' WHERE Evrak_No = '245'"));
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr_No = '0245' WHERE Ftr_No = '245'"));
    db().execute(QStringLiteral("DELETE FROM Fatura"));
    const auto before = testposted::livePostingsOfNumber(db(), QStringLiteral("0245"));
    ASSERT_EQ(before.size(), 2);
    CARI* w = opened(QStringLiteral("245"));
    ASSERT_NE(w, nullptr);
    messages.clear();
    save(w);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    QList<testposted::PostedEntry> after = testposted::livePostingsOfNumber(db(), QStringLiteral("0245"));
    if (after.isEmpty()) after = testposted::livePostingsOfNumber(db(), QStringLiteral("245"));
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].entry, before[i].entry);
        EXPECT_EQ(after[i].local, before[i].local);
        EXPECT_EQ(after[i].vatRate, before[i].vatRate);
    }
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sefer_H_Yd WHERE Ftr = 1"), 1) << "its line stays invoiced";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// "Sil" of an opened invoice desk B deleted meanwhile says it was not found
// and deletes nothing (desk B's delete stays as it was, under its clerk code).
TEST_F(TwoDesks, DeletingAnInvoiceAnotherDeskDeletedSaysItWasGone) {
    ASSERT_FALSE(saveAsRead(db(), record()).refusal);
    CARI* w = opened(QStringLiteral("245"));
    ASSERT_NE(w, nullptr);
    deskB.run("DeleteInvoice", B, {"245"});
    const QStringList before = contentsOf(db());
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"Belirtilen No.lu Fatura Silinecektir. Devam Edilsin mi?",
                                             "Belirtilen No.lu Fatura Bulunamadı. Silme İşlemi Yapılmadı."}));
    EXPECT_EQ(contentsOf(db()), before);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '245' AND Sil = 1 AND User_Code = '002'"), 2);
}

namespace {
const QString kDeleteQuestion = QStringLiteral("Belirtilen No.lu Fatura Silinecektir. Devam Edilsin mi?");
}  // namespace

// "Sil" of an opened invoice desk B saved again with another amount or whose
// VAT posting it cancelled, after desk A's load or between its read and its
// first paint: refused with the message, nothing deleted; opened again, "Sil"
// deletes the invoice as desk B left it, its line uninvoiced.
TEST_F(TwoDesks, SilOfAnInvoiceChangedAtAnotherDeskIsRefusedUntilOpenedAgain) {
    const struct {
        const char* name;
        bool beforePaint;
        bool cancelVat;
    } cases[] = {
        {"saved again with another amount", false, false},
        {"saved again with another amount before the first paint", true, false},
        {"its VAT posting cancelled", false, true},
    };
    int number = 400;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0, Ftr_No = '', Tutar_Ytl = 1000 WHERE Kayit_No = ?"), {a});
        const invstore::InvoiceRecord r = record(QString::number(++number));
        const auto stored = saveAsRead(db(), r);
        ASSERT_FALSE(stored.refusal);
        const auto deskBWork = [&] {
            if (k.cancelVat) deskB.run("CancelPosting", B, {QString::number(stored.saved.vatEntry)});
            else deskB.run("SaveInvoiceAgain", B, {r.number, "900,00", "162,00"});
        };
        if (k.beforePaint) core::setAfterLoadHook(deskBWork);
        CARI* w = opened(r.number);
        core::setAfterLoadHook({});
        ASSERT_NE(w, nullptr);
        if (!k.beforePaint) deskBWork();
        const QStringList before = contentsOf(db());
        messages.clear();
        errors.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->StyleButon1);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList({kDeleteQuestion, invoiceChanged(k.cancelVat ? "KDV" : "Tutar",
                                                                                 "Silme İşlemi Yapılmadı.")}));
        EXPECT_EQ(contentsOf(db()), before) << "nothing deleted";
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();

        messages.byDefault(ui::Answer::Ok);
        w = opened(r.number);
        ASSERT_NE(w, nullptr);
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->StyleButon1);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList({kDeleteQuestion, "Silme İşlemi Tamamlandı."}));
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Evrak_No = ? AND Sil = 0", {r.number}), 0)
            << "a posting of the invoice stays live";
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sefer_H_Yd WHERE Ftr = 1"), 0) << "its line stays invoiced";
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}

// "Sil" still deletes an opened invoice nothing it shows changed in: desk B
// saved it unchanged under its clerk code, wrote its line back unchanged, or
// renamed its card; or an earlier build stored it ("0245", no extras row).
TEST_F(StillSaves, SilDeletesAnInvoiceNothingItShowsChanged) {
    const struct {
        const char* name;
        std::function<void(TwoDesks&)> deskB;
        bool earlierBuild;
    } cases[] = {
        {"saved unchanged", [](TwoDesks& t) { t.deskB.run("SaveInvoiceAgain", B, {"245", "1.000,00", "180,00"}); }, false},
        {"its line written back unchanged",
         [](TwoDesks& t) { t.deskB.run("RepriceLoadLine", B, {QString::number(t.a), "1000"}); }, false},
        {"its card renamed", [](TwoDesks& t) { t.deskB.run("RenameCard", B, {"0001", "ABC YENİ"}); }, false},
        {"stored by an earlier build", [](TwoDesks&) {}, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        db().execute(QStringLiteral("UPDATE Hesaplar SET UNVAN = 'ABC LTD' WHERE MID1 = '0001'"));
        db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 0, Ftr_No = '', Tutar_Ytl = 1000 WHERE Kayit_No = ?"), {a});
        ASSERT_FALSE(saveAsRead(db(), record()).refusal);
        if (k.earlierBuild) {
            db().execute(QStringLiteral("UPDATE Kayit SET Evrak_No = '0245' WHERE Evrak_No = '245' AND Sil = 0"));
            db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr_No = '0245' WHERE Ftr_No = '245'"));
            db().execute(QStringLiteral("DELETE FROM Fatura"));
        }
        CARI* w = opened(QStringLiteral("245"));
        ASSERT_NE(w, nullptr);
        k.deskB(*this);
        messages.clear();
        errors.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->StyleButon1);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList({kDeleteQuestion, "Silme İşlemi Tamamlandı."}));
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Evrak_No IN ('245', '0245') AND Sil = 0"), 0);
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Sefer_H_Yd WHERE Ftr = 1"), 0);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
    db().execute(QStringLiteral("UPDATE Hesaplar SET UNVAN = 'ABC LTD' WHERE MID1 = '0001'"));
}
