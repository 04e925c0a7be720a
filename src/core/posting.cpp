/*
 * Writes postings to the database: one header row in Kayit and, by kind, a money line (Cari_H), a
 * goods line (Stok_H) or their order counterparts (Cari_Sip, Stok_Sip). Input and result travel
 * through the shared record behind posting(): the caller fills it, for an edit with
 * EditEntryNumber too, calls a Post or Edit function, and reads NewEntryNumber back. Inside one
 * transaction the header goes first, because its number is what the lines carry in Kayit_No.
 * EditStored does the same edits against rows the caller has already read, writes just the columns
 * that differ, and can leave headers with a changed clerk code to stampClerk.
 */
#include "core/posting.h"

#include <QHash>

#include "core/context.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "core/ledgertables.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/format.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <limits>

namespace core {

// The due date starts as 1899-12-30, day zero of OLE Automation dates. It is a valid date, so
// isoDate turns it into text and a posting whose due date nobody set stores that day, not Null.
PostingRecord::PostingRecord()
    : PostDueDate(QDate(1899, 12, 30)), PostCreditClass(0)
{
}

// Gives a pointer to the column's value, or nullptr when the row does not carry the column: no
// name map, an unknown name, or an index that is negative or not below m_count. The name is tried
// as given, then in lower case. A row in a block has its cell decoded on the first request and
// kept in the block, so this const method does write to shared state, and the pointer lives no
// longer than the block.
const QVariant* StoredRow::find(const QString& column) const
{
    if (!m_names) return nullptr;
    auto at = m_names->constFind(column);
    if (at == m_names->cend()) at = m_names->constFind(column.toLower());
    if (at == m_names->cend() || at.value() < 0 || at.value() >= m_count) return nullptr;
    if (!m_block) return &m_values[at.value()];
    Block& b = *m_block;
    const std::size_t i = m_first + std::size_t(at.value());
    // Both lists get their full size at once, one slot per cell of the block, so decoding further
    // cells does not move values that earlier calls gave pointers to.
    if (b.made.empty()) {
        b.made.resize(b.cells.size());
        b.isMade.assign(b.cells.size(), 0);
    }
    if (!b.isMade[i]) {
        const Cell& c = b.cells[i];
        // Text and blob cells hold no bytes themselves, just an offset and a size into the block's
        // common buffer; the decoding below copies them out.
        const char* bytes = b.bytes.constData() + c.at;
        switch (c.type) {
        case Cell::Type::Integer: b.made[i] = QVariant(qlonglong(c.integer)); break;
        case Cell::Type::Real: b.made[i] = QVariant(c.real); break;
        case Cell::Type::Text: b.made[i] = QString::fromUtf8(bytes, c.size); break;
        case Cell::Type::Blob: b.made[i] = QByteArray(bytes, c.size); break;
        case Cell::Type::Null: b.made[i] = db::Null(); break;
        }
        b.isMade[i] = 1;
    }
    return &b.made[i];
}

// False for a column the row does not carry, so false alone does not prove there is a value. A row
// in a block answers from the cell's type without decoding it; a row of loose values counts Empty
// as Null too.
bool StoredRow::isNull(const QString& column) const
{
    if (!m_names) return false;
    auto at = m_names->constFind(column);
    if (at == m_names->cend()) at = m_names->constFind(column.toLower());
    if (at == m_names->cend() || at.value() < 0 || at.value() >= m_count) return false;
    if (!m_block) return db::isNull(m_values[at.value()]) || db::isEmpty(m_values[at.value()]);
    return m_block->cells[m_first + std::size_t(at.value())].type == Cell::Type::Null;
}

PostingRecord& posting()
{
    // One record for the whole process, made on first use. It keeps its values between postings,
    // so a field the caller does not set again goes into the next posting as it was.
    static PostingRecord r;
    return r;
}

namespace {

using Fields = QVariantList;

// Builds the error without throwing it; the callers throw.
AppError mismatch(const char* field, const QVariant& v)
{
    return AppError(err::TypeMismatch,
                    QStringLiteral("%1 değeri geçersiz: %2").arg(QLatin1String(field), v.toString()));
}

// Empty, Null and text of nothing but spaces are blank; the number 0 and the text "0" are not.
bool isBlank(const QVariant& v)
{
    return db::isEmpty(v) || db::isNull(v)
        || (v.userType() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// A value stored as it came; Empty stores Null.
QVariant stored(const QVariant& v)
{
    // Text of spaces passes through unchanged here, while the number and date helpers below take
    // it as blank.
    return db::isEmpty(v) ? db::Null() : v;
}

// A number as the windows hand it over: a number, or its text in the Turkish
// format ("1.234,50").
double number(const QVariant& v, const char* field)
{
    // A blank is an error here, not 0. numberOrNull, numberOrZero and smallInteger test for it
    // first; roundedAmount does not, which makes the amounts of a money line mandatory.
    if (isBlank(v))
        throw mismatch(field, v);
    if (v.userType() == QMetaType::QString) {
        if (auto n = text::parseNumber(v.toString().trimmed()))
            return *n;
        throw mismatch(field, v);
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw mismatch(field, v);
    return d;
}

QVariant numberOrNull(const QVariant& v, const char* field)
{
    return isBlank(v) ? db::Null() : QVariant(number(v, field));
}

QVariant numberOrZero(const QVariant& v, const char* field)
{
    return isBlank(v) ? QVariant(0.0) : QVariant(number(v, field));
}

// The credit class, a 16-bit integer as the system keeps it.
int smallInteger(const QVariant& v, const char* field)
{
    // A blank class counts as 0, which batchNumber reads as no credit account.
    if (isBlank(v))
        return 0;
    // Rounded before the range check, with halves going to the even neighbour in the default
    // rounding mode: 2.5 gives 2 and 3.5 gives 4. So 32767.4 becomes 32767 and passes, while
    // 32767.5 becomes 32768 and throws Overflow.
    const double d = std::nearbyint(number(v, field));
    if (d < std::numeric_limits<qint16>::min() || d > std::numeric_limits<qint16>::max())
        throw AppError(err::Overflow, QStringLiteral("%1 değeri taşıyor: %2").arg(QLatin1String(field), v.toString()));
    return static_cast<int>(d);
}

// The date as ISO text, any time of day dropped. A blank or invalid date gives Null, or throws
// when required, as for the header's PostDate; text that does not parse throws in both cases.
QVariant isoDate(const QVariant& v, const char* field, bool required)
{
    // A QVariant holding an invalid QDate is itself a valid QVariant, so an unset date needs this
    // test of its own.
    const bool invalidDate = (v.userType() == QMetaType::QDate && !v.toDate().isValid())
                          || (v.userType() == QMetaType::QDateTime && !v.toDateTime().isValid());
    if (isBlank(v) || invalidDate) {
        if (required)
            throw mismatch(field, v);
        return db::Null();
    }
    switch (v.userType()) {
    case QMetaType::QDate: return text::isoDate(v.toDate());
    case QMetaType::QDateTime: return text::isoDate(v.toDateTime().date());
    default:
        if (auto d = text::parseDate(v.toString().trimmed()))
            return text::isoDate(*d);
        throw mismatch(field, v);
    }
}

qint64 editEntryNumber()
{
    const QVariant& v = posting().EditEntryNumber;
    bool ok = false;
    // Read by way of text, so that a number and its typed form are both accepted: 12 and " 12 "
    // give 12, while a blank or "12.5" throws.
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw mismatch("EditEntryNumber", v);
    return n;
}

// The header this thread appended last, and the version of Kayit right after
// it: while the same write transaction holds it unchanged (no other write to
// the table, no rollback), that header is the highest and the next number
// follows it without a read. A save of many postings reads the number once.
struct LastAppended {
    const db::Connection* connection = nullptr;
    // Serial 0 means no write transaction is open; nextEntryNumber does not use the remembered
    // number then.
    quint64 transaction = 0;
    db::TableVersion version;
    qint64 number = 0;
};
// Kept per thread, so threads posting at the same time do not see each other's last number and no
// lock is needed.
thread_local LastAppended lastAppended;

// Works out the number without reserving it, so the header must be inserted in the same write
// transaction. With 41 as the highest stored number this gives 42; once noteAppended has recorded
// 42, the next call gives 43 without a query.
qint64 nextEntryNumber(db::Connection& c)
{
    const quint64 transaction = db::writeTransactionSerial(c);
    if (transaction != 0 && lastAppended.connection == &c && lastAppended.transaction == transaction &&
        lastAppended.version == c.tableVersion(QStringLiteral("Kayit")))
        return lastAppended.number + 1;
    const QVariant max = c.scalar(QStringLiteral("SELECT MAX(Kayit_No) FROM Kayit"));
    // MAX over an empty table yields one row holding Null, so the first header gets 1.
    return isBlank(max) ? 1 : max.toLongLong() + 1;
}

// Must run right after the header's INSERT: the version taken here has to include that insert but
// no later write to Kayit, or the shortcut in nextEntryNumber would trust a number that may not be
// the highest. Outside a write transaction the memory is cleared.
void noteAppended(db::Connection& c, qint64 number)
{
    const quint64 transaction = db::writeTransactionSerial(c);
    lastAppended = transaction != 0 ? LastAppended{&c, transaction, c.tableVersion(QStringLiteral("Kayit")), number}
                                    : LastAppended{};
}

// The rows of a line table that belong to a posting, first one first.
QVariant firstLine(db::Connection& c, const char* table, qint64 entry)
{
    // Empty when the posting has no such line, which the callers test to throw or to insert. The
    // table name is put into the text because SQL cannot bind one; it comes from literals in this
    // file, and the entry is bound.
    return c.scalar(QStringLiteral("SELECT ID FROM %1 WHERE Kayit_No=? ORDER BY ID LIMIT 1").arg(QLatin1String(table)),
                    {entry});
}

AppError noLine(const char* table, qint64 entry)
{
    return AppError(err::NoCurrentRecord,
                    QStringLiteral("%1 kaydı bulunamadı: %2").arg(QLatin1String(table)).arg(entry));
}

// The columns (and their values) that read otherwise than the stored row's.
int changedOnly(const char* table, QStringList& columns, QVariantList& values, const StoredRow& stored)
{
    // Each column compared by the reading the ledger describes for it: a
    // value the windows read alike is not written.
    const ledgertables::Table& read = ledgertables::table(QLatin1String(table));
    const auto alike = [&](qsizetype i, const QVariant& was) {
        return ledgertables::readsAlike(read.readingOf(columns[i]), was, values[i]);
    };
    // Most rows a save rewrites are as stored: those are told without a copy.
    qsizetype first = 0;
    // Stops at the first column that differs or that the stored row lacks. Reaching the end means
    // nothing changed, and no new lists are built.
    for (; first < columns.size(); ++first) {
        const QVariant* at = stored.find(columns[first]);
        if (!at || !alike(first, *at)) break;
    }
    if (first == columns.size()) {
        columns.clear();
        values.clear();
        return 0;
    }
    QStringList cols;
    QVariantList vals;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QVariant* at = stored.find(columns[i]);
        // A column the stored row does not carry counts as changed and is written. If just Vade
        // and KDV differ, the lists shrink to those two, still in matching order, and the result
        // is 2.
        if (at && alike(i, *at)) continue;
        cols << columns[i];
        vals << values[i];
    }
    columns = cols;
    values = vals;
    return int(cols.size());
}

// INSERT of the given columns, or UPDATE of the row ID when id is not Empty:
// of the columns that differ from the stored row when it is given, and no
// statement when none does.
void writeRow(db::Connection& c, const char* table, QStringList columns, QVariantList values,
              const QVariant& id = {}, const StoredRow* known = nullptr)
{
    if (db::isEmpty(id)) {
        // The statement text of a table and its columns is built once.
        static QHash<QString, QString> texts;
        // The column list belongs in the key beside the table name, because goods lines come both
        // with and without Lot_No and each form needs its own text.
        const QString key = QLatin1String(table) + QLatin1Char(':') + columns.join(QLatin1Char(','));
        auto text = texts.constFind(key);
        if (text == texts.cend())
            text = texts.insert(key, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(QLatin1String(table), columns.join(QLatin1Char(',')),
                                              QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))));
        c.execute(*text, values);
    } else {
        // columns and values are this function's own copies; changedOnly cuts them down in place,
        // so the SET list below names the changed columns alone.
        if (known && changedOnly(table, columns, values, *known) == 0) return;
        QStringList sets;
        for (const QString& col : columns)
            sets << col + QStringLiteral("=?");
        // The ID goes last because its placeholder stands in the WHERE clause, after those of the
        // SET list.
        values << id;
        c.execute(QStringLiteral("UPDATE %1 SET %2 WHERE ID=?").arg(QLatin1String(table), sets.join(QLatin1Char(','))),
                  values);
    }
}

// ---- header ----------------------------------------------------------------

const QStringList& headerColumns()
{
    // Paired by position with headerValues, so a change of order or a new column must be made in
    // both. Kayit_No is left out: appendHeader puts it in front, and an update uses it as the key.
    static const QStringList cols{
        QStringLiteral("Tarih"), QStringLiteral("B_Hs"), QStringLiteral("B_Gr"), QStringLiteral("B_MID"),
        QStringLiteral("A_Hs"), QStringLiteral("A_Gr"), QStringLiteral("A_MID"), QStringLiteral("Evrak_Kodu"),
        QStringLiteral("Evrak_No"), QStringLiteral("islem_Kod"), QStringLiteral("User_Code")};
    return cols;
}

Fields headerValues()
{
    // The clerk code is that of the current session, so a rewrite puts the present user's code in
    // place of the one stored. A missing date or an unusable credit class throws here, before the
    // header is written.
    const PostingRecord& p = posting();
    return {isoDate(p.PostDate, "PostDate", true),
            stored(p.PostDebitClass),
            stored(p.PostDebitGroup),
            stored(p.PostDebitAccount),
            smallInteger(p.PostCreditClass, "PostCreditClass"),
            stored(p.PostCreditGroup),
            stored(p.PostCreditAccount),
            stored(p.PostDocumentType),
            stored(p.PostDocumentNumber),
            stored(p.PostTransactionType),
            session().UserCode};
}

qint64 appendHeader(db::Connection& c)
{
    Fields values = headerValues();
    const qint64 n = nextEntryNumber(c);
    // In front, to match Kayit_No, which heads the column list on the next line.
    values.prepend(n);
    writeRow(c, "Kayit", QStringList{QStringLiteral("Kayit_No")} + headerColumns(), values);
    noteAppended(c, n);
    return n;
}

// Overwrites every column of headerColumns in the header with this number and returns the number
// the lines must carry. That is the given one, or a new one when no row matched, so callers must
// go on with the result and not with the number they passed in.
qint64 rewriteHeader(db::Connection& c, qint64 entry)
{
    const Fields values = headerValues();
    QVariantList params = values;
    params << entry;
    QStringList sets;
    for (const QString& col : headerColumns())
        sets << col + QStringLiteral("=?");
    if (c.execute(QStringLiteral("UPDATE Kayit SET %1 WHERE Kayit_No=?").arg(sets.join(QLatin1Char(','))), params) > 0)
        return entry;
    // The header is gone: append it again under the next number.
    return appendHeader(c);
}

// The same over the stored header: only the columns that differ; a header
// whose clerk code alone differs goes to clerkOnly when given.
qint64 rewriteStoredHeader(db::Connection& c, qint64 entry, const StoredRow& header, QList<qint64>* clerkOnly)
{
    // An empty stored row means the posting has no header, the same case in which rewriteHeader
    // appends one.
    if (header.isEmpty()) return appendHeader(c);
    QStringList cols = headerColumns();
    QVariantList values = headerValues();
    const int changed = changedOnly("Kayit", cols, values, header);
    if (changed == 0) return entry;
    // Nothing is written for this header here: its number is collected, and the caller has to hand
    // the list to stampClerk for the code to reach the table. Without a list the header is updated
    // below like any other.
    if (changed == 1 && clerkOnly && cols.front() == QLatin1String("User_Code")) {
        clerkOnly->append(entry);
        return entry;
    }
    QStringList sets;
    for (const QString& col : cols) sets << col + QStringLiteral("=?");
    values << entry;
    c.execute(QStringLiteral("UPDATE Kayit SET %1 WHERE Kayit_No=?").arg(sets.join(QLatin1Char(','))), values);
    return entry;
}

const StoredRow* storedRow(const StoredRow& row)
{
    return row.isEmpty() ? nullptr : &row;
}

// Empty for a missing row, which makes writeRow insert a line instead of updating one.
QVariant storedId(const StoredRow& row)
{
    return row.isEmpty() ? QVariant() : row.value(QStringLiteral("id"));
}

// ---- money line ------------------------------------------------------------

double roundedAmount(db::Connection& c, const QVariant& v, const char* field, QString (*select)(db::Connection&))
{
    // The pattern is fetched through the connection on each call; the function passed as select
    // decides which of the three amount formats applies.
    const QString pattern = select(c);
    return roundToPattern(number(v, field), pattern);
}

// Inserts when id is Empty, otherwise updates that line. The three amounts must be given. A blank
// rate becomes Null, while blank discounts, unit price and VAT become 0.
void writeMoneyLine(db::Connection& c, qint64 entry, const QVariant& id = {}, const StoredRow* known = nullptr)
{
    const PostingRecord& p = posting();
    static const QStringList cols{
        QStringLiteral("Kayit_No"), QStringLiteral("Aciklama"), QStringLiteral("islem_Dvz"),
        QStringLiteral("Doviz_Kuru"), QStringLiteral("iskonto_Oran"), QStringLiteral("iskonto"),
        QStringLiteral("Vade"), QStringLiteral("Tutar_Ytl"), QStringLiteral("B_Fiyat"),
        QStringLiteral("Tutar_Dvz1"), QStringLiteral("Tutar_Dvz2"), QStringLiteral("KDV")};
    // The first seven values in the order of cols; the remaining five follow below. They are
    // matched by position alone.
    Fields values{entry,
                  stored(p.PostDescription),
                  stored(p.PostCurrency),
                  numberOrNull(p.PostRate, "PostRate"),
                  numberOrZero(p.PostDiscountRate, "PostDiscountRate"),
                  numberOrZero(p.PostDiscount, "PostDiscount"),
                  isoDate(p.PostDueDate, "PostDueDate", false)};
    values << roundedAmount(c, p.PostAmountLocal, "PostAmountLocal", &SelectAmountFormat)
           << numberOrZero(p.PostUnitPrice, "PostUnitPrice")
           << roundedAmount(c, p.PostAmountCurrency1, "PostAmountCurrency1", &SelectCurrency1AmountFormat)
           << roundedAmount(c, p.PostAmountCurrency2, "PostAmountCurrency2", &SelectCurrency2AmountFormat)
           << numberOrZero(p.PostVat, "PostVat");
    writeRow(c, "Cari_H", cols, values, id, known);
}

// ---- goods lines -----------------------------------------------------------

// The batch rule: a line with both main accounts set takes the batch after the
// highest one of the live purchases.
QVariant batchNumber(db::Connection& c)
{
    const PostingRecord& p = posting();
    // The debit class may be blank or text and counts as 0 when blank. With debit 120 and credit 0
    // the line gets no batch; with both nonzero it takes the next number, on a rewrite as well as
    // on an append.
    const double debit = isBlank(p.PostDebitClass) ? 0 : number(p.PostDebitClass, "PostDebitClass");
    if (debit == 0 || smallInteger(p.PostCreditClass, "PostCreditClass") == 0)
        return {};   // no batch: an appended line keeps the column empty, a rewritten one its batch
    return static_cast<qlonglong>(nextBatchNumber(c));
}

// Stok_H and Stok_Sip alike; the warehouse is written on append only, the
// batch only when one is given.
void writeGoodsLine(db::Connection& c, const char* table, qint64 entry, const QVariant& batch,
                    const QVariant& id = {}, const StoredRow* known = nullptr)
{
    const PostingRecord& p = posting();
    QStringList cols{QStringLiteral("Kayit_No"), QStringLiteral("Lot_No"), QStringLiteral("Stok_Kodu"),
                     QStringLiteral("Giren1"), QStringLiteral("Cikan1"), QStringLiteral("Birim1"),
                     QStringLiteral("Giren2"), QStringLiteral("Cikan2"), QStringLiteral("Birim2"),
                     QStringLiteral("Aciklama1"), QStringLiteral("Aciklama2"), QStringLiteral("KDV")};
    // Blank quantities and VAT are stored as Null here, whereas the money line stores a blank VAT
    // as 0.
    Fields values{entry,
                  batch,
                  stored(p.PostStockCode),
                  numberOrNull(p.PostQtyIn1, "PostQtyIn1"),
                  numberOrNull(p.PostQtyOut1, "PostQtyOut1"),
                  stored(p.PostUnit1),
                  numberOrNull(p.PostQtyIn2, "PostQtyIn2"),
                  numberOrNull(p.PostQtyOut2, "PostQtyOut2"),
                  stored(p.PostUnit2),
                  stored(p.PostLineText1),
                  stored(p.PostLineText2),
                  numberOrNull(p.PostVat, "PostVat")};
    // Tests for Empty, not for zero: the order lines pass 0, which is a value, so their Lot_No is
    // written as 0. Index 1 is Lot_No in both lists and must stay so, or the wrong pair would be
    // dropped.
    if (db::isEmpty(batch)) {
        cols.removeAt(1);
        values.removeAt(1);
    }
    // A rewrite leaves the column out, so the line keeps the warehouse it was first posted to even
    // when PostWarehouse holds another.
    if (db::isEmpty(id)) {
        cols << QStringLiteral("Depo_Kodu");
        values << stored(p.PostWarehouse);
    }
    writeRow(c, table, cols, values, id, known);
}

// ---- order money line --------------------------------------------------------

QVariant orderAmount(const QVariant& v, const char* field, const QString* pattern)
{
    // Without a pattern the number is kept unrounded; a blank stays Null either way and is not
    // rounded to 0.
    const QVariant n = numberOrNull(v, field);
    return (pattern && !db::isNull(n)) ? QVariant(roundToPattern(n.toDouble(), *pattern)) : n;
}

// A rewrite (rewrite true) updates the line id, or inserts a new line when id
// is Empty because the posting had none; either way it rounds the amounts and
// leaves the discounts alone. Only an append writes the discounts.
void writeOrderMoneyLine(db::Connection& c, qint64 entry, bool rewrite, const QVariant& id = {},
                         const StoredRow* known = nullptr)
{
    const PostingRecord& p = posting();
    const bool append = !rewrite;
    const NumberFormats& f = formats();
    QStringList cols{QStringLiteral("Kayit_No"), QStringLiteral("Aciklama"), QStringLiteral("islem_Dvz"),
                     QStringLiteral("Evrak_No"), QStringLiteral("Vade"), QStringLiteral("B_Fiyat"),
                     QStringLiteral("Tutar_Ytl"), QStringLiteral("Tutar_Dvz1"), QStringLiteral("Tutar_Dvz2")};
    // Appended amounts are stored as given; a rewrite rounds them to the
    // unit-price decimals loaded at login.
    Fields values{entry,
                  stored(p.PostDescription),
                  stored(p.PostCurrency),
                  stored(p.PostDocumentNumber),
                  isoDate(p.PostDueDate, "PostDueDate", false),
                  numberOrZero(p.PostUnitPrice, "PostUnitPrice"),
                  orderAmount(p.PostAmountLocal, "PostAmountLocal", append ? nullptr : &f.LocalPriceFormat),
                  orderAmount(p.PostAmountCurrency1, "PostAmountCurrency1", append ? nullptr : &f.Currency1PriceFormat),
                  orderAmount(p.PostAmountCurrency2, "PostAmountCurrency2", append ? nullptr : &f.Currency2PriceFormat)};
    if (append) {
        // Added to the end of both lists, so the pairs above keep their places. A line inserted by
        // a rewrite goes without these columns and takes the table's defaults for them.
        cols << QStringLiteral("iskonto_Oran") << QStringLiteral("iskonto");
        values << numberOrNull(p.PostDiscountRate, "PostDiscountRate") << numberOrNull(p.PostDiscount, "PostDiscount");
    }
    writeRow(c, "Cari_Sip", cols, values, id, known);
}

// Runs one posting in a transaction on c (joining the caller's) and publishes
// the header's number once everything is stored.
template <typename F>
void inTransaction(db::Connection& c, F body)
{
    // A throw from body skips the commit and the assignment, so NewEntryNumber keeps its earlier
    // value. Inside a caller's transaction the published number holds only if that outer
    // transaction commits too.
    db::Transaction t(c);
    const qint64 entry = body();
    t.commit();
    posting().NewEntryNumber = static_cast<qlonglong>(entry);
}

}  // namespace

void PostLedgerHeader(db::Connection& c)
{
    inTransaction(c, [&] { return appendHeader(c); });
}

void PostMoneyLine(db::Connection& c)
{
    inTransaction(c, [&] {
        const qint64 entry = appendHeader(c);
        writeMoneyLine(c, entry);
        return entry;
    });
}

void PostGoodsLine(db::Connection& c)
{
    inTransaction(c, [&] {
        const qint64 entry = appendHeader(c);
        writeMoneyLine(c, entry);
        writeGoodsLine(c, "Stok_H", entry, batchNumber(c));
        return entry;
    });
}

void PostOrderMoneyLine(db::Connection& c)
{
    inTransaction(c, [&] {
        const qint64 entry = appendHeader(c);
        writeOrderMoneyLine(c, entry, false);
        return entry;
    });
}

void PostOrderGoodsLine(db::Connection& c)
{
    inTransaction(c, [&] {
        const qint64 entry = appendHeader(c);
        writeOrderMoneyLine(c, entry, false);
        // The 0 is a batch value, not a missing one: it is stored in Lot_No, and the batch rule is
        // not applied to orders.
        writeGoodsLine(c, "Stok_Sip", entry, 0);
        return entry;
    });
}

void EditLedgerHeader(db::Connection& c)
{
    inTransaction(c, [&] { return rewriteHeader(c, editEntryNumber()); });
}

void EditMoneyLine(db::Connection& c)
{
    inTransaction(c, [&] {
        const qint64 old = editEntryNumber();
        const QVariant line = firstLine(c, "Cari_H", old);
        // Checked before the header is touched; otherwise a posting without a money line would
        // have its header rewritten before the error.
        if (db::isEmpty(line))
            throw noLine("Cari_H", old);
        const qint64 entry = rewriteHeader(c, old);
        // The entry is among the columns written, so if the header had to be appended again, the
        // old line moves to the new number with it.
        writeMoneyLine(c, entry, line);
        return entry;
    });
}

void EditGoodsLine(db::Connection& c)
{
    inTransaction(c, [&] {
        const qint64 old = editEntryNumber();
        // Both lines are looked up first, so either one missing stops the edit before anything is
        // written.
        const QVariant money = firstLine(c, "Cari_H", old);
        const QVariant goods = firstLine(c, "Stok_H", old);
        if (db::isEmpty(money))
            throw noLine("Cari_H", old);
        if (db::isEmpty(goods))
            throw noLine("Stok_H", old);
        const qint64 entry = rewriteHeader(c, old);
        writeMoneyLine(c, entry, money);
        writeGoodsLine(c, "Stok_H", entry, batchNumber(c), goods);
        return entry;
    });
}

void EditOrderMoneyLine(db::Connection& c)
{
    inTransaction(c, [&] {
        const qint64 old = editEntryNumber();
        const QVariant line = firstLine(c, "Cari_Sip", old);   // appended anew when missing
        const qint64 entry = rewriteHeader(c, old);
        writeOrderMoneyLine(c, entry, true, line);
        return entry;
    });
}

void EditOrderGoodsLine(db::Connection& c)
{
    inTransaction(c, [&] {
        const qint64 old = editEntryNumber();
        const QVariant goods = firstLine(c, "Stok_Sip", old);
        if (db::isEmpty(goods))
            throw noLine("Stok_Sip", old);
        // A missing money line is no error here, unlike a missing goods line: the Empty ID makes
        // writeOrderMoneyLine insert one.
        const QVariant line = firstLine(c, "Cari_Sip", old);
        const qint64 entry = rewriteHeader(c, old);
        writeOrderMoneyLine(c, entry, true, line);
        writeGoodsLine(c, "Stok_Sip", entry, 0, goods);
        return entry;
    });
}

// The edit functions above without their look-ups: line IDs and old values come from s. The rows
// in s must match what the tables hold now, since a column that equals its copy in s is not
// written, and a stale copy would leave an old value standing.
void EditStored(db::Connection& c, EditKind kind, const StoredPosting& s, QList<qint64>* clerkOnly)
{
    inTransaction(c, [&] {
        const qint64 old = editEntryNumber();
        switch (kind) {
        case EditKind::Header: return rewriteStoredHeader(c, old, s.header, clerkOnly);
        case EditKind::MoneyLine: {
            if (s.money.isEmpty()) throw noLine("Cari_H", old);
            const qint64 entry = rewriteStoredHeader(c, old, s.header, clerkOnly);
            writeMoneyLine(c, entry, storedId(s.money), storedRow(s.money));
            return entry;
        }
        case EditKind::GoodsLine: {
            if (s.money.isEmpty()) throw noLine("Cari_H", old);
            if (s.goods.isEmpty()) throw noLine("Stok_H", old);
            const qint64 entry = rewriteStoredHeader(c, old, s.header, clerkOnly);
            writeMoneyLine(c, entry, storedId(s.money), storedRow(s.money));
            writeGoodsLine(c, "Stok_H", entry, batchNumber(c), storedId(s.goods), storedRow(s.goods));
            return entry;
        }
        case EditKind::OrderMoneyLine: {
            // Appended anew when missing.
            const qint64 entry = rewriteStoredHeader(c, old, s.header, clerkOnly);
            writeOrderMoneyLine(c, entry, true, storedId(s.orderMoney), storedRow(s.orderMoney));
            return entry;
        }
        case EditKind::OrderGoodsLine: {
            if (s.orderGoods.isEmpty()) throw noLine("Stok_Sip", old);
            const qint64 entry = rewriteStoredHeader(c, old, s.header, clerkOnly);
            writeOrderMoneyLine(c, entry, true, storedId(s.orderMoney), storedRow(s.orderMoney));
            writeGoodsLine(c, "Stok_Sip", entry, 0, storedId(s.orderGoods), storedRow(s.orderGoods));
            return entry;
        }
        }
        // Reached just for a kind outside the cases above; nothing is written, and the edited
        // number is published unchanged.
        return old;
    });
}

// Puts the session's clerk code on all the given headers in one statement. It opens no transaction
// of its own, so to stand or fall with the edits that filled the list it must run inside theirs.
void stampClerk(db::Connection& c, const QList<qint64>& entries)
{
    if (entries.isEmpty()) return;
    QStringList keys;
    for (qint64 e : entries) keys << QString::number(e);
    // The numbers are bound as one JSON array, such as [12,15], which json_each turns back into
    // rows. The statement text stays the same for any count, and the limit on bound parameters
    // does not matter.
    c.execute(QStringLiteral("UPDATE Kayit SET User_Code = ? WHERE Kayit_No IN (SELECT value FROM json_each(?))"),
              {session().UserCode, QLatin1Char('[') + keys.join(QLatin1Char(',')) + QLatin1Char(']')});
}

// The forms without a connection run on the company database; code working on another connection,
// or inside a transaction of its own, passes that connection to the forms above.
void PostLedgerHeader() { PostLedgerHeader(companyDb()); }
void PostMoneyLine() { PostMoneyLine(companyDb()); }
void PostGoodsLine() { PostGoodsLine(companyDb()); }
void PostOrderMoneyLine() { PostOrderMoneyLine(companyDb()); }
void PostOrderGoodsLine() { PostOrderGoodsLine(companyDb()); }
void EditLedgerHeader() { EditLedgerHeader(companyDb()); }
void EditMoneyLine() { EditMoneyLine(companyDb()); }
void EditGoodsLine() { EditGoodsLine(companyDb()); }
void EditOrderMoneyLine() { EditOrderMoneyLine(companyDb()); }
void EditOrderGoodsLine() { EditOrderGoodsLine(companyDb()); }

}  // namespace core
