// Two workstations on one voucher, desk B a process of its own under another
// clerk code: desk A (clerk 003) has the voucher open from the list and types
// a description; desk B (clerk 002) reads the same voucher and saves it
// through the store as its window would, changed or not, deletes it or
// cancels its VAT posting; then desk A presses "Kaydet". Desk A's save is
// refused with the message and writes nothing where desk B changed anything
// the voucher stands on (its postings or its own row: the vehicle, the km, the
// expense type); it goes through where desk B saved the voucher unchanged.
#include "core/basis.h"
#include "support/twodesks.h"
#include "voucherwindows.h"

namespace {

using expenses::store::VoucherKind;

VoucherKind kindOf(int k) { return k == 0 ? VoucherKind::Fuel : k == 1 ? VoucherKind::Vehicle : VoucherKind::Other; }

const char* const kKinds[] = {"fuel", "vehicle", "other"};

// What the clerk is told of a voucher another desk changed: the box that
// reads otherwise, and that nothing was saved (or deleted).
QString changedText(const QString& box, bool deleting = false) {
    return QStringLiteral("Bu Fiş Başka Bir İş İstasyonunda Değiştirilmiş (%1). %2 Lütfen Fişi Listeden Yeniden Açınız.")
        .arg(box, deleting ? QStringLiteral("Silme İşlemi Yapılmadı.") : QStringLiteral("Kayıt Yapılmadı."));
}
const QString kDeletedText = QStringLiteral(
    "Bu Fiş Başka Bir İş İstasyonunda Silinmiş. Kayıt Yapılmadı. Lütfen Kaydı \"Yeni\" İle Yeniden Giriniz.");

// Desk B's change and the box each window names for it.
struct DeskBChange {
    const char* does;
    QString named[3];   // fuel, vehicle, other; "" for a voucher desk B deleted
    QString focused[3];   // the box named takes the focus
};
const DeskBChange kChanges[] = {
    {"cancelvat", {"Kdv Tutarı", "Kdv Tutarı", "Kdv Tutarı"}, {"TxtKdvTtr", "TxtKdvTtr", "TxtKdvTtr"}},
    {"row", {"Araç", "Araç", "Masraf Türü"}, {"CmbPlk", "CmbPlk", "CmbYkt"}},
    {"amount", {"Tutar", "Tutar", "Tutar"}, {"TxtTtr", "TxtTtr", "TxtTtr"}},
    {"novat", {"Kdv Tutarı", "Kdv Tutarı", "Kdv Tutarı"}, {"TxtKdvTtr", "TxtKdvTtr", "TxtKdvTtr"}},
    // The VAT posting repeats the expense's description and document: the
    // box the clerk typed in is named, not the VAT amount.
    {"description", {"Açıklama", "Açıklama", "Açıklama"}, {"TxtAck", "TxtAck", "TxtAck"}},
    {"document", {"Evrak No.", "Evrak No.", "Evrak No."}, {"TxtEvr", "TxtEvr", "TxtEvr"}},
    {"delete", {"", "", ""}, {}},
};

// The voucher every test stores: 1.180,00 with 180,00 VAT, document F-1.
expenses::store::ExpenseVoucher storedVoucher(VoucherKind kind) {
    return VoucherWindows::voucher(kind, "1.180,00", "180,00", "18", "YTL", "F-1");
}

}  // namespace

// Desk B: reads the voucher of args[1] (window kind args[0]) as its window
// does and saves it as args[2] says: "unchanged"; "row" (another vehicle and
// km, another expense type: the voucher's own row alone); "amount" (another
// gross); "novat" (saved again without VAT); "description" or "document"
// (another description, another document number); or deletes it ("delete") or
// cancels its VAT posting ("cancelvat").
DESK_B_ACTION(VoucherAtDeskB) {
    const VoucherKind kind = kindOf(args.at(0).toInt());
    const qint64 key = args.at(1).toLongLong();
    const QString what = args.at(2);
    const auto loaded = expenses::store::readExpenseVoucher(b, kind, key);
    if (!loaded) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no voucher %1").arg(key));
    const std::optional<qint64> vatKey =
        loaded->vat ? std::optional<qint64>(loaded->vat->entry) : std::optional<qint64>();
    if (what == QLatin1String("delete")) {
        if (!expenses::store::deleteExpenseVoucher(b, kind, key, vatKey)) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B deleted nothing"));
        return;
    }
    if (what == QLatin1String("cancelvat")) {
        core::CancelPosting(b, *vatKey);
        return;
    }
    auto v = storedVoucher(kind);
    v.key = key;
    v.vatKey = vatKey;
    v.basis = loaded->basis;
    v.loadedSupplier = expenses::store::LoadedSupplier{loaded->supplier, loaded->credit};
    if (what == QLatin1String("row")) {
        if (kind != VoucherKind::Other) {
            v.plate = QStringLiteral("34 YEN 04");
            v.km = QStringLiteral("777");
        }
        v.expenseType = kind == VoucherKind::Fuel ? QStringLiteral("MADENİ YAĞ")
                        : kind == VoucherKind::Vehicle ? QStringLiteral("BAKIM")
                                                       : QStringLiteral("KIRTASİYE");
    } else if (what == QLatin1String("amount")) {
        v.gross = QStringLiteral("2.360,00");
        v.vatAmount = QStringLiteral("360,00");
    } else if (what == QLatin1String("novat")) {
        v.gross = QStringLiteral("1.000,00");
        v.vatAmount = QStringLiteral("0");
        v.vatRate = QStringLiteral("0");
        v.vatTicked = false;
    } else if (what == QLatin1String("description")) {
        v.description = QStringLiteral("desk B");
    } else if (what == QLatin1String("document")) {
        v.documentNumber = QStringLiteral("F-2");
    } else if (what != QLatin1String("unchanged")) {
        throw AppError(err::InvalidProcedureCall, QStringLiteral("desk B cannot %1").arg(what));
    }
    const auto out = expenses::store::saveExpenseVoucher(b, v);
    if (out.refusal) throw AppError(err::ValidationRule, out.refusal->message);
}

DESK_B_ACTION(DeleteSupplier) { b.execute(QStringLiteral("UPDATE Hesaplar SET Sil = 1 WHERE MID1 = ?"), {args[0]}); }
DESK_B_ACTION(RenameSupplier) { b.execute(QStringLiteral("UPDATE Hesaplar SET UNVAN = ? WHERE MID1 = ?"), {args[1], args[0]}); }

namespace {

class TwoDesks : public VoucherWindows {
protected:
    TwoDesks() {
        // Desk A is another clerk than desk B's 002.
        clerk = QStringLiteral("003");
        vehicle(4, "34 YEN 04", 0, "MAN", "TGX", QVariant(40));
        c().execute("INSERT INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) VALUES (7, 'BAKIM', 'Araç Gideri')");
        // Desk A's vouchers are stored straight through the store.
        postingGuard.allowSeparatePostings();
    }
    ~TwoDesks() override { core::setAfterLoadHook({}); }

    // The voucher of the window's kind stored, the window opened on it from
    // its list (k: 0 fuel, 1 vehicle, 2 other).
    expenses::ExpenseVoucherForm* opened(int k, expenses::store::SaveOutcome& stored, const QString& supplier = {}) {
        closeAll();
        c().execute("DELETE FROM Masraf_H_Yd");
        auto v = storedVoucher(kindOf(k));
        if (!supplier.isEmpty()) v.supplier = supplier;
        stored = expenses::store::saveExpenseVoucher(c(), v);
        if (stored.refusal || !stored.vatEntry) return nullptr;
        expenses::ExpenseVoucherForm* w = openKind(k);
        if (!w) return nullptr;
        listMarch(w);
        VoucherWindows::clickRow(w->GRID1, 1);
        if (w->KytNo->text() != QString::number(stored.entry)) return nullptr;
        return w;
    }
    // The window's list of March 2009 read afresh: dates that change whatever
    // the window opened with.
    static void listMarch(expenses::ExpenseVoucherForm* w) {
        if (w->CmbPlk) w->CmbPlk->setText("34 ABC 01");
        w->DtBas->setValue(QDate(2009, 1, 1));
        keys::settle();
        w->DtBas->setValue(QDate(2009, 3, 1));
        w->DtBit->setValue(QDate(2009, 3, 31));
        keys::settle();
    }
    DeskBProcess deskB() { return DeskBProcess(folder.companyConnectionString("TEST")); }
    // Desk A types a description of its own and saves.
    void typeAndSave(expenses::ExpenseVoucherForm* w) {
        keys::typeAndLeave(w->TxtAck, "desk A", w->TxtEvr);
        messages.clear();
        errors.clear();
        save(w);
    }
    QString rowOfVoucher(qint64 entry) {
        return rowsOf("SELECT m.Arac_No, m.Km, m.Masraf_Kod, m.Aciklama, ch.Tutar_Ytl FROM Masraf_H_Yd m "
                      "JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No WHERE m.Kayit_No = ?",
                      {entry})
            .value(0);
    }
};

}  // namespace

// Desk B changes, deletes or cancels what desk A's voucher stands on: desk A
// is told so and writes nothing; what desk B saved stands.
TEST_F(TwoDesks, AVoucherChangedOrDeletedAtAnotherDeskIsNotSavedOver) {
    // Desk B cancelling the VAT leaves a fault in the books; a later case clears it.
    for (int k = 0; k < 3; ++k)
        for (const DeskBChange& change : kChanges) {
            const char* deskBDoes = change.does;
            SCOPED_TRACE(std::string(kKinds[k]) + ", desk B: " + deskBDoes);
            expenses::store::SaveOutcome stored;
            expenses::ExpenseVoucherForm* w = opened(k, stored);
            ASSERT_NE(w, nullptr);
            deskB().run("VoucherAtDeskB", "002", {QString::number(k), QString::number(stored.entry), deskBDoes});
            const QStringList before = ledger();
            typeAndSave(w);
            // Said for what it is: deleted, or changed, naming the box that
            // reads otherwise (its VAT cancelled included).
            const bool deleted = QLatin1String(deskBDoes) == QLatin1String("delete");
            EXPECT_EQ(messages.texts(), QStringList{deleted ? kDeletedText : changedText(change.named[k])});
            if (!deleted) {
                EXPECT_EQ(keys::focusedName(), change.focused[k]) << "the focus on the box named";
            }
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
            EXPECT_EQ(ledger(), before) << "desk A wrote over desk B";
            EXPECT_EQ(w->KytNo->text(), QString::number(stored.entry)) << "the voucher stays on screen";
            // The list shows what stands now: a deleted voucher is gone from it
            // (one desk B moved to another vehicle, from that vehicle's list).
            const bool listed = column(w->GRID1, w->descriptor().keyColumn).contains(QString::number(stored.entry));
            if (deleted) {
                EXPECT_FALSE(listed);
            } else if (QLatin1String(deskBDoes) == QLatin1String("amount")) {
                EXPECT_TRUE(listed);
            }
            w->setUnsavedEdits(false);
        }
}

namespace {

// After the refusal of a voucher desk B deleted, its row is gone from the list
// and its total, so no click reaches it; a list read before desk B's delete
// and clicked says the voucher is gone and is read again, never error 3021.
TEST_F(TwoDesks, AVoucherAnotherDeskDeletedIsGoneFromTheListAfterTheRefusal) {
    for (int k : {0, 2}) {
        SCOPED_TRACE(kKinds[k]);
        expenses::store::SaveOutcome stored;
        expenses::ExpenseVoucherForm* w = opened(k, stored);
        ASSERT_NE(w, nullptr);
        const QString total = w->TxtYtlDvr->text();
        deskB().run("VoucherAtDeskB", "002", {QString::number(k), QString::number(stored.entry), "delete"});
        typeAndSave(w);
        EXPECT_EQ(messages.texts(), QStringList{kDeletedText});
        EXPECT_FALSE(column(w->GRID1, w->descriptor().keyColumn).contains(QString::number(stored.entry)));
        EXPECT_NE(w->TxtYtlDvr->text(), total) << "the deleted voucher left the total";
        w->setUnsavedEdits(false);

        // A list read before desk B's delete.
        expenses::store::SaveOutcome again;
        w = opened(k, again);
        ASSERT_NE(w, nullptr);
        deskB().run("VoucherAtDeskB", "002", {QString::number(k), QString::number(again.entry), "delete"});
        messages.clear();
        errors.clear();
        VoucherWindows::clickRow(w->GRID1, 1);
        EXPECT_EQ(messages.texts(), QStringList{expenses::store::kListedGone});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_FALSE(column(w->GRID1, w->descriptor().keyColumn).contains(QString::number(again.entry)));
        w->setUnsavedEdits(false);
    }
}

}  // namespace

// The vehicle and km desk B gave a vehicle voucher stay: desk A's later save
// of a text is refused rather than putting its own vehicle and km back.
TEST_F(TwoDesks, TheVehicleAndKmAnotherDeskGaveStay) {
    expenses::store::SaveOutcome stored;
    expenses::ExpenseVoucherForm* w = opened(1, stored);
    ASSERT_NE(w, nullptr);
    deskB().run("VoucherAtDeskB", "002", {"1", QString::number(stored.entry), "row"});
    typeAndSave(w);
    EXPECT_EQ(messages.texts(), QStringList{changedText("Araç")});
    EXPECT_EQ(rowOfVoucher(stored.entry), "4|777|7||1000") << "the vehicle, km and type desk B saved";
}

namespace {

// Desk B renames the supplier's card in "Cari Kartlar" while desk A has the
// voucher open: desk A's save credits that card as it stands now, by its key.
// Desk B deletes the supplier's card the voucher holds: desk A's save is
// refused naming the box and the card, nothing written.
TEST_F(TwoDesks, AVoucherWhoseSupplierWasDeletedMeanwhileIsRefusedNamingTheCard) {
    const char* const boxes[] = {"Alınan Firma", "Cari İşlem", "Cari Adı"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kKinds[k]);
        c().execute("UPDATE Hesaplar SET UNVAN = 'BORA SERVİS', Sil = 0 WHERE MID1 = '320-01-002'");
        expenses::store::SaveOutcome stored;
        expenses::ExpenseVoucherForm* w = opened(k, stored, "BORA SERVİS");
        ASSERT_NE(w, nullptr);
        deskB().run("DeleteSupplier", "002", {"320-01-002"});
        const QStringList before = rowsOf("SELECT Kayit_No || '|' || Sil FROM Kayit ORDER BY Kayit_No");
        typeAndSave(w);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("Cari Hesap Bulunamadı. (%1: BORA SERVİS)").arg(QString::fromUtf8(boxes[k]))});
        EXPECT_EQ(keys::focusedName(), w->supplier()->objectName());
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(rowsOf("SELECT Kayit_No || '|' || Sil FROM Kayit ORDER BY Kayit_No"), before);
    }
    c().execute("UPDATE Hesaplar SET Sil = 0 WHERE MID1 = '320-01-002'");
}

TEST_F(TwoDesks, AVoucherWhoseSupplierWasRenamedMeanwhileIsSavedOnThatCard) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kKinds[k]);
        c().execute("UPDATE Hesaplar SET UNVAN = 'BORA SERVİS' WHERE MID1 = '320-01-002'");
        expenses::store::SaveOutcome stored;
        expenses::ExpenseVoucherForm* w = opened(k, stored, "BORA SERVİS");
        ASSERT_NE(w, nullptr);
        deskB().run("RenameSupplier", "002", {"320-01-002", "BORA OTO SERVİS"});
        typeAndSave(w);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(rowsOf("SELECT k.A_Hs || '-' || k.A_MID || '|' || m.Aciklama FROM Masraf_H_Yd m "
                         "JOIN Kayit k ON k.Kayit_No = m.Kayit_No WHERE k.Sil = 0"),
                  QStringList{"320-320-01-002|desk A"});
    }
}

}  // namespace

// Desk B saves the voucher exactly as it reads it, under its own clerk code:
// desk A's save goes through, with desk A's description.
TEST_F(TwoDesks, AnotherClerksUnchangedSaveRefusesNothing) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kKinds[k]);
        expenses::store::SaveOutcome stored;
        expenses::ExpenseVoucherForm* w = opened(k, stored);
        ASSERT_NE(w, nullptr);
        deskB().run("VoucherAtDeskB", "002", {QString::number(k), QString::number(stored.entry), "unchanged"});
        typeAndSave(w);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(rowOfVoucher(stored.entry).section(u'|', 3), "desk A|1000");
    }
}

// Another tool wrote the voucher's postings back in forms the window shows
// alike: each dated and due with a time of day, its document number and
// description with a trailing blank, its currency in small letters. The
// voucher opens with its amount; desk B's unchanged save writes none of those
// forms over (its clerk code aside), and desk A's save goes through.
TEST_F(TwoDesks, PostingsAnotherToolWroteBackRefuseNoDesk) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kKinds[k]);
        expenses::store::SaveOutcome stored;
        expenses::ExpenseVoucherForm* w = opened(k, stored);
        ASSERT_NE(w, nullptr);
        const QString amount = w->TxtTtr->text();
        ASSERT_FALSE(amount.isEmpty());
        const QVariantList entries{stored.entry, *stored.vatEntry};
        for (const QVariant& e : entries) {
            c().execute("UPDATE Kayit SET Tarih = Tarih || ' 10:00:00', Evrak_No = Evrak_No || ' ' WHERE Kayit_No = ?", {e});
            c().execute("UPDATE Cari_H SET Vade = Vade || ' 10:00:00', islem_Dvz = 'ytl', "
                        "Aciklama = COALESCE(Aciklama, '') || ' ' WHERE Kayit_No = ?",
                        {e});
        }
        const QString forms = "SELECT k.Tarih, k.Evrak_No, h.Vade, h.islem_Dvz, h.Aciklama, h.Tutar_Ytl FROM Kayit k "
                              "JOIN Cari_H h ON h.Kayit_No = k.Kayit_No WHERE k.Kayit_No IN (?, ?) ORDER BY k.Kayit_No";
        const QStringList asStored = rowsOf(forms, entries);
        ASSERT_TRUE(asStored.first().startsWith("2009-03-10 10:00:00|F-1 |2009-03-10 10:00:00|ytl|")) << asStored.first().toStdString();

        // Opened afresh: no box keeps what an earlier read showed.
        w->setUnsavedEdits(false);
        w = openKind(k);
        ASSERT_NE(w, nullptr);
        listMarch(w);
        VoucherWindows::clickRow(w->GRID1, 1);
        ASSERT_EQ(w->KytNo->text(), QString::number(stored.entry));
        EXPECT_EQ(w->TxtTtr->text(), amount) << "the amount of a voucher stored in small letters";
        EXPECT_EQ(w->CmbPrBrm->text(), "YTL");

        deskB().run("VoucherAtDeskB", "002", {QString::number(k), QString::number(stored.entry), "unchanged"});
        EXPECT_EQ(rowsOf(forms, entries), asStored) << "desk B wrote the forms over";
        typeAndSave(w);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(rowOfVoucher(stored.entry).section(u'|', 3), "desk A|1000");
        w->setUnsavedEdits(false);
    }
}

// Another tool writes the voucher's date back with a time of day, as an
// earlier build stored dates: the window shows the same day, so desk A's save
// goes through, its description written and the date left as that tool wrote it.
TEST_F(TwoDesks, TheDateWrittenBackWithATimeOfDayRefusesNoDesk) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kKinds[k]);
        expenses::store::SaveOutcome stored;
        expenses::ExpenseVoucherForm* w = opened(k, stored);
        ASSERT_NE(w, nullptr);
        c().execute("UPDATE Masraf_H_Yd SET tarih = date(tarih) || ' 00:00:00' WHERE Kayit_No = ?", {stored.entry});
        typeAndSave(w);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(rowsOf("SELECT tarih, Aciklama FROM Masraf_H_Yd WHERE Kayit_No = ?", {stored.entry}),
                  QStringList{"2009-03-10 00:00:00|desk A"});
        w->setUnsavedEdits(false);
    }
}

// Desk B saves between desk A's read of the voucher and the boxes showing it:
// what desk A shows is what it read, so its save is refused.
TEST_F(TwoDesks, AChangeBetweenTheReadAndTheScreenIsNotSavedOver) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kKinds[k]);
        closeAll();
        c().execute("DELETE FROM Masraf_H_Yd");
        const auto stored = expenses::store::saveExpenseVoucher(c(), storedVoucher(kindOf(k)));
        ASSERT_FALSE(stored.refusal);
        expenses::ExpenseVoucherForm* w = openKind(k);
        ASSERT_NE(w, nullptr);
        listMarch(w);
        bool ran = false;
        core::setAfterLoadHook([&] {
            if (ran) return;
            ran = true;
            deskB().run("VoucherAtDeskB", "002", {QString::number(k), QString::number(stored.entry), "amount"});
        });
        VoucherWindows::clickRow(w->GRID1, 1);
        core::setAfterLoadHook({});
        ASSERT_TRUE(ran) << "the load reached the screen without its hook";
        ASSERT_EQ(w->KytNo->text(), QString::number(stored.entry));
        EXPECT_EQ(w->TxtTtr->text(), "1.180,00") << "the window shows what it read";
        const QStringList before = ledger();
        typeAndSave(w);
        EXPECT_EQ(messages.texts(), QStringList{changedText("Tutar")});
        EXPECT_EQ(ledger(), before) << "desk A wrote over desk B";
    }
}

// A voucher without VAT open at desk A, saved again with VAT at desk B, then
// deleted at desk A: the delete takes the VAT posting desk B made with it, so
// no VAT stands for a voucher that is gone.
DESK_B_ACTION(VoucherWithVatAtDeskB) {
    const VoucherKind kind = kindOf(args.at(0).toInt());
    const qint64 key = args.at(1).toLongLong();
    const auto loaded = expenses::store::readExpenseVoucher(b, kind, key);
    if (!loaded) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no voucher %1").arg(key));
    auto v = VoucherWindows::voucher(kind, "1.180,00", "180,00", "18", "YTL", args.at(2));
    v.key = key;
    v.basis = loaded->basis;
    const auto out = expenses::store::saveExpenseVoucher(b, v);
    if (out.refusal) throw AppError(err::ValidationRule, out.refusal->message);
}

TEST_F(TwoDesks, ADeleteOfAVoucherAnotherDeskGaveVatIsRefusedThenTakesItWhole) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kKinds[k]);
        closeAll();
        const VoucherKind kind = kindOf(k);
        const QString doc = QStringLiteral("D-%1").arg(k);
        const auto stored = expenses::store::saveExpenseVoucher(c(), voucher(kind, "1.000,00", "0", "0", "YTL", doc));
        ASSERT_FALSE(stored.refusal);
        ASSERT_FALSE(stored.vatEntry);
        expenses::ExpenseVoucherForm* w = openKind(k);
        ASSERT_NE(w, nullptr);
        listMarch(w);
        const auto openIt = [&] {
            VoucherWindows::clickRow(w->GRID1, VoucherWindows::rowOf(w->GRID1, doc, w->descriptor().documentColumn));
        };
        openIt();
        ASSERT_EQ(w->KytNo->text(), QString::number(stored.entry));
        deskB().run("VoucherWithVatAtDeskB", "002", {QString::number(k), QString::number(stored.entry), doc});
        // The VAT desk A never saw: refused, nothing deleted.
        const QStringList before = ledger();
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->BtnSil);
        keys::settle();
        EXPECT_EQ(messages.texts().value(1), changedText("Kdv Tutarı", true));
        EXPECT_EQ(ledger(), before) << "desk A deleted what it did not show";
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        // Opened again, it shows the VAT and "Sil" takes the voucher whole.
        openIt();
        ASSERT_EQ(w->KytNo->text(), QString::number(stored.entry));
        EXPECT_FALSE(w->TxtKdvKyt->text().isEmpty()) << "the VAT desk B added is shown";
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(w->BtnSil);
        keys::settle();
        EXPECT_EQ(countOf("SELECT COUNT(*) FROM Kayit k WHERE k.Sil = 0 AND k.Evrak_No = ?", {doc}), 0)
            << "nothing of the voucher stays live";
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    }
}

// "Sil" of the voucher desk A opened, after desk B changed what it shows (its
// row, its amount, its VAT) or deleted it: a change refuses the delete with
// the message and deletes nothing, and the voucher opened again is deleted
// whole; a voucher desk B deleted is not found, nothing written.
TEST_F(TwoDesks, SilOfAVoucherChangedOrDeletedAtAnotherDeskStandsOnWhatWasShown) {
    for (int k = 0; k < 3; ++k)
        for (const DeskBChange& change : kChanges) {
            const char* deskBDoes = change.does;
            SCOPED_TRACE(std::string(kKinds[k]) + ", desk B: " + deskBDoes);
            expenses::store::SaveOutcome stored;
            expenses::ExpenseVoucherForm* w = opened(k, stored);
            ASSERT_NE(w, nullptr);
            deskB().run("VoucherAtDeskB", "002", {QString::number(k), QString::number(stored.entry), deskBDoes});
            const bool deleted = QLatin1String(deskBDoes) == QLatin1String("delete");
            const QStringList before = ledger();
            messages.clear();
            errors.clear();
            messages.answer(ui::Answer::Yes);
            keys::click(w->BtnSil);
            keys::settle();
            EXPECT_EQ(messages.texts().value(1),
                      deleted ? QStringLiteral("Kayıt Bulunamadı") : changedText(change.named[k], true));
            EXPECT_EQ(ledger(), before) << "nothing deleted";
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
            if (deleted) continue;
            // Desk B's voucher, opened again from the list, goes whole.
            const int row = VoucherWindows::rowOf(w->GRID1, QString::number(stored.entry), w->descriptor().keyColumn);
            if (row <= 0) continue;   // moved to another vehicle's list
            VoucherWindows::clickRow(w->GRID1, row);
            ASSERT_EQ(w->KytNo->text(), QString::number(stored.entry));
            messages.clear();
            messages.answer(ui::Answer::Yes);
            keys::click(w->BtnSil);
            keys::settle();
            EXPECT_EQ(countOf("SELECT COUNT(*) FROM Kayit WHERE Sil = 0 AND Kayit_No IN (?, ?)",
                              {stored.entry, *stored.vatEntry}),
                      0)
                << "nothing of the voucher stays live";
            EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        }
}

// Desk B renames, at the card, the expense type or the vehicle desk A's
// voucher shows (args: what, its key, the new name).
DESK_B_ACTION(RenameAtDeskB) {
    if (args.at(0) == QLatin1String("type"))
        b.execute(QStringLiteral("UPDATE Masraf_Tanim_Yd SET Masraf_Tanim = ? WHERE Masraf_Kod = ?"), {args[2], args[1]});
    else if (args.at(0) == QLatin1String("group"))
        b.execute(QStringLiteral("UPDATE Masraf_Tanim_Yd SET Gider_Bilgisi = ? WHERE Masraf_Kod = ?"), {args[2], args[1]});
    else
        b.execute(QStringLiteral("UPDATE Arac_Tanim_Yd SET Plaka = ? WHERE ID = ?"), {args[2], args[1]});
}

namespace {

// A name the voucher shows, renamed at another desk while desk A holds the
// voucher, is saved under its key as a renamed supplier is: the voucher keeps
// its expense type and vehicle. A type moved out of the window's groups is
// refused, naming it, nothing written.
TEST_F(TwoDesks, AVoucherWhoseTypeOrVehicleWasRenamedMeanwhileIsSavedUnderItsKey) {
    const struct {
        int window;
        const char* renamed;
        const char* key;
        const char* name;
        QString said;
        const char* row;   // Arac_No|Km|Masraf_Kod|Aciklama|Tutar_Ytl after desk A's save
    } cases[] = {
        {0, "type", "1", "MOTORİN", "Kayıt İşlemi Tamamlandı", "1|0|1|desk A|1000"},
        {1, "type", "3", "LASTİK ALIMI", "Kayıt İşlemi Tamamlandı", "1|0|3|desk A|1000"},
        {2, "type", "4", "YOLLUK", "Kayıt İşlemi Tamamlandı", "0|0|4|desk A|1000"},
        {0, "plate", "1", "34 ABC 99", "Kayıt İşlemi Tamamlandı", "1|0|1|desk A|1000"},
        {1, "plate", "1", "34 ABC 99", "Kayıt İşlemi Tamamlandı", "1|0|3|desk A|1000"},
        {2, "group", "4", "Araç Gideri",
         "\"HARCIRAH\" Masraf Tanımı Başka Bir İş İstasyonunda Değiştirilmiş (Gider Bilgisi). Kayıt Yapılmadı.",
         "0|0|4||1000"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(kKinds[k.window]) + ", " + k.renamed + " " + k.name);
        c().execute("UPDATE Masraf_Tanim_Yd SET Masraf_Tanim = CASE Masraf_Kod WHEN 1 THEN 'MAZOT' WHEN 3 THEN 'LASTİK' "
                    "WHEN 4 THEN 'HARCIRAH' ELSE Masraf_Tanim END, Gider_Bilgisi = CASE Masraf_Kod WHEN 4 "
                    "THEN 'Personel Gideri' ELSE Gider_Bilgisi END");
        c().execute("UPDATE Arac_Tanim_Yd SET Plaka = '34 ABC 01' WHERE ID = 1");
        expenses::store::SaveOutcome stored;
        expenses::ExpenseVoucherForm* w = opened(k.window, stored);
        ASSERT_NE(w, nullptr);
        deskB().run("RenameAtDeskB", "002", {k.renamed, k.key, k.name});
        const QStringList before = ledger();
        typeAndSave(w);
        EXPECT_EQ(messages.texts(), QStringList{k.said});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(rowOfVoucher(stored.entry), k.row);
        if (k.said != QStringLiteral("Kayıt İşlemi Tamamlandı")) {
            EXPECT_EQ(ledger(), before) << "nothing written";
            EXPECT_EQ(keys::focusedName(), "CmbYkt") << "the focus on the box named";
        }
        w->setUnsavedEdits(false);
    }
}

// Desk B saves, as its window shows it, a voucher an earlier build left with
// Nulls (no km, litres, supplier, description, places, document number in its
// row, no VAT link, no vehicle for an other expense, no due date on its
// posting): where the window writes "" or 0 it reads as the Null it showed, so
// desk A's change of the description saves; the due date nobody typed stays
// not stored.
DESK_B_ACTION(UnchangedAtDeskB) {
    const VoucherKind kind = kindOf(args.at(0).toInt());
    const qint64 key = args.at(1).toLongLong();
    const auto loaded = expenses::store::readExpenseVoucher(b, kind, key);
    if (!loaded) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no voucher %1").arg(key));
    expenses::store::ExpenseVoucher v;
    v.kind = kind;
    v.key = key;
    v.basis = loaded->basis;
    v.loadedSupplier = expenses::store::LoadedSupplier{loaded->supplier, loaded->credit};
    v.plate = loaded->plate;
    v.expenseType = loaded->expenseType;
    v.supplier = loaded->supplier;
    v.description = loaded->description;
    v.documentNumber = loaded->documentNumber;
    v.documentType = loaded->documentType;
    v.shipmentNumber = QString::number(loaded->shipmentNumber);
    v.km = QString::number(loaded->km);
    v.litres = QString::number(loaded->litres);
    v.gross = QString::number(loaded->local);
    v.vatAmount = QStringLiteral("0");
    v.vatRate = QStringLiteral("0");
    v.currency = loaded->currency;
    v.date = loaded->date.value_or(QDate());
    v.dueDate = loaded->dueDate.value_or(QDate());
    v.country = loaded->country;
    v.city = loaded->city;
    // What its window keeps of the load: the type and vehicle by their keys,
    // and the row as a save would write it right after the load.
    v.loadedExpenseType = expenses::store::LoadedName{loaded->expenseType, loaded->expenseCode};
    if (kind != VoucherKind::Other) v.loadedVehicle = expenses::store::LoadedName{loaded->plate, loaded->vehicleId};
    v.loadedRow = expenses::store::voucherRowAsShown(v);
    const auto out = expenses::store::saveExpenseVoucher(b, v);
    if (out.refusal) throw AppError(err::ValidationRule, out.refusal->message);
}

// A voucher an earlier build or another tool left (Null km, litres, supplier,
// places, VAT link, document number, vehicle of an other expense; its date
// with a time of day): desk B saves it unchanged, desk A then changes its
// description. Both save, and every column of the row nobody changed reads
// exactly as it was stored, Nulls and time of day included.
TEST_F(TwoDesks, AnUnchangedSaveOfAnEarlierBuildsVoucherWritesNothingAndAChangeWritesOnlyItself) {
    const QString rowSql = QStringLiteral(
        "SELECT quote(Sefer_No), quote(tarih), quote(Evrak_No), quote(Km), quote(Miktar), quote(Alinan_Firma), "
        "quote(Aciklama), quote(Masraf_Kod), quote(Arac_No), quote(Yer1), quote(Yer2), quote(Kdv_Kayit_No), "
        "quote(Odeme_Kayit_No) FROM Masraf_H_Yd WHERE Kayit_No = ?");
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kKinds[k]);
        closeAll();
        c().execute("DELETE FROM Masraf_H_Yd");
        const auto stored = expenses::store::saveExpenseVoucher(
            c(), voucher(kindOf(k), "1.000,00", "0", "0", "YTL", QStringLiteral("T-%1").arg(k)));
        ASSERT_FALSE(stored.refusal);
        c().execute("UPDATE Masraf_H_Yd SET tarih = '2009-03-10 08:30:00', Km = NULL, Miktar = NULL, "
                    "Alinan_Firma = NULL, Yer1 = NULL, Yer2 = NULL, Kdv_Kayit_No = NULL, Evrak_No = NULL, "
                    "Odeme_Kayit_No = NULL, Arac_No = CASE WHEN ? = 2 THEN NULL ELSE Arac_No END WHERE Kayit_No = ?",
                    {k, stored.entry});
        const QString asStored = rowsOf(rowSql, {stored.entry}).value(0);
        expenses::ExpenseVoucherForm* w = openKind(k);
        ASSERT_NE(w, nullptr);
        listMarch(w);
        VoucherWindows::clickRow(w->GRID1, VoucherWindows::rowOf(w->GRID1, QString::number(stored.entry),
                                                                 w->descriptor().keyColumn));
        ASSERT_EQ(w->KytNo->text(), QString::number(stored.entry));
        deskB().run("UnchangedAtDeskB", "002", {QString::number(k), QString::number(stored.entry)});
        EXPECT_EQ(rowsOf(rowSql, {stored.entry}).value(0), asStored) << "an unchanged save wrote the row";
        typeAndSave(w);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        QStringList expected = asStored.split(u'|');
        expected[6] = QStringLiteral("'desk A'");
        EXPECT_EQ(rowsOf(rowSql, {stored.entry}).value(0), expected.join(u'|')) << "only the description was written";
        w->setUnsavedEdits(false);
    }
}

TEST_F(TwoDesks, AVoucherAnEarlierBuildLeftWithNullsSavedUnchangedElsewhereSavesWithNothingLost) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(kKinds[k]);
        closeAll();
        c().execute("DELETE FROM Masraf_H_Yd");
        const QString doc = QStringLiteral("N-%1").arg(k);
        const auto stored = expenses::store::saveExpenseVoucher(c(), voucher(kindOf(k), "1.000,00", "0", "0", "YTL", doc));
        ASSERT_FALSE(stored.refusal);
        c().execute("UPDATE Masraf_H_Yd SET Km = NULL, Miktar = NULL, Alinan_Firma = NULL, Aciklama = NULL, Yer1 = NULL, "
                    "Yer2 = NULL, Kdv_Kayit_No = NULL, Evrak_No = NULL, "
                    "Arac_No = CASE WHEN ? = 2 THEN NULL ELSE Arac_No END WHERE Kayit_No = ?",
                    {k, stored.entry});
        c().execute("UPDATE Cari_H SET Vade = NULL WHERE Kayit_No = ?", {stored.entry});
        expenses::ExpenseVoucherForm* w = openKind(k);
        ASSERT_NE(w, nullptr);
        listMarch(w);
        VoucherWindows::clickRow(w->GRID1, VoucherWindows::rowOf(w->GRID1, QString::number(stored.entry),
                                                                 w->descriptor().keyColumn));
        ASSERT_EQ(w->KytNo->text(), QString::number(stored.entry));
        deskB().run("UnchangedAtDeskB", "002", {QString::number(k), QString::number(stored.entry)});
        const QString deskB = rowsOf("SELECT Km, Miktar, Alinan_Firma, Yer1, Yer2, Kdv_Kayit_No, Evrak_No, Arac_No, "
                                     "tarih, Masraf_Kod FROM Masraf_H_Yd WHERE Kayit_No = ?",
                                     {stored.entry})
                                  .value(0);
        typeAndSave(w);
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(rowOfVoucher(stored.entry).section(u'|', 3), "desk A|1000");
        EXPECT_EQ(rowsOf("SELECT Km, Miktar, Alinan_Firma, Yer1, Yer2, Kdv_Kayit_No, Evrak_No, Arac_No, tarih, "
                         "Masraf_Kod FROM Masraf_H_Yd WHERE Kayit_No = ?",
                         {stored.entry})
                      .value(0),
                  deskB)
            << "what desk B's save wrote stands";
        EXPECT_EQ(rowsOf("SELECT k.Evrak_No, k.Tarih, IFNULL(ch.Vade, 'none') FROM Kayit k JOIN Cari_H ch "
                         "ON ch.Kayit_No = k.Kayit_No WHERE k.Kayit_No = ?",
                         {stored.entry}),
                  QStringList{doc + "|2009-03-10|none"})
            << "the due date nobody typed stays not stored";
        w->setUnsavedEdits(false);
    }
}

}  // namespace
