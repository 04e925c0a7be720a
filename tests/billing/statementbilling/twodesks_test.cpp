// Two workstations on this folder's documents, desk B in a process of its own
// under clerk code "002", and what must still save. The statement's invoice
// panel at desk A with a line marked (100,00) while desk B re-prices it to
// 150,00, invoices it, deletes it or deletes the statement's card; a cash
// transaction open at desk A while desk B deletes it, changes its amount or
// deletes the card it is on, after desk A's load or between its read and its
// first paint. Desk A's save is refused with a message, writes nothing and
// reports no error. Desk B's unchanged save and a card moved to another
// group must not refuse desk A.
#include "billing/invoicing/store_lines.h"
#include "billing/invoicing/store_save.h"
#include "billing/statementbilling/KASAISLEM.h"
#include "billing/statementbilling/store_cash.h"
#include "cashtest.h"
#include "core/basis.h"
#include "platform/forms/picktargets.h"
#include "shipment/store_lines.h"
#include "statementbillingtest.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"

namespace {
namespace cs = billing::statementbilling::store;
const QString B = QStringLiteral("002");
}  // namespace

// Desk B's work, through the store functions the windows call.
// Invoices load line args[1] under number args[0] in "Cari İşlemler", as listed just now.
DESK_B_ACTION(InvoiceLine) {
    namespace inv = billing::invoicing::store;
    inv::InvoiceRecord r;
    r.account = QStringLiteral("ABC LTD");
    // Listed for the card 0001: the window holds it (another card has its title).
    r.shownCardId = QStringLiteral("0001");
    r.shownTitle = r.account;
    r.number = args[0];
    r.date = r.dueDate = statementbilling::kDay;
    r.service = QStringLiteral("NAKLİYE HİZMETİ");
    r.vatRate = QStringLiteral("18");
    r.currency = QStringLiteral("YTL");
    r.net = QStringLiteral("100,00");
    r.vat = QStringLiteral("18,00");
    r.lines = {{args[1].toLongLong(), true}};
    r.shown.noteAll(inv::linesNow(b, {args[1].toLongLong()}));
    const auto out = inv::saveInvoice(b, r);
    if (out.refusal) throw AppError(err::ValidationRule, out.refusal->message);
}
// Sets load line args[0]'s YTL amount to args[1] (the same amount: written back unchanged).
DESK_B_ACTION(RepriceLoadLine) {
    auto l = shipment::store::loadLine(b, args[0].toLongLong());
    if (!l) throw AppError(err::NoCurrentRecord, QStringLiteral("no line ") + args[0]);
    l->Tutar_Ytl = args[1].toDouble();
    shipment::store::saveLoadLine(b, *l);
}
// Saves load line args[0] with "Poz.No." args[1], as its shipment's save writes it.
DESK_B_ACTION(SetPosition) {
    auto l = shipment::store::loadLine(b, args[0].toLongLong());
    if (!l) throw AppError(err::NoCurrentRecord, QStringLiteral("no line ") + args[0]);
    l->Poz_No = args[1];
    shipment::store::saveLoadLine(b, *l);
}
DESK_B_ACTION(DeleteLoadLine) { shipment::store::removeLoadLine(b, args[0].toLongLong(), std::nullopt, false); }
DESK_B_ACTION(DeleteCard) { b.execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = ?"), {args[0]}); }
// "Stok Kartları": item args[0] renamed to args[1].
DESK_B_ACTION(RenameServiceItem) {
    b.execute(QStringLiteral("UPDATE Stok_Tanim SET Stok_Adi = ? WHERE SID2 = ?"), {args[1], args[0]});
}
DESK_B_ACTION(RenameCard) { b.execute(QStringLiteral("UPDATE Hesaplar SET UNVAN = ? WHERE MID1 = ?"), {args[1], args[0]}); }
DESK_B_ACTION(MoveCard) { b.execute(QStringLiteral("UPDATE Hesaplar SET Grupkod = ? WHERE MID1 = ?"), {args[1], args[0]}); }
DESK_B_ACTION(DeleteCash) {
    if (!cs::deleteCashTransaction(b, args[0].toLongLong())) throw AppError(err::NoCurrentRecord, QStringLiteral("gone"));
}
// Opens cash transaction args[0] and saves it with YTL amount args[1] (its own: unchanged).
DESK_B_ACTION(SaveCash) {
    const auto l = cs::loadCashTransaction(b, args[0]);
    if (!l) throw AppError(err::NoCurrentRecord, QStringLiteral("no transaction ") + args[0]);
    cs::CashTransaction t = cashtest::collectionOf(l->date, args[1]);
    t.key = args[0];
    t.dueDate = l->dueDate;
    t.documentNumber = l->documentNumber;
    t.description = l->description;
    t.loadedDebit = l->debit.account;
    t.loadedDebitName = l->debit.name.value_or(QString());
    t.loadedCredit = l->credit.account;
    t.loadedCreditName = l->credit.name.value_or(QString());
    t.basis = l->basis;
    const auto out = cs::saveCashTransaction(b, t);
    if (out.refusal) throw AppError(err::ValidationRule, out.refusal->message);
}

namespace {

// The refusal names the line (its shipment) and what changed.
const QString kRepriced = QStringLiteral("1 No.lu Seferin Sevkiyatı Başka Bir İş İstasyonunda Değiştirilmiş "
                                         "(Tutar YTL: \"100,00\" İken \"150,00\"). Kayıt Yapılmadı. "
                                         "Lütfen Listeyi \"Ara\" İle Yeniden Alınız.");

// A cash transaction whose amount desk B changed: the refusal names the field.
const QString kCashAmountChanged = QStringLiteral(
    "Bu İşlem Başka Bir İş İstasyonunda Değiştirilmiş (Tutar YTL). Kayıt Yapılmadı. Lütfen İşlemi Yeniden Açınız.");

class TwoDesks : public StatementBillingTest {
protected:
    // A collection of the statement's customer, as the cash window hands it over.
    // Two live cards are titled "ABC LTD": the collection holds the statement's
    // card, as its "Tahsilat" hands it over.
    static cs::CashTransaction collection(const QString& ytl) {
        cs::CashTransaction t = cashtest::collectionOf(kDay, ytl);
        t.loadedCredit = core::PostingAccount{120, QStringLiteral("01"), QStringLiteral("0001")};
        t.loadedCreditName = t.credit;
        return t;
    }
    // Stored, then opened by its number as the statement's row opens it.
    KASAISLEM* opened(const cs::CashTransaction& t, qint64& entry) {
        const cs::CashSaveOutcome out = cashtest::saveAsRead(db(), t);
        if (out.refusal) return nullptr;
        entry = out.entry;
        return openedAt(entry);
    }
    KASAISLEM* openedAt(qint64 entry) {
        auto* w = dynamic_cast<KASAISLEM*>(ui::forms().open(QStringLiteral("KASAISLEM")));
        if (!w) return nullptr;
        keys::settle();
        w->KytNo->setText(QString::number(entry));
        keys::focus(w->KytNo);
        keys::press(Qt::Key_Return);
        keys::settle();
        return w->TxtEvrNo->text().isEmpty() ? nullptr : w;
    }
    // The panel of the statement of 0001 with the line of `entry` marked and the service chosen.
    CARIEKSTRE* marked(qint64 entry) {
        CARIEKSTRE* w = openShipments();
        if (!w) return nullptr;
        openPanel(w);
        chooseCurrency(w, QStringLiteral("YTL"));
        const int row = int(column(w->GRID6, cs::col::KayitNo).indexOf(QString::number(entry))) + 1;
        if (row <= 0) return nullptr;
        mark(w, row);
        w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
        return w;
    }
    // A posting's header and money line as text.
    QStringList posting(qint64 entry) {
        QStringList out;
        for (const char* t : {"Kayit", "Cari_H"})
            db().each(QStringLiteral("SELECT * FROM %1 WHERE Kayit_No = ?").arg(QLatin1String(t)), {entry},
                      [&](const db::Row& r) {
                          QStringList cells;
                          for (int i = 0; i < r.fieldCount(); ++i) cells << r.text(i);
                          out << cells.join(u'|');
                      });
        return out;
    }
    DeskBProcess deskB{folder.companyConnectionString(QStringLiteral("TEST"))};
};

// What the rules of the door and the windows must still let through.
class StillSaves : public TwoDesks {};

}  // namespace

// A line listed at 100,00 and re-priced by desk B to 150,00 would be invoiced
// at 100,00 + 18,00 VAT and stamped invoiced at 150,00: refused instead, as a
// line desk B invoiced or deleted is.
TEST_F(TwoDesks, AStatementInvoiceOfALineChangedAtAnotherDeskIsRefused) {
    const struct {
        const char* name;
        bool beforePaint;
        const char* action;
        QStringList args;   // "@" is the line
        QString said;
    } cases[] = {
        {"re-prices the line", false, "RepriceLoadLine", {"@", "150"}, kRepriced},
        {"re-prices the line before the first paint", true, "RepriceLoadLine", {"@", "150"}, kRepriced},
        {"invoices the line", false, "InvoiceLine", {"@", "@"},
         "1 No.lu Seferin Sevkiyatı Başka Bir İş İstasyonunda %N No.lu Faturaya Kaydedilmiş. Kayıt Yapılmadı. "
         "Lütfen Listeyi \"Ara\" İle Yeniden Alınız."},
        {"deletes the line", false, "DeleteLoadLine", {"@"},
         "1 No.lu Seferin Sevkiyatı Başka Bir İş İstasyonunda Silinmiş. Kayıt Yapılmadı. Lütfen Listeyi \"Ara\" İle Yeniden Alınız."},
        {"deletes the card", false, "DeleteCard", {"0001"}, QStringLiteral("İlgili Hesap Bulunamadı")},
    };
    int day = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '0001'"));
        const qint64 entry = store(line("0001", kDay.addDays(++day), 100));
        QStringList args = k.args;
        args.replaceInStrings(QStringLiteral("@"), QString::number(entry));
        if (args.first() == QString::number(entry) && QLatin1String(k.action) == QLatin1String("InvoiceLine"))
            args.first() = QString::number(700 + day);
        const auto deskBWork = [&] { deskB.run(QString::fromLatin1(k.action), B, args); };
        // Desk B comes after the panel's list is read, before it is shown.
        if (k.beforePaint) core::setAfterLoadHook(deskBWork);
        CARIEKSTRE* w = marked(entry);
        core::setAfterLoadHook({});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->TxtTplm->text(), "100,00");
        if (!k.beforePaint) deskBWork();
        const QStringList before = contentsOf(db());
        messages.clear();
        errors.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{QString(k.said).replace(QStringLiteral("%N"), QString::number(700 + day))});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(contentsOf(db()), before) << "desk A wrote over desk B";
    }
    db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '0001'"));
}

// Two panels are proposed the same invoice number. Desk B invoices desk A's
// marked line under that number: desk A is told first about its line, and
// then that another workstation took the number; nothing of desk A's is written.
TEST_F(TwoDesks, TheLineComesFirstWhenAnotherDeskInvoicedItUnderTheProposedNumber) {
    const qint64 entry = store(line("0001", kDay, 100));
    CARIEKSTRE* w = marked(entry);
    ASSERT_NE(w, nullptr);
    const QString proposed = w->TxtFtr->text().trimmed();
    ASSERT_FALSE(proposed.isEmpty());
    deskB.run("InvoiceLine", B, {proposed, QString::number(entry)});
    const QStringList before = contentsOf(db());
    messages.clear();
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("1 No.lu Seferin Sevkiyatı Başka Bir İş İstasyonunda %1 No.lu Faturaya "
                                         "Kaydedilmiş. Kayıt Yapılmadı. %1 No.lu Fatura Numarasını Da Başka Bir İş "
                                         "İstasyonu Kullandı. Lütfen Listeyi \"Ara\" İle Yeniden Alınız.")
                              .arg(proposed)});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(contentsOf(db()), before) << "desk A wrote over desk B";
}

// Desk B renames the service item chosen in the panel: desk A's invoice is
// saved with that item, under its code, as a renamed card saves.
TEST_F(StillSaves, AStatementInvoiceWhoseServiceItemWasRenamedMeanwhile) {
    const qint64 entry = store(line("0001", kDay, 100));
    CARIEKSTRE* w = marked(entry);
    ASSERT_NE(w, nullptr);
    keys::focus(w->Cmbİcr);
    keys::focus(w->TxtAck);
    keys::settle();
    ASSERT_EQ(w->Cmbİcr->text(), "NAKLİYE HİZMETİ");
    deskB.run("RenameServiceItem", B, {"0101", "TAŞIMA HİZMETİ"});
    messages.clear();
    keys::click(w->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Kayit k JOIN Stok_H s ON s.Kayit_No = k.Kayit_No "
                                  "WHERE k.Sil = 0 AND k.islem_Kod = 2 AND s.Stok_Kodu = '0101'")),
              1);
}

// Two clerks invoicing one customer: desk A marks one line in the
// statement's panel while desk B invoices another listed line, re-prices it
// or saves it with another "Poz.No.". Desk A's invoice stands on its marked
// line only: saved, and the other line stays as desk B left it.
TEST_F(StillSaves, AStatementInvoiceOfOneLineWhileAnotherDeskWorksOnAnother) {
    const struct {
        const char* name;
        const char* action;
        QStringList args;   // "@" is the other line
        const char* other;  // the other line afterwards: Ftr|Ftr_No|Tutar_Ytl|Poz_No
    } cases[] = {
        {"invoices the other line", "InvoiceLine", {"#", "@"}, "1|#|100|"},
        {"re-prices the other line", "RepriceLoadLine", {"@", "150"}, "0||150|"},
        {"saves the other line with another Poz.No.", "SetPosition", {"@", "P-7"}, "0||100|P-7"},
    };
    int number = 950;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        const qint64 mine = store(line("0001", kDay.addDays(number - 949), 100));
        const qint64 other = store(line("0001", kDay.addDays(number - 949), 100));
        CARIEKSTRE* w = marked(mine);
        ASSERT_NE(w, nullptr);
        ASSERT_GE(column(w->GRID6, cs::col::KayitNo).indexOf(QString::number(other)), 0) << "both lines listed";
        const QString deskBNumber = QString::number(number + 20);
        QStringList args = k.args;
        args.replaceInStrings(QStringLiteral("@"), QString::number(other));
        args.replaceInStrings(QStringLiteral("#"), deskBNumber);
        deskB.run(QString::fromLatin1(k.action), B, args);
        w->TxtFtr->setText(QString::number(++number));
        messages.clear();
        errors.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Kayit_No = %1 AND Ftr = 1 AND Ftr_No = '%2'")
                           .arg(mine)
                           .arg(number)),
                  1);
        QString after;
        db().each(QStringLiteral("SELECT Ftr, Ftr_No, Tutar_Ytl, Poz_No FROM Sefer_H_Yd WHERE Kayit_No = ?"), {other},
                  [&](const db::Row& r) {
                      after = QStringLiteral("%1|%2|%3|%4").arg(r.text(0), r.text(1), r.text(2), r.text(3));
                  });
        EXPECT_EQ(after, QString::fromUtf8(k.other).replace(QStringLiteral("#"), deskBNumber))
            << "the other line as desk B left it";
        w->setUnsavedEdits(false);
    }
}

// Desk B writes the marked line back unchanged, or moves the statement's card
// to group 02 in "Cari Kartlar": desk A's invoice is saved, at the amount it
// listed, onto the card where it stands now.
TEST_F(StillSaves, AStatementInvoiceOfALineWrittenBackUnchangedOrOfACardMoved) {
    const struct {
        const char* name;
        const char* action;
        QStringList args;
        const char* group;
    } cases[] = {
        {"the line written back unchanged", "RepriceLoadLine", {"@", "100"}, "01"},
        {"the card moved to group 02", "MoveCard", {"0001", "02"}, "02"},
    };
    int number = 900;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        const qint64 entry = store(line("0001", kDay.addDays(number - 899), 100));
        CARIEKSTRE* w = marked(entry);
        ASSERT_NE(w, nullptr);
        QStringList args = k.args;
        args.replaceInStrings(QStringLiteral("@"), QString::number(entry));
        deskB.run(QString::fromLatin1(k.action), B, args);
        w->TxtFtr->setText(QString::number(++number));
        messages.clear();
        errors.clear();
        keys::click(w->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Kayit k JOIN Cari_H h ON h.Kayit_No = k.Kayit_No "
                                      "WHERE k.Evrak_No = '%1' AND k.Sil = 0 AND k.B_Gr = '%2' AND h.Tutar_Ytl IN (100, 18)")
                           .arg(number)
                           .arg(QLatin1String(k.group))),
                  2);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Kayit_No = %1 AND Ftr = 1 AND Tutar_Ytl = 100")
                           .arg(entry)),
                  1);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
    db().execute(QStringLiteral("UPDATE Hesaplar SET Grupkod = '01' WHERE MID1 = '0001'"));
}

TEST_F(TwoDesks, ACashTransactionChangedAtAnotherDeskIsNotSavedOver) {
    const struct {
        const char* name;
        bool beforePaint;
        const char* action;
        QStringList args;   // "@" is the transaction's number
        QString said;
        const char* focused;   // the box the refusal names, or the number's
    } cases[] = {
        {"deletes it", false, "DeleteCash", {"@"},
         "Bu İşlem Başka Bir İş İstasyonunda Silinmiş. Kayıt Yapılmadı. Lütfen Kaydı \"Yeni\" İle Yeniden Giriniz.",
         "KytNo"},
        {"changes its amount", false, "SaveCash", {"@", "250,00"}, kCashAmountChanged, "TxtYtl"},
        {"changes its amount before the first paint", true, "SaveCash", {"@", "250,00"}, kCashAmountChanged, "TxtYtl"},
        {"deletes the customer's card", false, "DeleteCard", {"0001"},
         "Cari Hesap Bulunamadı. (Cari Hesap: ABC LTD) Kayıt Yapılmadı.", "TxtCari"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '0001'"));
        const cs::CashSaveOutcome stored = cashtest::saveAsRead(db(), collection(QStringLiteral("100,00")));
        ASSERT_FALSE(stored.refusal);
        QStringList args = k.args;
        args.replaceInStrings(QStringLiteral("@"), QString::number(stored.entry));
        const auto deskBWork = [&] { deskB.run(QString::fromLatin1(k.action), B, args); };
        if (k.beforePaint) core::setAfterLoadHook(deskBWork);
        KASAISLEM* w = openedAt(stored.entry);
        core::setAfterLoadHook({});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->TxtYtl->text(), "100,00");
        keys::retype(w->TxtAck, QStringLiteral("Nakit tahsilat"));
        if (!k.beforePaint) deskBWork();
        const QStringList before = contentsOf(db());
        messages.clear();
        errors.clear();
        keys::click(w->KAYDET);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.said});
        EXPECT_EQ(keys::focusedName(), k.focused) << "the focus on the box named";
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(contentsOf(db()), before) << "desk A wrote over desk B";
        w->setUnsavedEdits(false);
    }
    // The card's entries stay on it: the file agrees again for the tear-down.
    db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '0001'"));
}

// Collection A (100,00) open; collection B's number typed into "Kayıt No" and
// "Kaydet" clicked without Enter: refused, B untouched.
TEST_F(TwoDesks, AnotherCashTransactionsNumberTypedIntoKayitNoIsRefused) {
    qint64 a = 0;
    KASAISLEM* w = opened(collection(QStringLiteral("100,00")), a);
    ASSERT_NE(w, nullptr);
    const cs::CashSaveOutcome other = cashtest::saveAsRead(db(), collection(QStringLiteral("777,00")));
    ASSERT_FALSE(other.refusal);
    const QStringList before = contentsOf(db());
    keys::retype(w->KytNo, QString::number(other.entry));
    messages.clear();
    errors.clear();
    keys::click(w->KAYDET);
    keys::settle();
    // Said to be the other transaction's number, not a change at another desk.
    EXPECT_EQ(messages.texts(), QStringList{cs::kNumberOfAnother});
    EXPECT_EQ(keys::focusedName(), "KytNo");
    EXPECT_EQ(contentsOf(db()), before);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    w->setUnsavedEdits(false);
}

// Desk B saves the transaction unchanged under its clerk code, or moves the
// customer's card to group 02 in "Cari Kartlar": desk A's new text is saved,
// onto the card where it stands now.
TEST_F(StillSaves, ACashTransactionAnotherClerkSavedUnchangedOrWhoseCardMoved) {
    const struct {
        const char* name;
        const char* action;
        QStringList args;
        const char* group;
    } cases[] = {
        {"saved unchanged", "SaveCash", {"@", "100,00"}, "01"},
        {"the card moved to group 02", "MoveCard", {"0001", "02"}, "02"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        qint64 entry = 0;
        KASAISLEM* w = opened(collection(QStringLiteral("100,00")), entry);
        ASSERT_NE(w, nullptr);
        QStringList args = k.args;
        args.replaceInStrings(QStringLiteral("@"), QString::number(entry));
        deskB.run(QString::fromLatin1(k.action), B, args);
        keys::retype(w->TxtAck, QStringLiteral("Nakit tahsilat"));
        messages.clear();
        errors.clear();
        keys::click(w->KAYDET);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        const auto p = testposted::postedEntry(db(), entry);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->local, 100);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Kayit k JOIN Cari_H h ON h.Kayit_No = k.Kayit_No WHERE "
                                      "k.Kayit_No = %1 AND k.A_Gr = '%2' AND h.Aciklama = 'Nakit tahsilat' AND k.Sil = 0")
                           .arg(entry)
                           .arg(QLatin1String(k.group))),
                  1);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
    db().execute(QStringLiteral("UPDATE Hesaplar SET Grupkod = '01' WHERE MID1 = '0001'"));
}

namespace {

// Desk B renames the customer's card in "Cari Kartlar" while desk A has a
// collection of it open: loaded from the statement's row, or a new one the
// statement's "Tahsilat" prepared. Desk A's save goes onto that card as it
// stands now, under its key; deleted meanwhile, the new one is refused naming
// the card, as the loaded one is.
TEST_F(StillSaves, ACashTransactionOfACardRenamedMeanwhileIsSavedOnThatCard) {
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "loaded" : "new");
        ui::forms().unloadAll();
        db().execute(QStringLiteral("UPDATE Hesaplar SET UNVAN = 'ABC LTD', Sil = 0 WHERE MID1 = '0001'"));
        qint64 entry = 0;
        KASAISLEM* w = nullptr;
        if (loaded) {
            w = opened(collection(QStringLiteral("100,00")), entry);
        } else {
            w = dynamic_cast<KASAISLEM*>(ui::forms().open(QStringLiteral("KASAISLEM")));
            keys::settle();
            ASSERT_NE(w, nullptr);
            // As the statement's "Tahsilat" writes them.
            w->CmbIslm->setText(QStringLiteral("Tahsilat"));
            w->CmbAlcHsp->setText(QStringLiteral("ABC LTD"));
            w->CmbBrcHsp->setText(QStringLiteral("YTL KASA"));
            ui::deliverPick(QStringLiteral("CARIEKSTRE"), QStringLiteral("Tahsilat"), {QStringLiteral("0001")});
            keys::retype(w->TxtYtl, QStringLiteral("100"));
        }
        ASSERT_NE(w, nullptr);
        deskB.run(QStringLiteral("RenameCard"), B, {QStringLiteral("0001"), QStringLiteral("ABC NAKLİYAT LTD")});
        keys::retype(w->TxtAck, QStringLiteral("Nakit tahsilat"));
        messages.clear();
        errors.clear();
        keys::click(w->KAYDET);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Kayit k JOIN Cari_H h ON h.Kayit_No = k.Kayit_No WHERE "
                                      "k.Kayit_No = %1 AND k.A_Hs = 120 AND k.A_MID = '0001' AND h.Tutar_Ytl = 100 "
                                      "AND h.Aciklama = 'Nakit tahsilat' AND k.Sil = 0")
                           .arg(w->KytNo->text())),
                  1);
    }
    db().execute(QStringLiteral("UPDATE Hesaplar SET UNVAN = 'ABC LTD' WHERE MID1 = '0001'"));
}

}  // namespace

namespace {

TEST_F(TwoDesks, ANewCollectionOfACardDeletedMeanwhileIsRefusedNamingTheCard) {
    auto* w = dynamic_cast<KASAISLEM*>(ui::forms().open(QStringLiteral("KASAISLEM")));
    keys::settle();
    ASSERT_NE(w, nullptr);
    w->CmbIslm->setText(QStringLiteral("Tahsilat"));
    w->CmbAlcHsp->setText(QStringLiteral("ABC LTD"));
    w->CmbBrcHsp->setText(QStringLiteral("YTL KASA"));
    ui::deliverPick(QStringLiteral("CARIEKSTRE"), QStringLiteral("Tahsilat"), {QStringLiteral("0001")});
    keys::retype(w->TxtYtl, QStringLiteral("100"));
    deskB.run(QStringLiteral("DeleteCard"), B, {QStringLiteral("0001")});
    const QStringList before = contentsOf(db());
    messages.clear();
    errors.clear();
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Cari Hesap Bulunamadı. (Cari Hesap: ABC LTD) Kayıt Yapılmadı."});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    EXPECT_EQ(contentsOf(db()), before);
    w->setUnsavedEdits(false);
    db().execute(QStringLiteral("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '0001'"));
}

}  // namespace

// What the rules of the door and the save must still let an invoice of the
// statement carry: an exempt service at 0 % and a VAT that rounds to 0.
TEST_F(StillSaves, AStatementInvoiceAtZeroVatOrWithAVatThatRoundsToZero) {
    const struct {
        const char *name, *rate, *net;
    } cases[] = {
        {"0 % VAT", "0", "100,00"},
        {"VAT rounding to 0", "8", "0,04"},
    };
    int number = 50;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 entry = store(line("0001", kDay.addDays(number), 100));
        billing::statementbilling::store::StatementInvoice r;
        r.group = QStringLiteral("01");
        r.account = QStringLiteral("0001");
        r.number = QString::number(++number);
        r.date = r.dueDate = kDay;
        r.currency = QStringLiteral("YTL");
        r.vatRate = QString::fromLatin1(k.rate);
        r.service = QStringLiteral("NAKLİYE HİZMETİ");
        r.net = QString::fromLatin1(k.net);
        r.vat = QStringLiteral("0,00");
        r.lines << billing::statementbilling::store::ListedLine{entry, true};
        const auto out = saveAsRead(db(), r);
        ASSERT_FALSE(out.refusal) << out.refusal->message.toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '%1' AND Sil = 0").arg(r.number)), 2);
    }
}

// Opened and saved again unchanged, a USD or EURO transaction keeps its rate
// and amounts though the dashboard shows other rates now.
TEST_F(StillSaves, ACashTransactionSavedAgainUnchangedAfterTheRatesMoved) {
    for (const char* currency : {"USD", "EURO"}) {
        SCOPED_TRACE(currency);
        ui::forms().unloadAll();
        cs::CashTransaction t = collection(QStringLiteral("150,00"));
        t.currency = QString::fromLatin1(currency);
        (t.currency == u"USD" ? t.usd : t.euro) = QStringLiteral("100,00");
        t.rate = QStringLiteral("1,5");
        t.debit = t.currency + QStringLiteral(" KASA");
        qint64 entry = 0;
        KASAISLEM* w = opened(t, entry);
        ASSERT_NE(w, nullptr);
        if (MAIN* m = ui::forms().get<MAIN>()) {
            m->TxtDvz1Kur->setText(QStringLiteral("1,7321"));
            m->TxtDvz2Kur->setText(QStringLiteral("2,2222"));
        }
        const QStringList before = posting(entry);
        messages.clear();
        keys::click(w->KAYDET);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_EQ(posting(entry), before);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}

// "Sil" of a transaction desk B deleted meanwhile says so and deletes nothing.
TEST_F(TwoDesks, DeletingACashTransactionAnotherDeskDeletedSaysItWasGone) {
    qint64 entry = 0;
    KASAISLEM* w = opened(collection(QStringLiteral("100,00")), entry);
    ASSERT_NE(w, nullptr);
    deskB.run("DeleteCash", B, {QString::number(entry)});
    const QStringList before = contentsOf(db());
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->Sil_);
    keys::settle();
    EXPECT_EQ(messages.texts(),
              QStringList({QStringLiteral("%1 No.lu İşlem (ABC LTD, 100,00 YTL) Silinecektir. Devam Edilsin mi?").arg(entry),
                           cs::kAlreadyDeleted}));
    EXPECT_EQ(contentsOf(db()), before);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// "Sil" of a transaction desk B changed (its amount) since desk A opened it:
// refused with the message, nothing deleted; opened again, "Sil" deletes it
// as desk B left it. One desk B deleted says it was gone (above).
TEST_F(TwoDesks, SilOfACashTransactionChangedAtAnotherDeskIsRefusedUntilOpenedAgain) {
    for (const bool beforePaint : {false, true}) {
        SCOPED_TRACE(beforePaint ? "changed before the first paint" : "changed after the load");
        ui::forms().unloadAll();
        const cs::CashSaveOutcome stored = cashtest::saveAsRead(db(), collection(QStringLiteral("100,00")));
        ASSERT_FALSE(stored.refusal);
        const auto deskBWork = [&] { deskB.run("SaveCash", B, {QString::number(stored.entry), "250,00"}); };
        if (beforePaint) core::setAfterLoadHook(deskBWork);
        KASAISLEM* w = openedAt(stored.entry);
        core::setAfterLoadHook({});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->TxtYtl->text(), "100,00");
        const QString question =
            QStringLiteral("%1 No.lu İşlem (ABC LTD, 100,00 YTL) Silinecektir. Devam Edilsin mi?").arg(stored.entry);
        if (!beforePaint) deskBWork();
        const QStringList before = contentsOf(db());
        messages.clear();
        errors.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->Sil_);
        keys::settle();
        EXPECT_EQ(messages.texts(),
                  QStringList({question, "Bu İşlem Başka Bir İş İstasyonunda Değiştirilmiş (Tutar YTL). Silme İşlemi "
                                         "Yapılmadı. Lütfen İşlemi Yeniden Açınız."}));
        EXPECT_EQ(contentsOf(db()), before) << "nothing deleted";
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();

        w = openedAt(stored.entry);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->TxtYtl->text(), "250,00");
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->Sil_);
        keys::settle();
        EXPECT_EQ(messages.texts(),
                  QStringList({QStringLiteral("%1 No.lu İşlem (ABC LTD, 250,00 YTL) Silinecektir. Devam Edilsin mi?")
                                   .arg(stored.entry),
                               "Silme İşlemi Tamamlandı."}));
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Kayit WHERE Kayit_No = %1 AND Sil = 1").arg(stored.entry)), 1);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}

// "Sil" still deletes a transaction nothing it shows changed in: desk B saved
// it unchanged under its clerk code, changed another transaction, renamed the
// customer's card or moved it to group 02.
TEST_F(StillSaves, SilDeletesACashTransactionNothingItShowsChanged) {
    const struct {
        const char* name;
        const char* action;
        QStringList args;   // "@" the transaction's number, "#" the other one's
    } cases[] = {
        {"saved unchanged", "SaveCash", {"@", "100,00"}},
        {"another transaction changed", "SaveCash", {"#", "999,00"}},
        {"the card renamed", "RenameCard", {"0001", "ABC YENİ LTD"}},
        {"the card moved to group 02", "MoveCard", {"0001", "02"}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ui::forms().unloadAll();
        const cs::CashSaveOutcome other = cashtest::saveAsRead(db(), collection(QStringLiteral("50,00")));
        ASSERT_FALSE(other.refusal);
        qint64 entry = 0;
        KASAISLEM* w = opened(collection(QStringLiteral("100,00")), entry);
        ASSERT_NE(w, nullptr);
        QStringList args = k.args;
        args.replaceInStrings(QStringLiteral("@"), QString::number(entry));
        args.replaceInStrings(QStringLiteral("#"), QString::number(other.entry));
        deskB.run(QString::fromLatin1(k.action), B, args);
        messages.clear();
        errors.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->Sil_);
        keys::settle();
        EXPECT_EQ(messages.texts().value(1), "Silme İşlemi Tamamlandı.");
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Kayit WHERE Kayit_No = %1 AND Sil = 1").arg(entry)), 1);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
    db().execute(QStringLiteral("UPDATE Hesaplar SET Grupkod = '01', UNVAN = 'ABC LTD' WHERE MID1 = '0001'"));
}
