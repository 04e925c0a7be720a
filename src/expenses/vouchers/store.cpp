#include "expenses/vouchers/store.h"

#include "core/catalogue.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "core/money.h"
#include "core/numbering.h"
#include "masterdata/accounts/store.h"
#include "masterdata/codes/store_expenses.h"
#include "masterdata/fleet/store.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace expenses::store {

const char* const VatJoinSql =
    "LEFT JOIN Kayit vk ON vk.Sil = 0 AND vk.Kayit_No = CASE WHEN m.Kdv_Kayit_No IS NOT NULL THEN m.Kdv_Kayit_No "
    "ELSE (SELECT x.Kayit_No FROM Kayit x WHERE k.Evrak_No <> '' AND x.Evrak_No = k.Evrak_No AND x.Tarih = m.tarih "
    "AND x.B_Hs = 191 AND x.Sil = 0 "
    "AND NOT EXISTS (SELECT 1 FROM Masraf_H_Yd o WHERE o.Kdv_Kayit_No = x.Kayit_No) "
    "ORDER BY x.Kayit_No LIMIT 1) END "
    "LEFT JOIN Cari_H vc ON vc.Kayit_No = vk.Kayit_No ";

namespace {

const QString kCash = QStringLiteral("GENEL GİDERLER");
const QString kDefaultDocumentType = QStringLiteral("22   Gider Faturası");

// A number box as the save reads it; an empty box where the window allows it is 0.
double numberOf(const QString& text, const char* what, bool emptyIsZero) {
    const QString t = text.trimmed();
    if (t.isEmpty() && emptyIsZero) return 0;
    const auto n = text::parseNumber(t);
    if (!n) throw AppError(err::TypeMismatch, QStringLiteral("%1 sayı değil: \"%2\"").arg(QLatin1String(what), text));
    return *n;
}

// Whether the posting of an entry is a trip expense (debit 740-01-001).
bool isTripExpense(db::Connection& c, qint64 entry) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Kayit WHERE Kayit_No = ? AND B_Hs = 740 "
                                                "AND B_Gr = '01' AND B_MID = '001'"),
                                 {entry}));
}

// A key the store may act on: a Masraf_H_Yd row under a live header that is no trip expense.
void checkVoucherKey(db::Connection& c, qint64 key) {
    if (isTripExpense(c, key)) throw TripExpenseKey();
    const bool stored = !db::isEmpty(c.scalar(
        QStringLiteral("SELECT 1 FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                       "WHERE m.Kayit_No = ? AND k.Sil = 0"),
        {key}));
    if (!stored) throw AppError(err::NoCurrentRecord, QStringLiteral("Masraf kaydı bulunamadı: %1").arg(key));
}

void writeVoucherRow(db::Connection& c, const ExpenseVoucher& v, qint64 entry, const QString& documentNumber,
                     qint64 typeCode, qint64 vehicleId, qint64 shipment, double km, double litres,
                     qint64 vatLink) {
    const bool fuel = v.kind == VoucherKind::Fuel;
    QVariantMap row{
        {QStringLiteral("Kayit_No"), entry},
        {QStringLiteral("Sefer_No"), shipment},
        {QStringLiteral("tarih"), v.date},
        {QStringLiteral("Evrak_No"), documentNumber},
        {QStringLiteral("Km"), km},
        {QStringLiteral("Miktar"), litres},
        {QStringLiteral("Alinan_Firma"), fuel ? v.supplier.trimmed() : v.supplier},
        {QStringLiteral("Aciklama"), fuel ? v.description.trimmed() : v.description},
        {QStringLiteral("Masraf_Kod"), typeCode},
        {QStringLiteral("Arac_No"), vehicleId},
        {QStringLiteral("Kdv_Kayit_No"), vatLink},
    };
    // The other-expense window has no places: an edited row keeps its own.
    if (v.kind != VoucherKind::Other) {
        row.insert(QStringLiteral("Yer1"), v.country);
        row.insert(QStringLiteral("Yer2"), v.city);
    }
    db::upsert(c, QStringLiteral("Masraf_H_Yd"), {QStringLiteral("Kayit_No")}, row);
}

std::optional<VatPosting> readVat(db::Connection& c, const QString& sql, const QVariantList& params) {
    std::optional<VatPosting> vat;
    c.each(sql, params, [&](const db::Row& r) {
        vat = VatPosting{r.integer(0), r.number(1), r.number(2), r.number(3)};
    });
    return vat;
}

}  // namespace

std::optional<VatPosting> vatPostingOf(db::Connection& c, qint64 key) {
    return readVat(c,
                   QStringLiteral("SELECT vk.Kayit_No, vc.Tutar_Ytl, vc.Tutar_Dvz1, vc.Tutar_Dvz2 "
                                  "FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No ") +
                       QLatin1String(VatJoinSql) +
                       QStringLiteral("WHERE m.Kayit_No = ? AND vk.Kayit_No IS NOT NULL AND vc.Kayit_No IS NOT NULL"),
                   {key});
}

SaveOutcome saveExpenseVoucher(db::Connection& c, const ExpenseVoucher& v) {
    SaveOutcome out;
    const auto refuse = [&](const QString& message, const QString& field) {
        out.refusal = Refusal{message, field};
        return out;
    };
    // ---- required fields, as each window asks for them ----
    switch (v.kind) {
    case VoucherKind::Fuel:
        if (v.plate.isEmpty()) return refuse(QStringLiteral("Lütfen Araç Seçimini Yapınız"), QStringLiteral("CmbPlk"));
        if (v.expenseType.isEmpty()) return refuse(QStringLiteral("Lütfen Yakıt Seçimini Yapınız"), QStringLiteral("CmbYkt"));
        if (v.gross.isEmpty()) return refuse(QStringLiteral("Lütfen Tutar Girişi Yapınız"), QStringLiteral("TxtTtr"));
        break;
    case VoucherKind::Vehicle:
        if (v.plate.trimmed().isEmpty()) return refuse(QStringLiteral("Lütfen Araç Seçimini Yapınız"), QStringLiteral("CmbPlk"));
        if (v.expenseType.trimmed().isEmpty())
            return refuse(QStringLiteral("Lütfen Yapılan İşlemi Giriniz"), QStringLiteral("CmbYkt"));
        if (v.gross.isEmpty()) return refuse(QStringLiteral("Lütfen Tutarı Giriniz"), QStringLiteral("TxtTtr"));
        break;
    case VoucherKind::Other:
        if (v.expenseType.isEmpty()) return refuse(QStringLiteral("Lütfen Masraf Türünü Giriniz"), QStringLiteral("CmbYkt"));
        if (v.gross.isEmpty()) return refuse(QStringLiteral("Lütfen Tutarı Giriniz"), QStringLiteral("TxtTtr"));
        break;
    }
    const auto currency = core::currencyOf(v.currency.trimmed());
    if (!currency) return refuse(QStringLiteral("Lütfen Geçerli Değer Giriniz."), QStringLiteral("CmbPrBrm"));

    // ---- everything read and looked up before the first write ----
    const double gross = numberOf(v.gross, "Tutar", false);
    const double vat = numberOf(v.vatAmount, "Kdv Tutarı", false);
    const double rate = numberOf(v.vatRate, "Kdv Oranı", false);
    const double usdRate = numberOf(v.usdRate, "Usd Kuru", false);
    const double euroRate = numberOf(v.euroRate, "Euro Kuru", false);
    const double km = v.kind == VoucherKind::Other ? 0 : numberOf(v.km, "Km", true);
    const double litres = v.kind == VoucherKind::Fuel ? numberOf(v.litres, "Litre", true) : 0;
    qint64 shipment = 0;
    if (v.kind == VoucherKind::Fuel && !v.shipmentNumber.trimmed().isEmpty()) {
        const double n = numberOf(v.shipmentNumber, "Sefer No", false);
        if (n != qint64(n)) throw AppError(err::TypeMismatch, QStringLiteral("Sefer No tam sayı değil: %1").arg(v.shipmentNumber));
        shipment = qint64(n);
    }
    QString documentType = v.documentType.trimmed();
    if (documentType.isEmpty()) documentType = kDefaultDocumentType;
    bool typeIsNumber = false;
    const int documentCode = documentType.left(2).trimmed().toInt(&typeIsNumber);
    if (!typeIsNumber) throw AppError(err::TypeMismatch, QStringLiteral("Evrak türü: \"%1\"").arg(documentType));

    core::PostingAccount credit;
    const QString supplierTest = v.kind == VoucherKind::Fuel ? v.supplier : v.supplier.trimmed();
    if (supplierTest != kCash && !supplierTest.isEmpty()) {
        const auto card = accounts::store::livePostingAccount(c, v.supplier.trimmed());
        if (!card) throw AppError(err::NoCurrentRecord, QStringLiteral("Cari hesap bulunamadı: %1").arg(v.supplier));
        credit = *card;
    } else {
        const QString id = *currency == core::Currency::YTL ? QStringLiteral("001")
                           : *currency == core::Currency::USD ? QStringLiteral("002")
                                                              : QStringLiteral("003");
        credit = {100, QStringLiteral("01"), id};
    }
    const auto typeCode = codes::store::expenseCodeByName(c, v.expenseType);
    if (!typeCode) throw AppError(err::NoCurrentRecord, QStringLiteral("Masraf türü bulunamadı: %1").arg(v.expenseType));
    qint64 vehicleId = 0;
    if (v.kind != VoucherKind::Other) {
        const auto id = fleet::store::liveVehicleIdByPlate(c, v.plate);
        if (!id) throw AppError(err::NoCurrentRecord, QStringLiteral("Araç bulunamadı: %1").arg(v.plate));
        vehicleId = *id;
    }
    const bool vatWanted = v.kind == VoucherKind::Other ? v.vatTicked : rate > 0;
    const bool vatCancel = !vatWanted && rate == 0 && v.vatKey;
    std::optional<core::PostingAccount> vatAccount;
    if (vatWanted) {
        if (const auto packed = core::transactionTypeDebit(c, 7)) vatAccount = core::splitAccount(*packed);
    }

    // ---- the amounts by currency: the currency's own column, and the local
    // amount, which for a foreign voucher is the difference of the two products ----
    const auto amounts = [&](core::Posting& p, double amount, double part) {
        p.currency = *currency;
        p.amountLocal = p.amountCurrency1 = p.amountCurrency2 = 0;
        switch (*currency) {
        case core::Currency::YTL:
            p.amountLocal = amount - part;
            p.rate = 0;
            break;
        case core::Currency::USD:
            p.amountLocal = amount * usdRate - part * usdRate;
            p.amountCurrency1 = amount - part;
            p.rate = usdRate;
            break;
        case core::Currency::EURO:
            p.amountLocal = amount * euroRate - part * euroRate;
            p.amountCurrency2 = amount - part;
            p.rate = euroRate;
            break;
        }
    };

    db::Transaction t(c);
    if (v.key) checkVoucherKey(c, *v.key);
    if (v.vatKey && isTripExpense(c, *v.vatKey)) throw TripExpenseKey();
    QString documentNumber = v.documentNumber.trimmed();
    if (documentNumber.isEmpty())
        documentNumber = QStringLiteral("K") + QString::number(core::NextDocumentNumber(c, QStringLiteral("K"), true));

    core::Posting p;
    p.date = v.date;
    p.dueDate = v.dueDate;
    p.debit = {770, QStringLiteral("01"), QStringLiteral("001")};
    p.credit = credit;
    p.documentType = documentCode;
    p.documentNumber = documentNumber;
    p.transactionType = 36;
    p.description = v.kind == VoucherKind::Fuel ? v.description.trimmed() : v.description;
    amounts(p, gross, vat);
    p.vat = 0;
    const qint64 entry = v.key ? core::rewrite(c, *v.key, p, core::Kind::MoneyLine)
                               : core::post(c, p, core::Kind::MoneyLine);

    std::optional<qint64> vatEntry;
    qint64 vatLink = 0;
    if (vatWanted && vatAccount) {
        core::Posting q = p;
        q.debit = *vatAccount;
        amounts(q, vat, 0);
        q.vat = rate;
        q.unitPrice = 0;
        vatEntry = v.vatKey ? core::rewrite(c, *v.vatKey, q, core::Kind::MoneyLine) : core::post(c, q, core::Kind::MoneyLine);
        vatLink = *vatEntry;
    } else if (vatCancel) {
        core::CancelPosting(c, *v.vatKey);
    } else if (v.vatKey) {
        // A negative rate, or no VAT account: the VAT posting stays as it was.
        vatLink = *v.vatKey;
        if (core::entryState(c, *v.vatKey).live) vatEntry = *v.vatKey;
    }
    if (v.key && entry != *v.key) c.execute(QStringLiteral("DELETE FROM Masraf_H_Yd WHERE Kayit_No = ?"), {*v.key});
    writeVoucherRow(c, v, entry, documentNumber, *typeCode, vehicleId, shipment, km, litres, vatLink);
    t.commit();

    out.documentNumber = documentNumber;
    out.entry = entry;
    out.vatEntry = vatEntry;
    return out;
}

std::optional<LoadedVoucher> readExpenseVoucher(db::Connection& c, VoucherKind kind, qint64 key) {
    if (isTripExpense(c, key)) throw TripExpenseKey();
    const bool vehicle = kind != VoucherKind::Other;
    const QString sql =
        QStringLiteral("SELECT m.Kayit_No, %1, m.tarih, m.Alinan_Firma, k.Evrak_No, m.Sefer_No, m.Km, m.Miktar, "
                       "ch.islem_Dvz, ch.Tutar_Ytl, ch.Tutar_Dvz1, ch.Tutar_Dvz2, ch.Doviz_Kuru, ch.Vade, "
                       "trim(k.Evrak_Kodu) || '   ' || trim(v.Aciklama), t.Masraf_Tanim, m.Yer1, m.Yer2, m.Aciklama "
                       "FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No AND k.Sil = 0 "
                       "JOIN Cari_H ch ON ch.Kayit_No = m.Kayit_No "
                       "JOIN Masraf_Tanim_Yd t ON t.Masraf_Kod = m.Masraf_Kod "
                       "JOIN Evrak_Turu v ON v.Evrak_Kodu = k.Evrak_Kodu %2"
                       "WHERE m.Kayit_No = ? LIMIT 1")
            .arg(vehicle ? QStringLiteral("a.Plaka") : QStringLiteral("''"),
                 vehicle ? QStringLiteral("JOIN Arac_Tanim_Yd a ON a.ID = m.Arac_No ") : QString());
    std::optional<LoadedVoucher> found;
    c.each(sql, {key}, [&](const db::Row& r) {
        LoadedVoucher l;
        l.key = r.integer(0);
        l.plate = r.text(1);
        l.date = r.date(2);
        l.supplier = r.text(3);
        l.documentNumber = r.text(4);
        l.shipmentNumber = r.integer(5);
        l.km = r.number(6);
        l.litres = r.number(7);
        l.currency = r.text(8);
        l.local = r.number(9);
        l.usd = r.number(10);
        l.euro = r.number(11);
        l.rate = r.number(12);
        l.dueDate = r.date(13);
        l.documentType = r.text(14);
        l.expenseType = r.text(15);
        l.country = r.text(16);
        l.city = r.text(17);
        l.description = r.text(18);
        found = l;
    });
    if (found) found->vat = vatPostingOf(c, key);
    return found;
}

bool deleteExpenseVoucher(db::Connection& c, VoucherKind kind, qint64 key, std::optional<qint64> vatKey) {
    db::Transaction t(c);
    if (isTripExpense(c, key) || (vatKey && isTripExpense(c, *vatKey))) throw TripExpenseKey();
    const bool live = !db::isEmpty(c.scalar(
        QStringLiteral("SELECT 1 FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                       "WHERE m.Kayit_No = ? AND k.Sil = 0"),
        {key}));
    if (!live) return false;
    if (kind == VoucherKind::Vehicle) {
        core::CancelPosting(c, key);
    } else {
        c.execute(QStringLiteral("DELETE FROM Masraf_H_Yd WHERE Kayit_No = ?"), {key});
        core::RemovePostingWithMoneyLine(c, key);
    }
    if (vatKey) core::CancelPosting(c, *vatKey);
    t.commit();
    return true;
}

}  // namespace expenses::store
