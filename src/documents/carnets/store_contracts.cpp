/*
 * Reads, writes, deletes and lists the rows of Tasima_Soz1. One order of 26 columns, set in
 * contractKind, is shared by contractValues and by the positions contract() reads, so a column
 * added or moved has to change in all three. A load reads the row and its basis in one snapshot; a
 * save or a delete takes that basis back, checks it first inside its own write transaction and
 * only then touches the row.
 */
#include "documents/carnets/store_contracts.h"

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/input.h"

namespace documents::carnets::store {

namespace {

// A typed text as its column keeps it; refused naming the field by its caption.
QString contractText(const char* caption, const QString& typed, int size) {
    // No result means that the text does not fit `size`; the caption then tells the clerk which
    // box to shorten. Nothing is cut to fit.
    const std::optional<QString> t = text::forColumn(typed, size);
    if (!t) throw AppError(err::ValidationRule, documents::tooLongMessage(QString::fromUtf8(caption), size));
    return *t;
}

// A missing date and a present but invalid one both become Null, so the column holds a real day or
// nothing.
QVariant contractDate(const std::optional<QDate>& d) { return d && d->isValid() ? QVariant(*d) : db::Null(); }

// The values of the contract's columns but ID, in the kind's order.
QVariantList contractValues(const TransportContract& k) {
    // The limit for the columns that have no box size of their own here.
    const int any = text::UndeclaredColumnSize;
    // Position counts: each entry belongs to the column at the same place in contractKind, and
    // saveContract takes entry 0 as the Dok_No for its number test. The five texts trimmed here
    // are the five declared as trimmed there; changing one side alone would make the stored text
    // and the compared text differ.
    return {contractText("Döküman No.", k.Dok_No, ContractNumberSize),
            contractText("Revizyon No.", k.Rev_No, ContractNumberSize),
            contractDate(k.tarih),
            contractDate(k.Rev_Tarih),
            contractText("TO", k.To, any),
            contractText("ATTN", k.Attn, ContractLineSize),
            contractText("FAKS", k.Fax, ContractLineSize),
            contractText("SUBJ.", k.Subj, ContractLineSize),
            contractText("YETKİLİ", k.YETKILI, ContractLineSize),
            contractText("FROM", k.From_, any),
            contractText("PAGE", k.Page, ContractLineSize),
            contractText("REF.NO.", k.DateRefNo, any),
            contractText("Yazı Satırı 1", k.Ara_Not1.trimmed(), any),
            contractText("Yazı Satırı 2", k.Ara_Not2.trimmed(), any),
            contractText("Yazı Satırı 3", k.Ara_Not3.trimmed(), any),
            contractText("Malzeme Cinsi", k.Malzeme, any),
            contractText("Aracın Plakası", k.Plaka, any),
            contractText("Yükleme Yeri", k.Yuk_Yeri, ContractLineSize),
            contractDate(k.Yuk_Tarihi),
            contractDate(k.Tes_Tarihi),
            contractText("Brüt Ağırlık", k.BrutAgr, any),
            contractText("Palet Adedi/Ebadı", k.Ebat, any),
            contractText("Gümrük", k.Gmrk.trimmed(), any),
            contractText("Boşaltma Yeri", k.Bos_Yeri, ContractLineSize),
            contractText("Ödeme", k.Odeme, ContractLineSize),
            contractText("NAVLUN", k.Navlun.trimmed(), ContractLineSize)};
}

// A text that reads as a whole number (digits alone, blanks around allowed).
std::optional<qint64> wholeNumber(const QString& s) {
    // " 12 " gives 12; "12a", "1.5" and a text of blanks give nothing.
    const QString t = s.trimmed();
    if (t.isEmpty()) return std::nullopt;
    // Tested digit by digit because toLongLong alone would also take a sign: "-5" is turned away
    // here.
    for (QChar ch : t)
        if (ch < u'0' || ch > u'9') return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // Digits alone can still overflow: twenty nines fail the conversion and read as no number.
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// ---- what a contract stands on ----

const documents::RecordKind& contractKind() {
    // The captions hold Turkish letters and so go through fromUtf8; the column and box names are
    // plain ASCII, for which Latin-1 is enough.
    const auto col = [](const char* column, core::Reads reads, const char* caption, const char* box) {
        return core::Column{QLatin1String(column), reads, QString::fromUtf8(caption), QLatin1String(box)};
    };
    // As typed but the three letter lines, the customs and the freight, as the
    // save stores them; a date not stored stays so.
    const auto typed = [&](const char* column, const char* caption, const char* box) {
        return col(column, core::Reads::Text, caption, box);
    };
    const auto trimmed = [&](const char* column, const char* caption, const char* box) {
        return col(column, core::Reads::Trimmed, caption, box);
    };
    const auto day = [&](const char* column, const char* caption, const char* box) {
        return col(column, core::Reads::Day, caption, box);
    };
    // Built on the first call and shared by the later ones. Its order gives the positions
    // contract() reads, from 0 for Dok_No to 25 for Navlun.
    static const documents::RecordKind kind{QStringLiteral("Tasima_Soz1"),
                                 QStringLiteral("ID"),
                                 {typed("Dok_No", "Döküman No.", "TxtDok"),
                                  typed("Rev_No", "Revizyon No.", "TxtRevNo"),
                                  day("tarih", "Yayın Tarihi", "DTYyn"),
                                  day("Rev_Tarih", "Revizyon Tarihi", "DTRev"),
                                  typed("To", "TO", "CmbTo"),
                                  typed("Attn", "ATTN", "TxtAtt"),
                                  typed("Fax", "FAKS", "TxtFax"),
                                  typed("Subj", "SUBJ.", "TxtSub"),
                                  typed("YETKILI", "YETKİLİ", "TxtYetkili"),
                                  typed("From_", "FROM", "CmbFrm"),
                                  typed("Page", "PAGE", "TxtPg"),
                                  typed("DateRefNo", "REF.NO.", "TxtRefNo"),
                                  trimmed("Ara_Not1", "Yazı Satırı 1", "TxtAraNot1"),
                                  trimmed("Ara_Not2", "Yazı Satırı 2", "TxtAraNot2"),
                                  trimmed("Ara_Not3", "Yazı Satırı 3", "TxtAraNot3"),
                                  typed("Malzeme", "Malzeme Cinsi", "CmbMl"),
                                  typed("Plaka", "Aracın Plakası", "CmbPlk"),
                                  typed("Yuk_Yeri", "Yükleme Yeri", "TxtYukYeri"),
                                  day("Yuk_Tarihi", "Yükleme Tarihi", "DtYuk"),
                                  day("Tes_Tarihi", "Teslim Tarihi", "DtTes"),
                                  typed("BrutAgr", "Brüt Ağırlık", "TxtBrt"),
                                  typed("Ebat", "Palet Adedi/Ebadı", "TxtEbd"),
                                  trimmed("Gmrk", "Gümrük", "TxtGmrk"),
                                  typed("Bos_Yeri", "Boşaltma Yeri", "TxtBosYeri"),
                                  typed("Odeme", "Ödeme", "TxtOd"),
                                  trimmed("Navlun", "NAVLUN", "TxtNvln")}};
    return kind;
}

// Load side: the contract's row, inside the load's snapshot.
documents::RecordBasis contractBasis(db::Connection& c, qint64 id) {
    return documents::noteRecord(c, contractKind(), id);
}

// Save side, first inside the save's or delete's transaction: a contract
// deleted elsewhere is stored anew by a save, as the window always did.
documents::Standing checkContractBasis(db::Connection& c, std::optional<qint64> id, const documents::RecordBasis& on,
                                       documents::Act act) {
    return documents::requireRecord(c, contractKind(), id, on, act, /*goneMayBeNew=*/true);
}

}  // namespace

// Compares the whole number exactly as stored, without trimming; one hit is enough to refuse,
// hence the LIMIT.
const char* const ContractNumberTestSql = "SELECT 1 FROM Tasima_Soz1 WHERE Dok_No = ? LIMIT 1";

// The steps keep a fixed order: values, transaction, basis check, number test, write, new basis,
// commit. That a refusal writes nothing rests on its leaving before the commit.
std::optional<SavedContract> saveContract(db::Connection& c, std::optional<qint64> id, const TransportContract& k,
                                          const documents::RecordBasis& on) {
    // Built before the transaction opens, so a text that is too long throws without the write lock
    // being taken.
    const QVariantList values = contractValues(k);
    // The number test and the insert in one write transaction: two workstations
    // cannot both add the same number.
    db::Transaction t(c);
    // Checked under the write lock: checked any earlier, the row could still be changed by another
    // workstation between the check and the write.
    const documents::Standing standing = checkContractBasis(c, id, on, documents::Act::Save);
    // 0 means no row written yet; the insert below runs in each case that did not rewrite an
    // existing row.
    qint64 key = 0;
    if (standing == documents::Standing::Unchanged) {
        // What the clerk changed of the contract's columns, nothing around them.
        documents::updateRecord(c, contractKind(), *id, on, values);
        key = *id;
    } else if (standing == documents::Standing::New &&
               !db::isEmpty(c.scalar(QLatin1String(ContractNumberTestSql), {values[0]}))) {
        // Only a contract standing as New is tested for its number. One deleted elsewhere
        // meanwhile goes in again without the test, and an existing row may keep or take a number
        // that another row has.
        return std::nullopt;
    }
    if (key == 0) {
        key = documents::insertRecord(c, contractKind(), values);
    }
    SavedContract saved{key, {}, standing == documents::Standing::DeletedElsewhere};
    // A contract saved without a key leaves the window on a new contract (its
    // key not shown, a second save refused by the number test): the window
    // keeps no basis of it, so none is read.
    if (id) {
        // Read before the commit, so no other workstation's write can slip in between this save
        // and the basis the next one stands on.
        saved.basis = contractBasis(c, key);
        // As after a load, `loaded` is filled from what contractValues builds, here the very
        // values just written.
        saved.basis.loaded = documents::byColumn(contractKind(), values);
    }
    t.commit();
    return saved;
}

bool deleteContract(db::Connection& c, qint64 id, const documents::RecordBasis& on) {
    db::Transaction t(c);
    // A contract that is not there ends with false before anything is touched; a refused one
    // leaves by exception, also ahead of the delete.
    if (checkContractBasis(c, id, on, documents::Act::Delete) == documents::Standing::NoRow) return false;
    // The count decides the answer: a delete that hit no row returns false although its
    // transaction commits.
    const bool gone = core::deleteRecord(c, contractKind(), id) > 0;
    t.commit();
    return gone;
}

std::optional<TransportContract> contract(db::Connection& c, qint64 id) {
    std::optional<TransportContract> found;
    // The column list comes from contractKind, so the positions read below are its positions.
    c.each(QStringLiteral("SELECT %1 FROM Tasima_Soz1 WHERE ID = ?").arg(documents::columnList(contractKind())), {id},
           [&](const db::Row& r) {
               TransportContract k;
               k.Dok_No = r.text(0);
               k.Rev_No = r.text(1);
               k.tarih = r.date(2);
               k.Rev_Tarih = r.date(3);
               // One counter walks the rest: fourteen texts take 4 to 17, the two dates 18 and 19,
               // the last six texts 20 to 25. The brace lists must keep the order of contractKind;
               // a swapped pair would still compile and show one text in the other's box.
               int i = 4;
               for (QString* f : {&k.To, &k.Attn, &k.Fax, &k.Subj, &k.YETKILI, &k.From_, &k.Page, &k.DateRefNo,
                                  &k.Ara_Not1, &k.Ara_Not2, &k.Ara_Not3, &k.Malzeme, &k.Plaka, &k.Yuk_Yeri})
                   *f = r.text(i++);
               k.Yuk_Tarihi = r.date(i++);
               k.Tes_Tarihi = r.date(i++);
               for (QString* f : {&k.BrutAgr, &k.Ebat, &k.Gmrk, &k.Bos_Yeri, &k.Odeme, &k.Navlun}) *f = r.text(i++);
               found = k;
           });
    return found;
}

std::optional<LoadedContract> loadContract(db::Connection& c, qint64 id) {
    std::optional<LoadedContract> loaded;
    {
        // The contract and its basis are two reads. Without the common snapshot a save elsewhere
        // could fall between them and pair an old contract with a newer basis, and its change
        // would then go unnoticed.
        db::ReadTransaction snapshot(c);
        if (std::optional<TransportContract> k = contract(c, id)) loaded = LoadedContract{*k, documents::withLoaded(contractBasis(c, id), contractKind(),
                                                                                    [&] { return contractValues(*k); })};
    }
    // Runs after the block has ended the snapshot, and also when no row was found.
    core::afterLoad();
    return loaded;
}

ProposedNumbers proposedNumbers(db::Connection& c) {
    ProposedNumbers next;
    // The filter keeps numbers of digits alone, and the cast orders them by value: 100 stands
    // above 99, which an order by text would reverse.
    c.each(QStringLiteral("SELECT Dok_No, Rev_No FROM Tasima_Soz1 WHERE trim(Dok_No) <> '' "
                          "AND trim(Dok_No) NOT GLOB '*[^0-9]*' ORDER BY CAST(trim(Dok_No) AS INTEGER) DESC LIMIT 1"),
           {}, [&](const db::Row& r) {
               // Dok_No "41" with Rev_No "3" proposes "42" and "4"; with Rev_No "A" the revision
               // stays empty. Nothing is reserved by this: two workstations may be shown the same
               // number, and saveContract's test decides between them.
               if (const std::optional<qint64> dok = wholeNumber(r.text(0))) next.Dok_No = QString::number(*dok + 1);
               if (const std::optional<qint64> rev = wholeNumber(r.text(1))) next.Rev_No = QString::number(*rev + 1);
           });
    return next;
}

// The one parameter is used three times. Only the first pattern has "%" on both sides, so the
// addressee has to match from start to end. To is an SQL keyword and needs its quotes.
const char* const ContractSearchSql =
    "SELECT ID, strftime('%d.%m.%Y', tarih), Dok_No, From_, \"To\" FROM Tasima_Soz1 "
    "WHERE From_ LIKE '%' || ?1 || '%' OR \"To\" LIKE ?1 OR Dok_No = ?1";

void eachContract(db::Connection& c, const QString& search, const std::function<void(const ContractRow&)>& onRow) {
    const QString s = search.trimmed();
    const auto row = [&](const db::Row& r) { onRow(ContractRow{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)}); };
    // Blanks alone take the statement without a WHERE: a pattern of "%%" could drop rows whose
    // From_ is Null, as Null matches no LIKE.
    if (s.isEmpty())
        c.each(QStringLiteral("SELECT ID, strftime('%d.%m.%Y', tarih), Dok_No, From_, \"To\" FROM Tasima_Soz1"), {}, row);
    else
        c.each(QLatin1String(ContractSearchSql), {s}, row);
}

}  // namespace documents::carnets::store
