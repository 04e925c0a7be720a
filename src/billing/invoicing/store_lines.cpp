#include "billing/invoicing/store_lines.h"

#include "core/elsewhere.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

#include "core/basis.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "platform/db/db.h"

// The codes the shown names are read through, in this order: vehicle, sender,
// consignee, loading country and city text, unloading country and city text,
// goods.
#define LINE_CODE_COLUMNS "y.Arac_No, y.Gond, y.Alici, y.Yuk_Yeri, y.Yuk_ilce, y.Bos_Yeri, y.Bos_ilce, y.Mal_Kodu"

namespace billing::invoicing::store {

const char* const LineCodeColumns = LINE_CODE_COLUMNS;

namespace {

// The 18 columns of the grid over Sefer_H_Yd y, its vehicle a and goods m; the
// four number patterns are the first four parameters. A party's title is its
// first live card; a place is the country's name and the city, Null when the
// country is unknown.
#define INVOICING_LINE_COLUMNS \
    "SELECT y.Sefer_No, FORMAT(y.tarih, 'dd.mmmm.yyyy'), y.irs_No, a.Plaka, " \
    "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = y.Gond AND h.Sil = 0 LIMIT 1), " \
    "(SELECT h.UNVAN FROM Hesaplar h WHERE h.MID1 = y.Alici AND h.Sil = 0 LIMIT 1), " \
    "TRIM((SELECT p.il FROM Plk_Kod p WHERE p.Plaka_Kod = y.Yuk_Yeri LIMIT 1)) || ' ' || TRIM(y.Yuk_ilce), " \
    "TRIM((SELECT p.il FROM Plk_Kod p WHERE p.Plaka_Kod = y.Bos_Yeri LIMIT 1)) || ' ' || TRIM(y.Bos_ilce), " \
    "m.Mal_Bilgisi, y.Miktar, y.Brm, FORMAT(y.B_Fiyat, ?), FORMAT(y.Tutar_Ytl, ?), FORMAT(y.Tutar_Usd, ?), " \
    "FORMAT(y.Tutar_Euro, ?), y.Kayit_No, y.islem_Dvz, y.Ftr, " LINE_CODE_COLUMNS " "

QVariantList patterns() {
    const core::NumberFormats& f = core::formats();
    return {f.LocalPriceFormat, f.LocalAmountFormat, f.Currency1AmountFormat, f.Currency2AmountFormat};
}

}  // namespace

void streamCells(db::Connection& c, const QString& sql, const QVariantList& params, ShownLines* shown,
                 const std::function<void(QStringList&)>& onLine) {
    QStringList cells, codes;
    cells.reserve(col::Count);
    codes.reserve(LineCodeCount);
    c.each(sql, params, [&](const db::Row& r) {
        cells.clear();
        for (int i = 0; i < col::Count; ++i) cells << r.text(i);
        if (shown) {
            codes.clear();
            for (int i = 0; i < LineCodeCount; ++i) codes << r.text(col::Count + i);
            shown->note(cells, codes);
        }
        onLine(cells);
    });
}

namespace {

}  // namespace

const char* const UninvoicedLinesSql = INVOICING_LINE_COLUMNS
    "FROM Sefer_H_Yd y JOIN Kayit k ON k.Kayit_No = y.Kayit_No AND k.Sil = 0 "
    "JOIN Arac_Tanim_Yd a ON a.ID = y.Arac_No "
    "JOIN Mal_Tanim_Yd m ON m.Mal_Kodu = y.Mal_Kodu "
    "WHERE y.Ftr_MID1 = ? AND y.Ftr = 0 AND date(y.tarih) BETWEEN ? AND ? "
    "ORDER BY y.Mal_Kodu, y.Yuk_Yeri";

namespace {
const char* const LineColumnsSql = INVOICING_LINE_COLUMNS;
const char* const InvoiceLinesSql = INVOICING_LINE_COLUMNS
    "FROM Sefer_H_Yd y JOIN Arac_Tanim_Yd a ON a.ID = y.Arac_No "
    "JOIN Mal_Tanim_Yd m ON m.Mal_Kodu = y.Mal_Kodu "
    "WHERE y.Ftr = 1 AND y.Ftr_No = ? "
    "ORDER BY y.Mal_Kodu, y.Yuk_Yeri";
}  // namespace
#undef INVOICING_LINE_COLUMNS
#undef LINE_CODE_COLUMNS

void eachInvoiceLine(db::Connection& c, const QString& number, const std::function<void(QStringList&)>& onLine,
                     ShownLines* shown) {
    QVariantList params = patterns();
    params << number.trimmed();
    streamCells(c, QString::fromUtf8(InvoiceLinesSql), params, shown, onLine);
}

void eachUninvoicedLine(db::Connection& c, const LineFilter& f, const std::function<void(QStringList&)>& onLine,
                        ShownLines* shown) {
    QVariantList params = patterns();
    params << f.Ftr_MID1 << f.from << f.to;
    streamCells(c, QString::fromUtf8(UninvoicedLinesSql), params, shown, onLine);
}

ListedLines uninvoicedLines(db::Connection& c, const LineFilter& f) {
    ListedLines out;
    eachUninvoicedLine(c, f, [&](QStringList& cells) { out.rows << std::move(cells); }, &out.shown);
    core::afterLoad();
    return out;
}

void ShownLines::note(const QStringList& cells, const QStringList& codes) {
    bool whole = false;
    const qint64 key = cells.value(col::KayitNo).trimmed().toLongLong(&whole);
    if (whole) m_lines.insert(key, {cells, codes});
}

void ShownLines::noteAll(const LinesNow& now) {
    for (auto it = now.cbegin(); it != now.cend(); ++it) m_lines.insert(it.key(), {it->cells, it->codes});
}

LinesNow linesNow(db::Connection& c, const QString& columns, const QVariantList& columnParams,
                  const QString& lineTable, const QString& vehicleTable, const QString& goodsTable, bool revenue,
                  const QList<qint64>& keys) {
    LinesNow out;
    if (keys.isEmpty()) return out;
    QJsonArray array;
    for (qint64 k : keys) array.append(k);
    QVariantList params = columnParams;
    params << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    // Joined as the lists join, but a line whose vehicle or goods is gone is
    // still read (its cell then differs from the one shown).
    // `columns` ends with the cells and the codes (LineCodeColumns).
    const QString sql = columns + QStringLiteral(", y.Ftr_MID1, y.Ftr_No, COALESCE(y.Ftr, 0) <> 0, %1 "
                                                 "FROM %2 y LEFT JOIN %3 a ON a.ID = y.Arac_No "
                                                 "LEFT JOIN %4 m ON m.Mal_Kodu = y.Mal_Kodu "
                                                 "WHERE y.Kayit_No IN (SELECT value FROM json_each(?)) "
                                                 "ORDER BY y.Kayit_No")
                                      .arg(revenue ? QStringLiteral("EXISTS (SELECT 1 FROM Kayit k WHERE "
                                                                    "k.Kayit_No = y.Kayit_No AND k.Sil = 0)")
                                                   : QStringLiteral("1"),
                                           lineTable, vehicleTable, goodsTable);
    c.each(sql, params, [&](const db::Row& r) {
        LineNow l;
        for (int i = 0; i < col::Count; ++i) l.cells << r.text(i);
        for (int i = 0; i < LineCodeCount; ++i) l.codes << r.text(col::Count + i);
        const qint64 key = l.cells.at(col::KayitNo).trimmed().toLongLong();
        if (out.contains(key)) return;   // a second vehicle or goods row of one code: the first
        const int after = col::Count + LineCodeCount;
        l.debtor = r.text(after);
        l.number = r.text(after + 1);
        l.invoiced = r.integer(after + 2) != 0;
        l.revenueLive = r.integer(after + 3) != 0;
        out.insert(key, std::move(l));
    });
    return out;
}

LinesNow linesNow(db::Connection& c, const QList<qint64>& keys) {
    return linesNow(c, QString::fromUtf8(LineColumnsSql), patterns(), QStringLiteral("Sefer_H_Yd"),
                    QStringLiteral("Arac_Tanim_Yd"), QStringLiteral("Mal_Tanim_Yd"), true, keys);
}

namespace {

// The names of the shown columns, as the lists head them.
QString columnName(int column) {
    static const char* const names[col::Count] = {
        "Sefer No.", "Tarih", "Karne No.", "Plaka", "Gönderen", "Alıcı", "Yükleme Yeri", "Boşaltma Yeri",
        "Malın Cinsi", "Adet/Kg", "Birim", "Fiyat", "Tutar YTL", "Tutar USD", "Tutar EURO", "KytNo", "Pr.Brm.", ""};
    return QString::fromUtf8(names[column]);
}

// The codes (LineCodeColumns, by index) a shown column reads its name through.
QList<int> codesOfColumn(int column) {
    switch (column) {
    case col::Plaka: return {0};
    case col::Gonderen: return {1};
    case col::Alici: return {2};
    case col::YuklemeYeri: return {3, 4};
    case col::BosaltmaYeri: return {5, 6};
    case col::Mal: return {7};
    default: return {};
    }
}

QString lineName(const QStringList& shown) {
    const QString trip = shown.value(col::SeferNo).trimmed();
    return trip.isEmpty() ? QStringLiteral("Seçilen Sevkiyatlardan Biri")
                          : QStringLiteral("%1 No.lu Seferin Sevkiyatı").arg(trip);
}

core::Refusal lineRefusal(const QStringList& shown, const QString& what, const QString& field, const QString& todo) {
    return {core::elsewhere(lineName(shown), what, core::Undone::Save, todo), field};
}

}  // namespace

std::optional<core::Refusal> lineChangedElsewhere(const ShownLines& shown, const QList<ListedLine>& lines,
                                                  const std::function<LinesNow(const QList<qint64>&)>& readNow,
                                                  const QString& heldBy,
                                                  const std::optional<QString>& debtor, const QString& field,
                                                  const QString& todo) {
    // Only an opened invoice holds lines: those it listed invoiced.
    const QString held = heldBy.trimmed();
    const auto heldWhenRead = [&held](const QStringList& cells) {
        const QString stamp = cells.value(col::Mark).trimmed();
        return !held.isEmpty() && !stamp.isEmpty() && stamp != QLatin1String("0");
    };
    // The lines stood on: marked, or held by the invoice when read (a line
    // taken off it). A save writes only what its list read.
    QList<qint64> standing;
    for (const ListedLine& l : lines) {
        if (!shown.holds(l.Kayit_No)) return core::Refusal{core::ChangedElsewhereMessage, field};
        if (l.marked || heldWhenRead(shown.line(l.Kayit_No).cells)) standing << l.Kayit_No;
    }
    const LinesNow now = readNow(standing);
    for (const qint64 key : standing) {
        const QStringList cells = shown.line(key).cells;
        const bool wasHeld = heldWhenRead(cells);
        const auto it = now.constFind(key);
        if (it == now.cend() || (!wasHeld && !it->revenueLive))
            return lineRefusal(cells, QStringLiteral("Silinmiş"), field, todo);
        if (wasHeld ? (!it->invoiced || it->number.trimmed() != held) : it->invoiced) {
            if (it->invoiced && !it->number.trimmed().isEmpty())
                return lineRefusal(cells, QStringLiteral("%1 No.lu Faturaya Kaydedilmiş").arg(it->number.trimmed()),
                                   field, todo);
            return lineRefusal(cells, QStringLiteral("Faturadan Çıkarılmış"), field, todo);
        }
        if (debtor && !wasHeld && it->debtor.trimmed() != debtor->trimmed())
            return lineRefusal(cells, QStringLiteral("Değiştirilmiş (Fatura Hesabı)"), field, todo);
        const ShownLines::Line& was = shown.line(key);
        for (int i = 0; i < col::Mark; ++i) {
            if (it->cells.value(i) == was.cells.value(i)) continue;
            // A name read through a code (a card's title, a plate, a place, the
            // goods) that changed with its code unchanged is a card renamed,
            // not the line changed.
            const QList<int> codes = codesOfColumn(i);
            if (!codes.isEmpty() && std::all_of(codes.cbegin(), codes.cend(), [&](int k) {
                    return it->codes.value(k) == was.codes.value(k);
                }))
                continue;
            return lineRefusal(was.cells, QStringLiteral("Değiştirilmiş (%1: \"%2\" İken \"%3\")")
                                              .arg(columnName(i), was.cells.value(i).trimmed(),
                                                   it->cells.value(i).trimmed()),
                               field, todo);
        }
    }
    return std::nullopt;
}

std::optional<core::Refusal> lineOfAnotherAccount(const ShownLines& shown, const QList<ListedLine>& lines,
                                                  const LinesNow& now, const QString& cardId, const QString& title,
                                                  const std::function<std::optional<QString>(const QString&)>& titleOf,
                                                  const QString& field, const QString& todo) {
    for (const ListedLine& l : lines) {
        if (!l.marked) continue;
        const auto it = now.constFind(l.Kayit_No);
        if (it == now.cend() || it->debtor.trimmed() == cardId.trimmed()) continue;
        const QString debtor = it->debtor.trimmed();
        const QString billedTo = titleOf(debtor).value_or(debtor).trimmed();
        return core::Refusal{QStringLiteral("%1 \"%2\" Hesabına Ait: \"%3\" Hesabına Faturalanamaz. Kayıt Yapılmadı. %4")
                                 .arg(lineName(shown.line(l.Kayit_No).cells), billedTo, title.trimmed(), todo),
                             field};
    }
    return std::nullopt;
}

QString readLinesAgain(const QString& button) {
    return QStringLiteral("Lütfen Listeyi \"%1\" İle Yeniden Alınız.").arg(button);
}

QString unmarkOrReadAgain(const QString& button) {
    return QStringLiteral("Lütfen Sevkiyatın İşaretini Kaldırınız Ya Da Listeyi \"%1\" İle Yeniden Alınız.").arg(button);
}

std::optional<QString> debtorTitleOfLine(db::Connection& c, qint64 kayitNo) {
    std::optional<QString> found;
    c.each(QStringLiteral("SELECT h.UNVAN FROM Sefer_H_Yd y JOIN Hesaplar h ON h.MID1 = y.Ftr_MID1 AND h.Sil = 0 "
                          "WHERE y.Kayit_No = ? LIMIT 1"),
           {kayitNo}, [&](const db::Row& r) { found = r.text(0); });
    return found;
}

}  // namespace billing::invoicing::store
