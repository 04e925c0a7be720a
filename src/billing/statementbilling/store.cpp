#include "billing/statementbilling/store.h"

#include "billing/invoicing/invoicechecks.h"
#include "billing/invoicing/invoiceposting.h"
#include "billing/invoicing/refusals.h"
#include "billing/invoicing/store.h"
#include "company/store_invoicing.h"
#include "core/basis.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "core/money.h"
#include "core/numbering.h"
#include "core/recordkind.h"
#include "core/tables.h"
#include "masterdata/accounts/itemstore.h"
#include "masterdata/accounts/store_invoicing.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace billing::statementbilling::store {

namespace {

// The tables of a list: its lines, their vehicles, their goods and the place
// names of the domain.
struct UninvoicedTables {
    const char *lines, *vehicles, *goods, *places;
};
constexpr UninvoicedTables kInternationalTables{"Sefer_H_Yd", "Arac_Tanim_Yd", "Mal_Tanim_Yd", "Plk_Kod"};
constexpr UninvoicedTables kDomesticTables{"Sefer_H_Yi", "Arac_Tanim_Yi", "Mal_Tanim_Yi", "Plk_Kod_Yi"};

// The 18 columns over a line table y with its vehicle a and goods m, then the
// codes their names are read through; the quantity pattern is the first parameter. A party's title is its live card's;
// a place is the city's name, a blank and the place text, Null (an empty cell)
// when the city code is unknown.
QString uninvoicedColumns(const UninvoicedTables& t) {
    return QStringLiteral(
               "SELECT y.Sefer_No, FORMAT(y.tarih, 'dd.mmmm.yyyy'), y.irs_No, a.Plaka, "
               "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = y.Gond AND h.Sil = 0 LIMIT 1), "
               "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = y.Alici AND h.Sil = 0 LIMIT 1), "
               "TRIM((SELECT p.il FROM %1 p WHERE p.Plaka_Kod = y.Yuk_Yeri LIMIT 1)) || ' ' || TRIM(y.Yuk_ilce), "
               "TRIM((SELECT p.il FROM %1 p WHERE p.Plaka_Kod = y.Bos_Yeri LIMIT 1)) || ' ' || TRIM(y.Bos_ilce), "
               "m.Mal_Bilgisi, FORMAT(y.Miktar, ?), y.Brm, FORMAT(y.B_Fiyat, '##,###0.00000'), "
               "FORMAT(y.Tutar_Ytl, '##,###0.00'), FORMAT(y.Tutar_Usd, '##,###0.00'), "
               "FORMAT(y.Tutar_Euro, '##,###0.00'), y.Kayit_No, y.islem_Dvz, y.Ftr, %2 ")
        .arg(QLatin1String(t.places), QLatin1String(billing::invoicing::store::LineCodeColumns));
}

const core::tables::Table& tableOf(const UninvoicedTables& t) {
    return &t == &kDomesticTables ? core::tables::domesticLoadLines() : core::tables::loadLines();
}

// The lines joined to their vehicle and goods: one without either is not
// listed. The goods are found as every window finds a line's goods (a code
// stored with blanks around still names them).
QString uninvoicedSource(const UninvoicedTables& t) {
    return QStringLiteral("FROM %1 y JOIN %2 a ON a.ID = y.Arac_No JOIN %3 m ON m.rowid = %4 ")
        .arg(QLatin1String(t.lines), QLatin1String(t.vehicles), QLatin1String(t.goods),
             core::tables::codeRowOf(QLatin1String(t.goods), QStringLiteral("Mal_Kodu"), QStringLiteral("y.Mal_Kodu")));
}

// The billed account must be a live card; the lines are found by its id, read
// as the loads read it (blanks around a stored id not counted), and are the
// ones not invoiced as the table reads its flag (anything but 0 is invoiced).
// The period is a range on the stored ISO text (a day, or a day and a time),
// ending before the day after the last: the date index can seek it, a time
// part on the last day stays in. Parameters (after the quantity pattern): the
// id (trimmed), the first day, the day after the last.
QString uninvoicedOfPeriod(const UninvoicedTables& t) {
    return QStringLiteral("WHERE %1 AND NOT %2 AND y.tarih >= ? AND y.tarih < ? "
                          "AND EXISTS (SELECT 1 FROM Hesaplar h WHERE h.MID1 = ?2 AND h.Sil = 0) "
                          "ORDER BY y.Mal_Kodu, y.Yuk_Yeri")
        .arg(tableOf(t).codeIs(QStringLiteral("Ftr_MID1"), QStringLiteral("y"), 2),
             tableOf(t).over(QStringLiteral("Ftr"), QStringLiteral("y")));
}

const QString kInvalid = QStringLiteral("Lütfen Geçerli Değer Giriniz.");

std::function<void(const char*)>& statementSaveStepHook() {
    static std::function<void(const char*)> hook;
    return hook;
}

// Thrown inside the transaction to roll it back and refuse.
struct Refused {
    core::Refusal refusal;
};

// islem's packed account as decimal digits: a number stored as such loses no
// leading part, a text is taken as it is.
QString packedDigits(const QString& stored) {
    const QString t = stored.trimmed();
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? QString::number(qint64(v)) : t;
}

int classOf(const QString& stored, const char* what) {
    bool ok = false;
    const int v = int(packedDigits(stored).toDouble(&ok));
    if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("%1 okunamadı.").arg(QString::fromUtf8(what)));
    return qint16(v);
}

}  // namespace

QString uninvoicedLinesSql(Domain d) {
    const UninvoicedTables& t = d == Domain::International ? kInternationalTables : kDomesticTables;
    return uninvoicedColumns(t) + uninvoicedSource(t) + uninvoicedOfPeriod(t);
}

void eachUninvoicedLine(db::Connection& c, Domain d, const LineFilter& f,
                        const std::function<void(QStringList& cells)>& onLine, ShownLines* shown) {
    billing::invoicing::store::streamCells(
        c, uninvoicedLinesSql(d), {core::formats().QuantityFormat, core::trimmedKey(f.Ftr_MID1), f.from, f.to.addDays(1)}, shown, onLine);
}

LinesNow linesNow(db::Connection& c, Domain d, const QList<qint64>& keys, bool cells) {
    const UninvoicedTables& t = d == Domain::International ? kInternationalTables : kDomesticTables;
    // The lists show no revenue posting (the domestic lines have none).
    return billing::invoicing::store::linesNow(c, uninvoicedColumns(t), {core::formats().QuantityFormat},
                                               QLatin1String(t.lines), QLatin1String(t.vehicles),
                                               QLatin1String(t.goods), false, keys, cells);
}

ListedLines uninvoicedLines(db::Connection& c, Domain d, const LineFilter& f) {
    ListedLines out;
    eachUninvoicedLine(c, d, f, [&](QStringList& cells) { out.rows << std::move(cells); }, &out.shown);
    core::afterLoad();
    return out;
}

std::optional<QString> accountCurrency(db::Connection& c, const QString& mid1) {
    std::optional<QString> found;
    c.each(QStringLiteral("SELECT Para_Birim FROM Hesaplar WHERE MID1 = ? LIMIT 1"), {mid1},
           [&](const db::Row& r) { found = r.text(0); });
    return found;
}

QList<qint64> stampDomesticLines(db::Connection& c, const QList<DomesticStamp>& lines, const QString& number,
                                 const QDate& date) {
    namespace inv = billing::invoicing::store;
    db::Transaction t(c);
    QList<qint64> keys;
    for (const DomesticStamp& l : lines) keys << l.Kayit_No;
    // The lines as they read now stand for what the list read.
    inv::ShownLines now;
    now.noteAll(linesNow(c, Domain::Domestic, keys));
    QList<ListedLine> free;
    QList<qint64> taken;
    for (const DomesticStamp& l : lines) {
        const QString stamp = now.line(l.Kayit_No).cells.value(col::Mark).trimmed();
        if (!now.holds(l.Kayit_No) || (!stamp.isEmpty() && stamp != QLatin1String("0"))) {
            if (l.marked) taken << l.Kayit_No;
            continue;
        }
        free << ListedLine{l.Kayit_No, l.marked};
    }
    taken << inv::markInvoiceLines(c, inv::domesticInvoiceLineKind(), now, free, number, date, QString());
    t.commit();
    return taken;
}

int uninvoiceDomesticLines(db::Connection& c, const QString& number) {
    return billing::invoicing::store::uninvoiceLines(c, billing::invoicing::store::domesticInvoiceLineKind(), number);
}

namespace {

// Whether live postings carry the invoice number, however an earlier save
// spelled it ("0900", "+900").
bool invoiceNumberTaken(db::Connection& c, qint64 number) {
    QVariantList spellings;
    QStringList marks;
    for (const QString& s : billing::invoicing::invoiceNumberSpellings(number)) {
        spellings << s;
        marks << QStringLiteral("?");
    }
    return !db::isEmpty(c.scalar(
        QStringLiteral("SELECT 1 FROM Kayit WHERE Evrak_No IN (%1) AND Sil = 0 LIMIT 1").arg(marks.join(u',')),
        spellings));
}

}  // namespace

namespace {

// The marked lines of `lines` as the list showed them now (the check of
// billing::invoicing::store::lineChangedElsewhere over the domain's lines).
// `also` is said after what was not done, before what to do.
std::optional<core::Refusal> markedLineChanged(db::Connection& c, const StatementInvoice& r,
                                               const QList<ListedLine>& lines, const QString& also = {}) {
    const auto readNow = [&](const QList<qint64>& keys, bool cells) { return linesNow(c, r.domain, keys, cells); };
    const QString todo = billing::invoicing::store::readLinesAgain(QStringLiteral("Ara"));
    return billing::invoicing::store::lineChangedElsewhere(r.shown, lines, readNow, QString(), r.account.trimmed(),
                                                           billing::field::Number,
                                                           also.isEmpty() ? todo : also + QLatin1Char(' ') + todo);
}

// A number in use refuses. When a marked line the list showed free changed
// meanwhile, the line is named first (the desk that invoiced it under the
// number proposed here took the number as well); a line this panel invoiced
// itself (a second click) is no change: the number is said. Throws Refused.
void requireNumberFree(db::Connection& c, const StatementInvoice& r, qint64 number) {
    if (!invoiceNumberTaken(c, number)) return;
    QList<ListedLine> shownFree;
    for (const ListedLine& l : r.lines) {
        const QString stamp = r.shown.line(l.Kayit_No).cells.value(col::Mark).trimmed();
        if (l.marked && r.shown.holds(l.Kayit_No) && (stamp.isEmpty() || stamp == QLatin1String("0")))
            shownFree << l;
    }
    if (auto changed = markedLineChanged(
            c, r, shownFree, QStringLiteral("%1 No.lu Fatura Numarasını Da Başka Bir İş İstasyonu Kullandı.").arg(number)))
        throw Refused{*changed};
    throw Refused{{QStringLiteral("Bu Fatura Noya ait zaten bir kayıt var"), billing::field::Number}};
}

// The listed lines marked in slices, so the bar moves, through the line
// kind's door: of each line only the invoice columns that change; a line not
// marked only while uninvoiced. A marked line gone refuses (throws Refused).
void stampListed(db::Connection& c, const StatementInvoice& r, const QString& number) {
    namespace inv = billing::invoicing::store;
    const core::RecordKind& kind =
        r.domain == Domain::International ? inv::invoiceLineKind() : inv::domesticInvoiceLineKind();
    const int total = int(r.lines.size());
    constexpr int kSlice = 50;
    for (int from = 0; from < total; from += kSlice) {
        const int to = std::min(total, from + kSlice);
        if (statementSaveStepHook()) statementSaveStepHook()("stamp");
        const bool taken = !inv::markInvoiceLines(c, kind, r.shown, r.lines.mid(from, to - from), number, r.date,
                                                  QString())
                                .isEmpty();
        if (taken)
            throw Refused{{QStringLiteral("Seçilen Sevkiyatlardan Bazıları Başka Bir Faturaya Kaydedilmiş."), QString()}};
        if (r.progress) r.progress(to, total);
    }
}

}  // namespace

SaveOutcome saveStatementInvoice(db::Connection& c, const StatementInvoice& r) {
    const auto refused = [](const QString& message, const QString& field = {}) {
        return SaveOutcome{core::Refusal{message, field}, 0, 0, {}};
    };
    // Everything the postings need is checked and read before the first write.
    namespace inv = billing::invoicing;
    const auto asNumber = inv::invoiceNumberOf(r.number);
    if (!asNumber) return refused(kInvalid, billing::field::Number);
    const QString number = QString::number(*asNumber);
    const auto currency = core::currencyOf(r.currency);
    if (!currency) return refused(kInvalid, billing::field::Currency);
    int markedCount = 0;
    for (const ListedLine& l : r.lines) markedCount += l.marked ? 1 : 0;
    if (markedCount == 0) return refused(QStringLiteral("Lütfen Sevkiyat Seçiniz."));
    // The invoice posts to the statement's card: it must be there and live.
    const auto card = accounts::store::liveCardById(c, r.account.trimmed());
    if (!card) return refused(QStringLiteral("İlgili Hesap Bulunamadı"), billing::field::Account);

    const auto money = inv::invoiceMoney(*currency, r.usdRate, r.euroRate, r.net, r.vat, r.vatRate,
                                         [&](inv::MoneyBox b) { return billing::field::ofMoneyBox(b, *currency); });
    if (const auto* no = std::get_if<core::Refusal>(&money)) return SaveOutcome{*no, 0, 0, {}};
    const auto [rate, net, vat, vatRate] = std::get<inv::InvoiceMoney>(money);
    const auto description = inv::invoiceDescription(r.description);
    if (!description) return refused(inv::descriptionTooLong(), billing::field::Description);
    const auto saleDebit = core::transactionTypeDebit(c, 2);
    const auto saleCredit = core::transactionTypeCredit(c, 2);
    const auto vatCredit = core::transactionTypeCredit(c, 3);
    if (!saleDebit || !saleCredit || !vatCredit)
        throw AppError(err::NoCurrentRecord, QStringLiteral("İşlem tanımı bulunamadı."));
    const int debitClass = classOf(*saleDebit, "Borçlu hesap sınıfı");
    const auto vatAccount = core::splitAccount(packedDigits(*vatCredit));
    if (!vatAccount) throw AppError(err::TypeMismatch, QStringLiteral("KDV hesabı okunamadı."));

    SaveOutcome out;
    try {
        // A new invoice stands on nothing loaded: the door's transaction, with
        // the lines it invoices checked below as the list showed them.
        core::BasisWrite t(c, core::Basis{}, billing::field::Number);
        requireNumberFree(c, r, *asNumber);
        const auto item = inv::invoiceItem(c, r.service, r.shownService);
        int creditClass = 0;
        if (r.domain == Domain::International) {
            if (!item) throw Refused{{QStringLiteral("Seçilen Hizmet Tanımı Hatalı."), billing::field::Service}};
            if (!item->service) creditClass = classOf(*saleCredit, "Alacaklı hesap sınıfı");
        } else if (!item || !item->service) {
            throw Refused{{QStringLiteral("Seçilen Tanım Hizmet Tanımı Değil."), billing::field::Service}};
        }
        // The marked lines as the list showed them, before anything is
        // written: a line re-priced, invoiced or deleted meanwhile would be
        // invoiced at one amount and stamped at another. Other listed lines
        // may have changed or been invoiced meanwhile.
        if (const auto changed = markedLineChanged(c, r, r.lines)) throw Refused{*changed};

        billing::invoicing::store::saveInvoiceExtras(c, {number, r.vatIncluded ? 1 : 0, 0, 0, 0, std::nullopt});

        const inv::InvoicePostings postings = inv::invoicePostings(
            {.date = r.date,
             .dueDate = r.dueDate,
             .debtor = {debitClass, card->Grupkod, card->MID1},
             .vatAccount = *vatAccount,
             .item = &*item,
             .number = number,
             .description = *description,
             .currency = *currency,
             .rate = rate,
             .net = net,
             .vat = vat,
             .vatRate = vatRate},
            {.creditClass = creditClass,
             .secondUnit = true,
             .vatLineInWarehouse = false,
             .vatDescriptionTrimmed = false});
        out.saleEntry = core::post(c, postings.sale, core::Kind::GoodsLine);
        out.vatEntry = core::post(c, postings.vat, core::Kind::MoneyLine);

        company::store::setNextInvoiceNumber(c, *asNumber + 1);
        core::RaiseDocumentNumber(c, QStringLiteral("F"), *asNumber + 1);

        stampListed(c, r, number);
        QList<qint64> keys;
        for (const ListedLine& l : r.lines) keys << l.Kayit_No;
        out.shown.noteAll(linesNow(c, r.domain, keys));
        t.commit();
    } catch (const Refused& x) {
        return {x.refusal, 0, 0, {}};
    }
    return out;
}

void setStatementSaveStepHook(std::function<void(const char* step)> hook) {
    statementSaveStepHook() = std::move(hook);
}

}  // namespace billing::statementbilling::store
