/*
 * Builds the shared column descriptions of three tables and turns them into pieces of SQL. Each
 * description is made once, on the first call of its accessor, and handed out by reference; shown
 * copies a column out of it, so a window's label and box never reach the shared one. shownWhere,
 * over and codeIs look their columns up through shown, so a name the table does not describe
 * throws instead of yielding SQL. The domestic lines filter the load lines' list, so a changed
 * reading there reaches both tables.
 */
#include "core/tables.h"

#include <QStringList>
#include <stdexcept>

namespace core::tables {

namespace {

Column reads(const char* name, Reads how) { return Column{QString::fromLatin1(name), how}; }

// The fields are filled by position: the expression comes fifth, after two left empty.
Column readAs(const char* name, const QString& expression)
{
    return Column{QString::fromLatin1(name), Reads::AsStored, {}, {}, expression};
}

// The subqueries name the outer row as Masraf_H_Yd, so a statement using these readings must
// select from the table under its own name, not an alias. COALESCE moves on only from Null: a
// stored '' in Evrak_No or 0 in Kdv_Kayit_No is taken as it is and no posting is searched.
std::vector<Column> expenseRowColumns()
{
    return {
        reads("Kayit_No", Reads::AsStored),
        reads("Sefer_No", Reads::AsStored),
        reads("tarih", Reads::Day),
        // The document number the windows show: the row's, else its expense
        // posting's (an earlier build left it on the posting alone).
        readAs("Evrak_No", QStringLiteral("COALESCE(Evrak_No, (SELECT h.Evrak_No FROM Kayit h "
                                          "WHERE h.Kayit_No = Masraf_H_Yd.Kayit_No), '')")),
        reads("Km", Reads::Number),
        reads("Miktar", Reads::Number),
        reads("Alinan_Firma", Reads::Text),
        reads("Aciklama", Reads::Text),
        reads("Masraf_Kod", Reads::AsStored),
        reads("Arac_No", Reads::Number),
        reads("Yer1", Reads::Text),
        reads("Yer2", Reads::Text),
        // The VAT posting the windows show: the one linked, else the one of
        // the expense's document and date no other row links (an earlier
        // build left the link Null), else 0 for none.
        readAs("Kdv_Kayit_No",
               QStringLiteral("COALESCE(Kdv_Kayit_No, (SELECT x.Kayit_No FROM Kayit h JOIN Kayit x ON x.Evrak_No = h.Evrak_No "
                              "WHERE h.Kayit_No = Masraf_H_Yd.Kayit_No AND h.Evrak_No <> '' AND x.Tarih = Masraf_H_Yd.tarih "
                              "AND x.B_Hs = 191 AND x.Sil = 0 "
                              "AND NOT EXISTS (SELECT 1 FROM Masraf_H_Yd o WHERE o.Kdv_Kayit_No = x.Kayit_No) "
                              "ORDER BY x.Kayit_No LIMIT 1), 0)")),
        reads("Odeme_Kayit_No", Reads::AsStored),
    };
}

// The column names in the expressions are quoted: a statement over the line
// under another name (the invoice lists' y) qualifies them.
std::vector<Column> loadLineColumns()
{
    // A column name quoted inside an expression must be spelled as in its own entry, letter case
    // included, or Table::over will not qualify it. In the address readings NULLIF turns '' into
    // Null and COALESCE turns that into 0, while '12' passes unchanged.
    return {
        reads("Kayit_No", Reads::AsStored),
        reads("Sefer_No", Reads::Number),
        reads("Tasima_Tur", Reads::AsStored),
        reads("Arac_No", Reads::Number),
        reads("Arac_No2", Reads::AsStored),
        reads("Sofor_Kod", Reads::AsStored),
        reads("tarih", Reads::Day),
        reads("irs_Tarih", Reads::AsStored),
        reads("irs_No", Reads::Text),
        reads("K_No", Reads::Text),
        reads("KS_No", Reads::Text),
        reads("K_Bilgisi", Reads::Text),
        reads("Poz_No", Reads::Text),
        reads("Gond", Reads::Text),
        reads("Alici", Reads::Text),
        reads("Yuk_Yeri", Reads::Text),
        reads("Yuk_ilce", Reads::Trimmed),
        reads("Bos_Yeri", Reads::Text),
        reads("Bos_ilce", Reads::Trimmed),
        reads("Mal_Kodu", Reads::Text),
        reads("Grupaj", Reads::AsStored),
        reads("Miktar", Reads::Number),
        reads("Brm", Reads::Text),
        reads("MiktarKG", Reads::AsStored),
        reads("B_Fiyat", Reads::Number),
        reads("Tutar_Ytl", Reads::Number),
        reads("Tutar_Usd", Reads::Number),
        reads("Tutar_Euro", Reads::Number),
        reads("MESAFE", Reads::AsStored),
        reads("BORCLU", Reads::AsStored),
        reads("Ftr_MID1", Reads::Trimmed),
        reads("islem_Dvz", Reads::Text),
        reads("Bos_Tarihi", Reads::AsStored),
        reads("Gmrk1", Reads::Text),
        reads("Gmrk1Adr", Reads::Text),
        reads("Gmrk1Trh", Reads::AsStored),
        reads("GMRK2", Reads::Text),
        reads("Gmrk2Adr", Reads::Text),
        reads("Gmrk2Trh", Reads::AsStored),
        // An address shown empty is written back as 0.
        readAs("Yuk_Adr", QStringLiteral("COALESCE(NULLIF(\"Yuk_Adr\", ''), 0)")),
        readAs("Bos_Adr", QStringLiteral("COALESCE(NULLIF(\"Bos_Adr\", ''), 0)")),
        // The invoice stamps, as an invoice save writes them back: whether the
        // line is invoiced, its invoice's number and day.
        reads("Ftr", Reads::Flag),
        reads("Ftr_No", Reads::Trimmed),
        reads("Ftr_Tarih", Reads::Day),
    };
}

}  // namespace

Column Table::shown(const QString& column, const QString& label, const QString& box) const
{
    for (const Column& col : columns)
        if (col.name.compare(column, Qt::CaseInsensitive) == 0) {
            Column out = col;
            out.label = label;
            out.box = box;
            return out;
        }
    throw std::logic_error("a column " + table.toStdString() + " does not describe: " + column.toStdString());
}

Column Table::shownWhere(const QString& column, const QString& where, const QString& label, const QString& box) const
{
    Column out = shown(column, label, box);
    // The right side is built before the assignment, so the CASE wraps the table's own reading.
    // There is no ELSE: where the condition is 0 or Null the result is Null. For an invoice number
    // shown on Ftr it becomes CASE WHEN (reading of Ftr) THEN (reading of Ftr_No) END.
    out.expression = QStringLiteral("CASE WHEN %1 THEN %2 END").arg(readExpression(shown(where)), readExpression(out));
    return out;
}

QString Table::over(const QString& column, const QString& alias) const
{
    QString read = readExpression(shown(column));
    // Every column the reading names is the row's (a reading may name others).
    for (const Column& named : columns) {
        // The quotes make the match cover a whole name: "Ftr" is not found inside "Ftr_No", so
        // with alias y the two become y."Ftr" and y."Ftr_No" independently. Names an expression
        // leaves unquoted are not touched.
        const QString name = QLatin1Char('"') + named.name + QLatin1Char('"');
        read.replace(name, alias + QLatin1Char('.') + name);
    }
    return read;
}

QString Table::codeIs(const QString& column, const QString& alias, int param) const
{
    // shown serves here to reject an unknown column and to give the described spelling. The bare
    // column is passed on, not its reading, because an expression around it would keep the
    // column's index from being used.
    const QString name = QLatin1Char('"') + shown(column).name + QLatin1Char('"');
    return QStringLiteral("%1.rowid IN (%2)")
        .arg(alias, keyNearSelect(QStringLiteral("rowid"), QLatin1Char('"') + table + QLatin1Char('"'), name, {}, param));
}

// Three lookups, the first that finds a row wins. The second covers keys with trailing blanks: '!'
// is the character right after the space, so 'AB ' lies between 'AB' and 'AB!'. The third covers
// keys with leading blanks, which sort below '!'. Both ranges only narrow the search; the UCASE
// comparison decides, and LIMIT 1 takes the lowest key when several match. A Null code matches
// nothing and gives Null.
QString codeRowOf(const QString& codeTable, const QString& codeColumn, const QString& code)
{
    const QString trimmed = QStringLiteral("trim(%1, char(32, 9, 10, 13))").arg(code);
    const QString same = QStringLiteral("UCASE(trim(g.%1, char(32, 9, 10, 13))) = UCASE(%2)").arg(codeColumn, trimmed);
    return QStringLiteral("COALESCE((SELECT g.rowid FROM %1 g WHERE g.%2 = %3), "
                          "(SELECT g.rowid FROM %1 g WHERE g.%2 >= %4 AND g.%2 < %4 || '!' AND %5 "
                          "ORDER BY g.%2 LIMIT 1), "
                          "(SELECT g.rowid FROM %1 g WHERE g.%2 < '!' AND %5 ORDER BY g.%2 LIMIT 1))")
        .arg(codeTable, codeColumn, code, trimmed, same);
}

const Table& expenseRows()
{
    static const Table table{RecordKind{QStringLiteral("Masraf_H_Yd"), QStringLiteral("Kayit_No"), expenseRowColumns()}};
    return table;
}

const Table& loadLines()
{
    static const Table table{RecordKind{QStringLiteral("Sefer_H_Yd"), QStringLiteral("Kayit_No"), loadLineColumns()}};
    return table;
}

const Table& domesticLoadLines()
{
    static const Table table{RecordKind{QStringLiteral("Sefer_H_Yi"), QStringLiteral("Kayit_No"), [] {
        // A domestic line has the columns an invoice lists and marks, nothing of a shipment's head.
        const QStringList domestic{"Kayit_No", "Sefer_No", "tarih",    "irs_No",     "Arac_No",    "Gond",
                                   "Alici",    "Ftr_MID1", "Yuk_Yeri", "Yuk_ilce",   "Bos_Yeri",   "Bos_ilce",
                                   "Mal_Kodu", "Miktar",   "Brm",      "B_Fiyat",    "Tutar_Ytl",  "Tutar_Usd",
                                   "Tutar_Euro", "islem_Dvz", "Ftr",   "Ftr_No",     "Ftr_Tarih"};
        std::vector<Column> columns;
        // The order kept is that of the load lines, not of the list above: Arac_No comes before
        // tarih. The name test minds letter case, and a listed name without a match would be
        // dropped silently.
        for (const Column& col : loadLineColumns())
            if (domestic.contains(col.name)) columns.push_back(col);
        return columns;
    }()}};
    return table;
}

}  // namespace core::tables
