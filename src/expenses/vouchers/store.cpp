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
#include "platform/text/input.h"
#include "shipment/store_lines.h"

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

// Whether the posting of an entry is a trip expense (debit 740-01-001).
bool isTripExpense(db::Connection& c, qint64 entry) {
    const core::PostingAccount& trip = core::accounts::TripCosts;
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Kayit WHERE Kayit_No = ? AND B_Hs = ? "
                                                "AND B_Gr = ? AND B_MID = ?"),
                                 {entry, trip.cls, trip.group, trip.id}));
}

// A key the store may act on: a Masraf_H_Yd row under a live header that is no trip expense.
void checkVoucherKey(db::Connection& c, qint64 key) {
    if (isTripExpense(c, key)) throw TripExpenseKey();
    const bool stored = !db::isEmpty(c.scalar(
        QStringLiteral("SELECT 1 FROM Masraf_H_Yd m JOIN Kayit k ON k.Kayit_No = m.Kayit_No "
                       "WHERE m.Kayit_No = ? AND k.Sil = 0"),
        {key}));
    // Deleted at another workstation while this one held it.
    if (!stored) throw core::PostingChangedElsewhere();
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
        out.refusal = core::Refusal{message, field};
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

    // ---- the texts stored, without control characters and within their columns ----
    ExpenseVoucher typed = v;
    for (QString* t : {&typed.plate, &typed.expenseType, &typed.supplier, &typed.description, &typed.documentNumber,
                       &typed.documentType, &typed.shipmentNumber, &typed.country, &typed.city})
        *t = text::withoutControls(*t);
    const struct {
        const QString& text;
        const char* label;
        const char* field;
    } stored[] = {
        {typed.description, "Açıklama", "TxtAck"},
        {typed.documentNumber, "Evrak No.", "TxtEvr"},
        {typed.country, "Ülke", "CmbYer1"},
        {typed.city, "Şehir", "CmbYer2"},
    };
    for (const auto& s : stored)
        if (!text::forColumn(s.text, text::UndeclaredColumnSize))
            return refuse(QString::fromUtf8(s.label) +
                              QStringLiteral(" En Fazla %1 Karakter Olabilir.").arg(text::UndeclaredColumnSize),
                          QLatin1String(s.field));

    // ---- the money, as it could stand on paper; only the rate the voucher posts with is read ----
    const auto number = [](const QString& t) { return text::parseNumber(t.trimmed()); };
    const auto grossRead = number(typed.gross);
    if (const auto why = core::amountRefusal(grossRead)) return refuse(*why, QStringLiteral("TxtTtr"));
    const double gross = *grossRead;
    const auto vatRead = number(typed.vatAmount);
    if (const auto why = core::vatRefusal(vatRead, gross)) return refuse(*why, QStringLiteral("TxtKdvTtr"));
    const double vat = *vatRead;
    const auto rateRead = number(typed.vatRate);
    if (!rateRead) return refuse(*core::vatRateRefusal(rateRead), QStringLiteral("CmbKdv"));
    const double rate = *rateRead;
    // The other-expense window posts VAT by its tick; the fuel and vehicle
    // windows by a rate above 0 with the tick or a VAT amount: a rate left at
    // 18 beside an unticked box and no VAT posted a VAT of 0 at 18 %.
    const bool vatWanted = typed.kind == VoucherKind::Other ? typed.vatTicked
                                                            : rate > 0 && (typed.vatTicked || vat != 0);
    if (vatWanted) {
        // The VAT is posted as typed from the paper: a receipt that mixes rates
        // carries a VAT no single rate gives, so only its bounds are held
        // (from 0, below the gross) and the rate box's (0 to 100).
        if (const auto why = core::vatRateRefusal(rate)) return refuse(*why, QStringLiteral("CmbKdv"));
    } else if (vat != 0) {
        // Without a VAT posting the VAT part of the gross would be posted nowhere.
        return refuse(*core::vatRefusal(std::nullopt, gross), QStringLiteral("TxtKdvTtr"));
    }
    double postingRate = 0;
    if (*currency != core::Currency::YTL) {
        const bool usd = *currency == core::Currency::USD;
        const auto read = number(usd ? typed.usdRate : typed.euroRate);
        if (const auto why = core::rateRefusal(*currency, read))
            return refuse(*why, usd ? QStringLiteral("TxtDvz1Kur") : QStringLiteral("TxtDvz2Kur"));
        postingRate = *read;
    }

    // ---- everything else read and looked up before the first write: a box
    // that holds no number, a negative one or one past the limit is refused
    // naming it, as is a shipment or document type that does not exist ----
    const QString invalid = QStringLiteral("Lütfen Geçerli Değer Giriniz.");
    const auto measure = [&](const QString& t) -> std::optional<double> {
        if (t.trimmed().isEmpty()) return 0.0;
        const auto n = number(t);
        if (core::sizeRefusal(n)) return std::nullopt;
        return n;
    };
    double km = 0, litres = 0;
    if (typed.kind != VoucherKind::Other) {
        const auto read = measure(typed.km);
        if (!read) return refuse(invalid, QStringLiteral("TxtKm"));
        km = *read;
    }
    if (typed.kind == VoucherKind::Fuel) {
        const auto read = measure(typed.litres);
        if (!read) return refuse(invalid, QStringLiteral("TxtLt"));
        litres = *read;
    }
    qint64 shipment = 0;
    if (typed.kind == VoucherKind::Fuel && !typed.shipmentNumber.trimmed().isEmpty()) {
        const auto n = measure(typed.shipmentNumber);
        // 0 is a voucher of no shipment, as a reloaded one shows it.
        if (!n || *n != qint64(*n)) return refuse(invalid, QStringLiteral("SfrNo"));
        if (*n > 0 && !::shipment::store::shipmentExists(c, qint64(*n)))
            return refuse(QStringLiteral("Sefer Bilgisi Bulunamadı."), QStringLiteral("SfrNo"));
        shipment = qint64(*n);
    }
    QString documentType = typed.documentType.trimmed();
    if (documentType.isEmpty()) documentType = kDefaultDocumentType;
    bool typeIsNumber = false;
    const int documentCode = documentType.left(2).trimmed().toInt(&typeIsNumber);
    if (!typeIsNumber || !core::documentTypeExists(c, documentCode)) return refuse(invalid, QStringLiteral("CmbEvrTur"));

    core::PostingAccount credit;
    const QString supplierTest = typed.kind == VoucherKind::Fuel ? typed.supplier : typed.supplier.trimmed();
    if (supplierTest != kCash && !supplierTest.isEmpty()) {
        const auto card = accounts::store::livePostingAccount(c, typed.supplier.trimmed());
        if (!card) {
            // Named by the box's caption: the window shows three account boxes under three names.
            const QString box = typed.kind == VoucherKind::Fuel      ? QStringLiteral("Alınan Firma")
                                : typed.kind == VoucherKind::Vehicle ? QStringLiteral("Cari İşlem")
                                                                     : QStringLiteral("Cari Adı");
            return refuse(QStringLiteral("%1 Kutusundaki Hesap Bulunamadı.").arg(box),
                          typed.kind == VoucherKind::Fuel ? QStringLiteral("TxtAlFrm") : QStringLiteral("CmbAlFrm"));
        }
        credit = *card;
    } else {
        credit = core::accounts::cashOf(*currency);
    }
    const auto typeCode = codes::store::expenseCodeByName(c, typed.expenseType);
    if (!typeCode) return refuse(QStringLiteral("Masraf Tanımı Bulunamadı."), QStringLiteral("CmbYkt"));
    qint64 vehicleId = 0;
    if (typed.kind != VoucherKind::Other) {
        const auto id = fleet::store::liveVehicleIdByPlate(c, typed.plate);
        if (!id) return refuse(QStringLiteral("Araç Bilgisi Bulunamadı."), QStringLiteral("CmbPlk"));
        vehicleId = *id;
    }
    const bool vatCancel = !vatWanted && (rate == 0 || (rate > 0 && !typed.vatTicked)) && typed.vatKey;
    // The VAT goes to the account of transaction type 7; without it the
    // voucher is not saved at all rather than posted without its VAT.
    core::PostingAccount vatAccount;
    if (vatWanted) {
        const auto packed = core::transactionTypeDebit(c, 7);
        if (!packed) throw AppError(err::NoCurrentRecord, QStringLiteral("İşlem tanımı bulunamadı: 7"));
        const auto account = core::splitAccount(*packed);
        if (!account) throw AppError(err::TypeMismatch, QStringLiteral("KDV hesabı okunamadı."));
        vatAccount = *account;
    }

    // ---- the amounts: the currency's own column, and the local amount. The
    // gross is converted once and the VAT apart; the net takes the difference,
    // so that the two local parts add up to the converted gross. ----
    const QString localPattern = core::amountPattern(c, core::Currency::YTL);
    const double toLocal = *currency == core::Currency::YTL ? 1 : postingRate;
    const QList<core::Amount> localParts =
        core::split(core::Amount::ofPattern(gross * toLocal, localPattern), {vat * toLocal, (gross - vat) * toLocal});
    const double vatLocal = localParts[0].value(), netLocal = localParts[1].value();
    const auto amounts = [&](core::Posting& p, double amount, double local) {
        p.currency = *currency;
        p.amountLocal = local;
        p.amountCurrency1 = *currency == core::Currency::USD ? amount : 0;
        p.amountCurrency2 = *currency == core::Currency::EURO ? amount : 0;
        p.rate = *currency == core::Currency::YTL ? 0 : postingRate;
    };

    db::Transaction t(c);
    if (typed.key) {
        // What was loaded is still what stands: nothing rewritten over another
        // workstation's delete or change (a VAT cancelled there would leave the
        // supplier credited short).
        typed.loaded.requireUnchanged(c);
        checkVoucherKey(c, *typed.key);
    }
    if (typed.vatKey && isTripExpense(c, *typed.vatKey)) throw TripExpenseKey();
    QString documentNumber = typed.documentNumber.trimmed();
    if (documentNumber.isEmpty())
        documentNumber = QStringLiteral("K") + QString::number(core::NextDocumentNumber(c, QStringLiteral("K"), true));

    core::Posting p;
    p.date = typed.date;
    p.dueDate = typed.dueDate;
    p.debit = core::accounts::GeneralExpenses;
    p.credit = credit;
    p.documentType = documentCode;
    p.documentNumber = documentNumber;
    p.transactionType = 36;
    p.description = typed.kind == VoucherKind::Fuel ? typed.description.trimmed() : typed.description;
    amounts(p, gross - vat, netLocal);
    p.vat = 0;
    const qint64 entry = typed.key ? core::rewrite(c, *typed.key, p, core::Kind::MoneyLine)
                               : core::post(c, p, core::Kind::MoneyLine);

    std::optional<qint64> vatEntry;
    qint64 vatLink = 0;
    if (vatWanted) {
        core::Posting q = p;
        q.debit = vatAccount;
        amounts(q, vat, vatLocal);
        q.vat = rate;
        q.unitPrice = 0;
        vatEntry = typed.vatKey ? core::rewrite(c, *typed.vatKey, q, core::Kind::MoneyLine) : core::post(c, q, core::Kind::MoneyLine);
        vatLink = *vatEntry;
    } else if (vatCancel) {
        core::CancelPosting(c, *typed.vatKey);
    } else if (typed.vatKey) {
        // A negative rate: the VAT posting stays as it was.
        vatLink = *typed.vatKey;
        if (core::entryState(c, *typed.vatKey).live) vatEntry = *typed.vatKey;
    }
    if (typed.key && entry != *typed.key) c.execute(QStringLiteral("DELETE FROM Masraf_H_Yd WHERE Kayit_No = ?"), {*typed.key});
    writeVoucherRow(c, typed, entry, documentNumber, *typeCode, vehicleId, shipment, km, litres, vatLink);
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
    // The VAT the voucher has now: another workstation may have saved it again
    // with a VAT posting the window never read.
    const auto current = vatPostingOf(c, key);
    if (kind == VoucherKind::Vehicle) {
        core::CancelPosting(c, key);
    } else {
        c.execute(QStringLiteral("DELETE FROM Masraf_H_Yd WHERE Kayit_No = ?"), {key});
        core::RemovePostingWithMoneyLine(c, key);
    }
    if (vatKey) core::CancelPosting(c, *vatKey);
    if (current && current->entry != vatKey.value_or(0)) core::CancelPosting(c, current->entry);
    t.commit();
    return true;
}

}  // namespace expenses::store
