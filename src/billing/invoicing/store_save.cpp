#include "billing/invoicing/store_save.h"

#include <variant>

#include "billing/invoicing/invoicechecks.h"
#include "billing/invoicing/invoiceposting.h"
#include "billing/invoicing/refusals.h"
#include "billing/invoicing/store.h"
#include "billing/invoicing/store_lines.h"
#include "billing/invoicing/store_open.h"
#include "billing/statementbilling/store.h"
#include "company/store_invoicing.h"
#include "core/cardkey.h"
#include "core/catalogue.h"
#include "core/elsewhere.h"
#include "core/ledger.h"
#include "core/money.h"
#include "masterdata/accounts/itemstore.h"
#include "masterdata/accounts/store.h"
#include "masterdata/accounts/store_invoicing.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace billing::invoicing::store {

namespace {

using billing::invoicing::InvoiceMoney;
using billing::invoicing::MoneyBox;

const QString kInvalid = QStringLiteral("Lütfen Geçerli Değer Giriniz.");

struct TypeSides {
    QString credit, debit;   // A_Ana_Hs, B_Ana_Hs
};
std::optional<TypeSides> transactionType(db::Connection& c, int code) {
    std::optional<TypeSides> found;
    c.each(QStringLiteral("SELECT A_Ana_Hs, B_Ana_Hs FROM islem WHERE islem_Kod = ? LIMIT 1"), {code},
           [&](const db::Row& r) { found = TypeSides{r.text(0).trimmed(), r.text(1).trimmed()}; });
    if (!found) throw AppError(err::NoCurrentRecord, QStringLiteral("İşlem tanımı bulunamadı: %1").arg(code));
    return found;
}

InvoiceSaveOutcome refused(const QString& message, const QString& field = {}) {
    return {core::Refusal{message, field}, {}};
}

std::optional<qint64> entryIn(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("0")) return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok) throw AppError(err::TypeMismatch, QStringLiteral("Tür uyuşmazlığı: \"%1\"").arg(text));
    return n;
}

// Thrown inside the transaction to roll it back and refuse.
struct Refused {
    core::Refusal refusal;
};

// A card deleted at another workstation since the window read it: the
// invoice cannot post to it; another account is chosen in its box.
QString cardDeletedElsewhere(const QString& title) {
    return core::deletedElsewhere(QStringLiteral("\"%1\" Cari Kartı").arg(title), core::Undone::Save,
                                  QStringLiteral("Lütfen Hesap Adı Kutusundan Başka Bir Hesap Seçiniz."));
}

QString placeholders(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(u',');
}

// The debit side a posting carries (the invoiced card of a sale posting).
std::optional<core::PostingAccount> debitOf(db::Connection& c, qint64 entry) {
    std::optional<core::PostingAccount> found;
    c.each(QStringLiteral("SELECT B_Hs, B_Gr, B_MID FROM Kayit WHERE Kayit_No = ?"), {entry},
           [&](const db::Row& r) { found = core::PostingAccount{int(r.integer(0)), r.text(1), r.text(2)}; });
    return found;
}

// The card the invoice posts to, or the refusal naming the account box.
std::variant<core::PostingAccount, core::Refusal> postingCard(db::Connection& c, const InvoiceRecord& r,
                                                              const std::optional<qint64>& saleEntry) {
    const QString title = r.account.trimmed();
    const std::optional<core::PostingAccount> own = saleEntry ? debitOf(c, *saleEntry) : std::nullopt;
    if (!r.shownCardId.trimmed().isEmpty() && title == r.shownTitle.trimmed()) {
        // The box shows the title the card had when the window read it: that
        // card, as it stands now, renamed or moved to another group meanwhile.
        const auto now = accounts::store::liveCardById(c, r.shownCardId.trimmed());
        if (!now) return core::Refusal{cardDeletedElsewhere(title), field::Account};
        return own && own->id == now->MID1 ? core::currentCardKey(c, *own)
                                           : core::PostingAccount{now->Ana_Hs, now->Grupkod, now->MID1};
    }
    // An opened invoice stays on its own card while the box shows that card's
    // title: a second card of the same title must not take it over.
    if (own && accounts::store::liveTitleById(c, own->id) == title) return core::currentCardKey(c, *own);
    // A title typed anew names its one live card; several are never guessed at.
    const std::vector<accounts::store::TitledCard> cards = accounts::store::liveCardsOfTitle(c, title);
    if (cards.size() == 1) return cards.front().account;
    if (cards.size() > 1)
        return core::Refusal{accounts::store::sharedTitleRefusal(title, cards, QStringLiteral("Hesap Adı")),
                             field::Account};
    return core::Refusal{QStringLiteral("İlgili Hesap Bulunamadı"), field::Account};
}

// The lines it invoices or takes off the invoice as the list showed them
// (other listed lines may have changed meanwhile), and every marked line
// billed to the card it posts to: a list of one account never goes onto
// another's invoice. Throws Refused.
void requireLinesAsShown(db::Connection& c, const InvoiceRecord& r, const core::PostingAccount& debtor) {
    LinesNow standing;
    const auto readNow = [&c, &standing](const QList<qint64>& keys, bool cells) {
        LinesNow now = linesNow(c, keys, cells);
        if (!cells) standing = now;   // the lines stood on; a refusal's cells read apart
        return now;
    };
    if (const auto changed = lineChangedElsewhere(r.shown, r.lines, readNow, r.openedNumber,
                                                  r.shownCardId.trimmed().isEmpty()
                                                      ? std::nullopt
                                                      : std::optional<QString>(r.shownCardId),
                                                  field::Number,
                                                  r.openedNumber.trimmed().isEmpty()
                                                      ? readLinesAgain(QStringLiteral("Göster"))
                                                      : core::reopen(QStringLiteral("Faturayı"))))
        throw Refused{*changed};
    if (const auto other = lineOfAnotherAccount(
            r.shown, r.lines, standing, debtor.id, r.account,
            [&c](const QString& id) { return accounts::store::liveTitleById(c, id); }, field::Account,
            unmarkOrReadAgain(QStringLiteral("Göster"))))
        throw Refused{*other};
}

// The number is free unless live postings other than the invoice's own carry
// it, however an earlier save spelled it. Throws Refused.
void requireNumberFree(db::Connection& c, qint64 number, const std::optional<qint64>& saleEntry,
                       const std::optional<qint64>& vatEntry) {
    const QStringList spellings = invoiceNumberSpellings(number);
    QVariantList params;
    for (const QString& s : spellings) params << s;
    QString except;
    for (const auto& e : {saleEntry, vatEntry})
        if (e) {
            except += QStringLiteral(" AND Kayit_No <> ?");
            params << *e;
        }
    if (!db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Kayit WHERE Evrak_No IN (") + placeholders(spellings.size()) +
                                  QStringLiteral(") AND Sil = 0") + except + QStringLiteral(" LIMIT 1"),
                              params)))
        throw Refused{{QStringLiteral("Bu Fatura Noya ait zaten bir kayıt var"), field::Number}};
}

}  // namespace

InvoiceSaveOutcome saveInvoice(db::Connection& c, const InvoiceRecord& r) {
    const std::optional<qint64> saleEntry = entryIn(r.saleEntry), vatEntry = entryIn(r.vatEntry);
    const auto card = postingCard(c, r, saleEntry);
    if (const auto* no = std::get_if<core::Refusal>(&card)) return {*no, {}};
    const core::PostingAccount& debtor = std::get<core::PostingAccount>(card);
    const auto asNumber = invoiceNumberOf(r.number);
    if (!asNumber) return refused(kInvalid, field::Number);
    const QString number = QString::number(*asNumber);
    const auto currency = core::currencyOf(r.currency);
    if (!currency) return refused(kInvalid, field::Currency);
    if (r.lines.isEmpty()) return refused(QStringLiteral("Lütfen Sevkiyat Seçiniz."));

    // Every number the postings need, read and checked before anything is written.
    const auto money = invoiceMoney(*currency, r.usdRate, r.euroRate, r.net, r.vat, r.vatRate,
                                    [&](MoneyBox b) { return field::ofMoneyBox(b, *currency); });
    if (const auto* no = std::get_if<core::Refusal>(&money)) return {*no, {}};
    const auto [rate, net, vat, vatRate] = std::get<InvoiceMoney>(money);
    const auto description = invoiceDescription(r.description);
    if (!description) return refused(descriptionTooLong(), field::Description);
    const auto sale = transactionType(c, 2);
    const auto vatType = transactionType(c, 3);
    const auto vatAccount = core::splitAccount(vatType->credit);
    if (!vatAccount) throw AppError(err::TypeMismatch, QStringLiteral("KDV hesabı okunamadı."));
    bool debitOk = false;
    const int debitClass = sale->debit.left(3).toInt(&debitOk);
    if (!debitOk) throw AppError(err::TypeMismatch, QStringLiteral("Borçlu hesap sınıfı okunamadı."));

    SavedInvoice saved;
    try {
        // Another workstation may have deleted the opened invoice meanwhile.
        for (const auto& e : {saleEntry, vatEntry})
            if (e && !core::entryState(c, *e).live) throw Refused{{invoiceDeletedElsewhere(), field::Number}};
        // Or saved it again, or changed or invoiced a listed line: not as this
        // window read them. The save writes only what it read.
        core::BasisWrite t(c, r.basis, field::Number);
        for (const auto& e : {saleEntry, vatEntry})
            if (e) t.requireHoldsPosting(*e, field::Number);
        requireLinesAsShown(c, r, debtor);
        requireNumberFree(c, *asNumber, saleEntry, vatEntry);
        const auto item = invoiceItem(c, r.service, r.shownService);
        if (!item) throw Refused{{QStringLiteral("Hizmet Tanımı Bulunamadı."), QString()}};
        if (!item->service) throw Refused{{QStringLiteral("Seçilen Tanım Hizmet Tanımı Değil."), QString()}};

        // Only a "KDV Dahil" the clerk changed: what the window does not show stays.
        saveVatIncluded(c, number, r.vatIncluded);

        const InvoicePostings postings = invoicePostings({.date = r.date,
                                                          .dueDate = r.dueDate,
                                                          .debtor = {debitClass, debtor.group, debtor.id},
                                                          .vatAccount = *vatAccount,
                                                          .item = &*item,
                                                          .number = number,
                                                          .description = *description,
                                                          .currency = *currency,
                                                          .rate = rate,
                                                          .net = net,
                                                          .vat = vat,
                                                          .vatRate = vatRate},
                                                         {});
        saved.saleEntry = saleEntry ? t.rewrite(*saleEntry, postings.sale, core::Kind::GoodsLine, field::Number)
                                    : core::post(c, postings.sale, core::Kind::GoodsLine);
        saved.vatEntry = vatEntry ? t.rewrite(*vatEntry, postings.vat, core::Kind::MoneyLine, field::Number)
                                  : core::post(c, postings.vat, core::Kind::MoneyLine);

        company::store::setNextInvoiceNumber(c, *asNumber + 1);

        // Each listed line through its kind's door: only the invoice columns
        // this save changes, in the rows of the keys as the list read them.
        const QString heldBy = saleEntry ? r.openedNumber.trimmed() : QString();
        if (!markInvoiceLines(c, invoiceLineKind(), r.shown, r.lines, number, r.date, heldBy).isEmpty())
            throw Refused{{QStringLiteral("Seçilen Sevkiyatlardan Bazıları Başka Bir Faturaya Kaydedilmiş."), QString()}};
        if (r.progress) r.progress(int(r.lines.size()), int(r.lines.size()));
        saved.basis.notePostings(c, {saved.saleEntry, saved.vatEntry});
        QList<qint64> listedKeys;
        for (const ListedLine& l : r.lines) listedKeys << l.Kayit_No;
        saved.shown.noteAll(linesNow(c, listedKeys));
        saved.basis.noteRows(c, InvoiceExtrasRow, number);
        t.next() = std::move(saved.basis);
        saved.basis = t.commit();
    } catch (const Refused& x) {
        return {x.refusal, {}};
    } catch (core::PostingChangedElsewhere& e) {
        // Rolled back: said naming what another workstation changed.
        if (e.refusal.message == core::ChangedElsewhereMessage)
            e.refusal.message = invoiceChangedElsewhere(c, r.shownAs, r.openedNumber, core::Undone::Save);
        throw;
    }
    return {std::nullopt, saved};
}

QString invoiceChangedElsewhere(db::Connection& c, const std::optional<InvoiceShownAs>& shownAs,
                                const QString& number, core::Undone undone) {
    return core::changedElsewhere(QStringLiteral("Bu Fatura"),
                                  shownAs ? changedInvoiceField(c, *shownAs, number.trimmed()) : QString(), undone,
                                  core::reopen(QStringLiteral("Faturayı")));
}

QString invoiceDeletedElsewhere() {
    // Its lines are uninvoiced again: listed anew, they make a new invoice.
    return core::deletedElsewhere(QStringLiteral("Bu Fatura"), core::Undone::Save,
                                  QStringLiteral("Lütfen Sevkiyatları \"Göster\" İle Yeniden Listeleyiniz."));
}

bool deleteInvoice(db::Connection& c, const QString& number, const QString& userCode, const core::Basis* shown,
                   const InvoiceShownAs* shownAs) {
    // The number is read as the save reads it: "0900", "+900" and " 900 " are invoice 900.
    const auto n = invoiceNumberOf(number);
    if (!n) return false;
    const QStringList spellings = invoiceNumberSpellings(*n);
    QStringList marks;
    QVariantList params;
    for (const QString& s : spellings) {
        marks << QStringLiteral("?");
        params << s;
    }
    // An invoice another workstation deleted meanwhile is gone, not changed:
    // asked before the basis is checked.
    core::BasisWrite t(c, shown ? *shown : core::Basis{}, core::BasisWrite::CheckLater{}, field::Number);
    // Only the invoice's own two postings: another document that happens to
    // carry the number (a shipment's revenue under its carnet number, a cash
    // voucher) is not the invoice's. The number as the live sale stores it
    // names the instalments and the invoiced lines.
    QList<qint64> entries;
    QString stored;
    c.each(QStringLiteral("SELECT k.Kayit_No, k.Evrak_No FROM Kayit k WHERE k.Evrak_No IN (%1) AND k.Sil = 0 "
                          "AND k.Evrak_Kodu = 1 AND k.islem_Kod IN (2, 3) AND EXISTS (SELECT 1 FROM Kayit s "
                          "JOIN Stok_H g ON g.Kayit_No = s.Kayit_No WHERE s.Evrak_No = k.Evrak_No AND s.Sil = 0 "
                          "AND s.Evrak_Kodu = 1 AND s.islem_Kod = 2 AND s.B_Hs = k.B_Hs AND s.B_Gr = k.B_Gr "
                          "AND s.B_MID = k.B_MID) ORDER BY k.Kayit_No")
               .arg(marks.join(u',')),
           params, [&](const db::Row& r) {
               entries << r.integer(0);
               if (stored.isEmpty()) stored = r.text(1);
           });
    if (entries.isEmpty()) return false;
    try {
        t.requireUnchanged();
        if (shown)
            for (qint64 e : entries) t.requireHoldsPosting(e, field::Number);
    } catch (core::PostingChangedElsewhere& e) {
        e.refusal.message = invoiceChangedElsewhere(c, shownAs ? std::optional(*shownAs) : std::nullopt, stored,
                                                    core::Undone::Delete);
        throw;
    }
    t.cancel(entries, userCode);
    c.execute(QStringLiteral("UPDATE Taksit_H SET Sil = 1 WHERE Sil = 0 AND Evrak_No = ?"), {stored});
    uninvoiceLines(c, invoiceLineKind(), stored);
    billing::statementbilling::store::uninvoiceDomesticLines(c, stored);
    t.commit();
    return true;
}

}  // namespace billing::invoicing::store
