/*
 * Builds the SQL of an account's statement and runs it. Both per-user views must exist before
 * eachStatementLine reads, since statementQuery selects from them by name; statementParameters
 * fills its placeholders strictly in order. eachStatementLine drives a DateSlicer in a loop: it
 * takes a slice, streams the lines to the caller and reports their number back, which sets the
 * length of the next slice. The carry-over sums and the remembered printers read their tables
 * directly and need no view.
 */
#include "statements/store.h"

#include <algorithm>

#include "core/context.h"
#include "core/formats.h"
#include "core/views.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/text/format.h"

namespace statements::store {

namespace {

// A text as an SQL literal: apostrophes doubled.
QString quoted(const QString& s)
{
    QString out = s;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

// One half of the statement: the account on side A (credit, "-") or B (debit, "+").
QString statementHalf(const QString& v1, const QString& v2, char side, bool throughLast)
{
    const QString s = QString(QChar::fromLatin1(side));
    const QString mark = side == 'A' ? QStringLiteral("'-'") : QStringLiteral("'+'");
    // The side letter completes the column names: 'A' turns %4_Hs into A_Hs. The LEFT JOIN keeps
    // postings that view 1 has no row for, such as those with an empty document number; their
    // OrdKytNo is null. The seven placeholders are the three patterns, group, id, first and last
    // date, and statementParameters must keep that order.
    return QStringLiteral(
               "SELECT %1.OrdKytNo AS OrdKytNo, %2.Evrak_Kodu AS Evrak_Kodu, "
               "FORMAT(%2.Tarih, 'dd\\.mm\\.yyyy') AS TRH, %2.Evrak_No AS Evrak_No, "
               "Evrak_Turu.Aciklama AS EvrakTuru, Cari_H.Aciklama AS Aciklama, %3 AS BAK, "
               "FORMAT(sum(Cari_H.Tutar_Ytl), ?) AS Deyim1, FORMAT(sum(Cari_H.Tutar_Dvz1), ?) AS Deyim2, "
               "FORMAT(sum(Cari_H.Tutar_Dvz2), ?) AS Deyim3, FORMAT(Cari_H.Doviz_Kuru, '#,##0.0000') AS Deyim4, "
               "Cari_H.islem_Dvz AS islem_Dvz, FORMAT(Cari_H.Vade, 'dd.mm.yyyy') AS Deyim5, %2.Tarih AS KTRH "
               "FROM ((%2 INNER JOIN Cari_H ON %2.Kayit_No = Cari_H.Kayit_No) "
               "INNER JOIN Evrak_Turu ON %2.Evrak_Kodu = Evrak_Turu.Evrak_Kodu) "
               "LEFT JOIN %1 ON (%2.Evrak_No = %1.Evrak_No AND %2.Evrak_Kodu = %1.Evrak_Kodu) "
               "WHERE ((%2.%4_Hs = 120 OR %2.%4_Hs = 320) AND %2.%4_Gr = ? AND %2.%4_MID = ?) "
               "AND %2.Sil = 0 AND %2.Tarih >= ? AND %2.Tarih %5 ? "
               "GROUP BY %1.OrdKytNo, %2.Evrak_Kodu, %2.Evrak_No, Evrak_Turu.Aciklama, Cari_H.Aciklama, "
               "Cari_H.islem_Dvz, %2.Tarih, Cari_H.Doviz_Kuru, Cari_H.Vade")
        .arg(v1, v2, mark, s, throughLast ? QStringLiteral("<=") : QStringLiteral("<"));
}

const char* amountColumn(core::Currency cur)
{
    switch (cur) {
    case core::Currency::USD: return "Tutar_Dvz1";
    case core::Currency::EURO: return "Tutar_Dvz2";
    case core::Currency::YTL: break;
    }
    // The local column also serves a value outside the enumeration.
    return "Tutar_Ytl";
}

}  // namespace

AmountPatterns currentPatterns()
{
    const core::NumberFormats& f = core::formats();
    return {f.LocalAmountFormat, f.Currency1AmountFormat, f.Currency2AmountFormat};
}

// ---- views ----------------------------------------------------------------------------

QString documentKeyViewQuery()
{
    // The newest live posting of each document: the posting of the pair that no
    // later live posting of the same pair follows. The same rows as a grouping
    // by number and type, but a join on one document seeks its own entries of
    // the index Kayit(Evrak_No, Evrak_Kodu, Sil, Kayit_No).
    return QStringLiteral(
        "SELECT k.Kayit_No AS OrdKytNo, k.Evrak_No AS Evrak_No, k.Evrak_Kodu AS Evrak_Kodu FROM Kayit k "
        "WHERE k.Sil = 0 AND k.Evrak_No <> '' AND k.Kayit_No = (SELECT max(n.Kayit_No) FROM Kayit n "
        "WHERE n.Sil = 0 AND n.Evrak_No = k.Evrak_No AND n.Evrak_Kodu = k.Evrak_Kodu)");
}

QString accountViewQuery(const QString& group, const QString& id)
{
    const QString g = quoted(group), m = quoted(id);
    // Both literals go in with a single arg call, so a group text that itself contains "%2" is not
    // filled in again with the id.
    return QStringLiteral(
               "SELECT * FROM Kayit WHERE (((Kayit.A_Hs = 120 OR Kayit.A_Hs = 320) AND Kayit.A_Gr = %1 AND "
               "Kayit.A_MID = %2) OR ((Kayit.B_Hs = 120 OR Kayit.B_Hs = 320) AND Kayit.B_Gr = %1 AND "
               "Kayit.B_MID = %2)) AND Kayit.Sil = 0 AND Kayit.Evrak_Kodu NOT IN (5, 6)")
        .arg(g, m);
}

void makeDocumentKeyView(db::Connection& c)
{
    core::replaceUserView(c, 1, documentKeyViewQuery());
}

void makeAccountView(db::Connection& c, const QString& group, const QString& id)
{
    core::replaceUserView(c, 2, accountViewQuery(group, id));
}

void dropViews(db::Connection& c)
{
    core::dropUserView(c, 1);
    core::dropUserView(c, 2);
}

// ---- the statement list ---------------------------------------------------------------------

QString statementQuery(bool throughLast)
{
    const QString v1 = core::userViewName(1), v2 = core::userViewName(2);
    // A posting with the account on both sides gives a line in each half: the "-" and "+" marks
    // differ, so UNION does not merge them.
    return statementHalf(v1, v2, 'A', throughLast) + QStringLiteral(" UNION ") +
           statementHalf(v1, v2, 'B', throughLast) + QStringLiteral(" ORDER BY KTRH, OrdKytNo");
}

QVariantList statementParameters(const StatementAccount& a, const AmountPatterns& p, const DateSlice& s)
{
    // The local amounts end in a blank, as the statement has always shown them.
    const QVariantList half{p.local + u' ', p.usd, p.euro, a.group, a.id, s.first, s.last};
    // The side is part of the query text, not a parameter, so both halves take the same seven
    // values, fourteen in all.
    return half + half;
}

QVariantList statementParameters(const StatementAccount& a, const AmountPatterns& p)
{
    return statementParameters(a, p, {text::isoDate(a.start), text::isoDate(a.end), true});
}

namespace {
constexpr int kLongestSliceDays = 31;
constexpr int kFewSliceLines = 200, kManySliceLines = 800;

// ISO texts order as their dates for years 1 to 9999 only.
bool walkable(const QDate& d) { return d.isValid() && d.year() >= 1 && d.year() <= 9999; }
}  // namespace

// The clamp matters at the lower end: with a span of 0 days the cut would equal from_, and next()
// would hand out empty slices without end.
DateSlicer::DateSlicer(const QDate& start, const QDate& end, int firstDays)
    : from_(start), end_(end), days_(std::clamp(firstDays, 1, kLongestSliceDays)),
      sliced_(walkable(start) && walkable(end))
{
}

std::optional<DateSlice> DateSlicer::next()
{
    if (done_) return std::nullopt;
    if (!sliced_) {
        done_ = true;
        return DateSlice{text::isoDate(from_), text::isoDate(end_), true};
    }
    // From 1 to 31 January with a first span of 1 day and few lines throughout, the slices start
    // on the 1st, 2nd, 4th, 8th and 16th. The last cut would be 1 February, past the end, so that
    // slice runs through the 31st. A cut that falls exactly on the end leaves the end date to a
    // slice of its own. A start after the end gives one slice that matches no date.
    const QDate cut = from_.addDays(days_);
    if (!cut.isValid() || cut > end_) {
        done_ = true;
        return DateSlice{text::isoDate(from_), text::isoDate(end_), true};
    }
    // The cut date is left out here and opens the next slice, so postings of that day are read
    // once, neither lost nor doubled.
    DateSlice s{text::isoDate(from_), text::isoDate(cut), false};
    from_ = cut;
    return s;
}

// Call it after reading a slice and before the next next(), which uses the new span. 16 days
// double to 31, not 32; 31 halve to 15, and 1 stays 1. From 200 to 800 lines the span is kept.
void DateSlicer::took(int lines)
{
    if (lines < kFewSliceLines) days_ = std::min(days_ * 2, kLongestSliceDays);
    else if (lines > kManySliceLines) days_ = std::max(days_ / 2, 1);
}

void eachStatementLine(db::Connection& c, const StatementAccount& a, const AmountPatterns& p,
                       const std::function<void(QStringList& cells)>& onLine)
{
    // Only the last slice includes its end date, so two texts serve the whole loop. They hold the
    // view names current at this moment.
    const QString upTo = statementQuery(false), through = statementQuery(true);
    QStringList cells;
    DateSlicer slices(a.start, a.end, FirstSliceDays);
    while (const std::optional<DateSlice> s = slices.next()) {
        int lines = 0;
        c.each(s->throughLast ? through : upTo, statementParameters(a, p, *s), [&](const db::Row& r) {
            cells.clear();
            // KTRH, the fourteenth column, is there for the ordering only and is not handed on.
            // The same list is cleared and refilled for each row, so onLine must take what it
            // wants to keep before it returns.
            for (int i = 0; i < col::Count; ++i) cells << r.text(i);
            ++lines;
            onLine(cells);
        });
        slices.took(lines);
    }
}

// ---- balances -----------------------------------------------------------------------------

QString carryOverQuery(char side)
{
    // One walk of the account's headers of the side gives the three sums: each
    // currency's amount column counts on its own lines only.
    const QString s = QString(QChar::fromLatin1(side));
    QString sums;
    // The CASE has no ELSE: lines of another currency give null, which sum skips, and a currency
    // without lines sums to null rather than zero. The order of this list fixes the order of the
    // result columns, which carryOverSums stores by position and debitIn and creditIn index by
    // Currency.
    for (core::Currency cur : {core::Currency::YTL, core::Currency::USD, core::Currency::EURO})
        sums += QStringLiteral("%1FORMAT(sum(CASE WHEN Cari_H.islem_Dvz = '%2' THEN Cari_H.%3 END), ?)")
                    .arg(cur == core::Currency::YTL ? QString() : QStringLiteral(", "), core::currencyText(cur),
                         QLatin1String(amountColumn(cur)));
    // The date test is strictly before the start, where the statement's first slice begins, so no
    // posting counts both here and in the listed period.
    return QStringLiteral(
               "SELECT %1 FROM Cari_H, Kayit WHERE Cari_H.Kayit_No = Kayit.Kayit_No "
               "AND Kayit.Sil = 0 AND (Kayit.%2_Hs = 120 OR Kayit.%2_Hs = 320) AND Kayit.%2_Gr = ? AND "
               "Kayit.%2_MID = ? AND Kayit.Tarih < ? AND Kayit.Evrak_Kodu <> 5 AND Kayit.Evrak_Kodu <> 6")
        .arg(sums, s);
}

QVariantList carryOverParameters(const StatementAccount& a, const AmountPatterns& p)
{
    return {p.local, p.usd, p.euro, a.group, a.id, text::isoDate(a.start)};
}

CarryOverSums carryOverSums(db::Connection& c, const StatementAccount& a, const AmountPatterns& p)
{
    CarryOverSums out;
    const QVariantList params = carryOverParameters(a, p);
    for (char side : {'B', 'A'}) {
        std::array<QString, 3>& sums = side == 'B' ? out.debit : out.credit;
        // Sums without a GROUP BY return one row even when no posting matches, so the three texts
        // are set once for each side.
        c.each(carryOverQuery(side), params, [&](const db::Row& r) {
            for (int cur = 0; cur < 3; ++cur) sums[size_t(cur)] = r.text(cur);
        });
    }
    return out;
}

// ---- remembered printers ----------------------------------------------------------------------

void saveRememberedPrinter(db::Connection& c, const QString& userCode, const QString& formKey,
                           const QString& printerText)
{
    db::upsert(c, QStringLiteral("Yzc"), {QStringLiteral("Form"), QStringLiteral("User_Code")},
               {{QStringLiteral("Form"), formKey},
                {QStringLiteral("User_Code"), userCode},
                {QStringLiteral("Yazici"), printerText.trimmed()}});
}

std::optional<QString> rememberedPrinter(db::Connection& c, const QString& userCode, const QString& formKey)
{
    std::optional<QString> found;
    c.each(QStringLiteral("SELECT Yazici FROM Yzc WHERE Form = ? AND User_Code = ?"), {formKey, userCode},
           [&](const db::Row& r) {
               // The first row wins if there are several. A saved empty name comes back as an
               // empty text, not as nullopt.
               if (!found) found = r.text(0);
           });
    return found;
}

void saveRememberedPrinter(const QString& formKey, const QString& printerText)
{
    saveRememberedPrinter(core::companyDb(), core::session().UserCode, formKey, printerText);
}

std::optional<QString> rememberedPrinter(const QString& formKey)
{
    return rememberedPrinter(core::companyDb(), core::session().UserCode, formKey);
}

}  // namespace statements::store
