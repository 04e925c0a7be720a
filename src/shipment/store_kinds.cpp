/*
 * Describes the four sorts of rows a shipment owns to the generic record code, turns their structs
 * into column maps and writes single rows. Each description is built on the first call of its
 * accessor and then shared by reference. A save makes a map with values() and hands it to writeRow
 * with the kind, which skips an unchanged row and otherwise updates or inserts it in a
 * transaction. Column names tie the two halves together, so a new column has to be added both to
 * its kind and to its values().
 */
#include "shipment/store_kinds.h"

#include <stdexcept>

#include "core/tables.h"
#include "platform/db/db.h"
#include "shipment/store_costs.h"
#include "shipment/store_lines.h"
#include "shipment/store_rows.h"

namespace shipment::store::kinds {

namespace {

using core::Column;
using core::Reads;

// For tables described here by hand rather than in core/tables.h. Captions go through fromUtf8
// because they hold Turkish letters; column and box names are plain ASCII, so fromLatin1 is
// enough.
Column stored(const char* name, const char* label = "", const char* box = "")
{
    return Column{QString::fromLatin1(name), Reads::AsStored, QString::fromUtf8(label), QString::fromLatin1(box)};
}

// Takes the column by value, so the flag is cleared on a copy. The columns marked this way are
// also absent from the values() maps.
Column readOnly(Column col)
{
    col.written = false;
    return col;
}

// A column of a shipment's row as the window shows it: read as its table
// reads it (core/tables.h), under the window's caption and box.
Column shownAs(const core::tables::Table& table, const char* name, const char* label = "", const char* box = "")
{
    return table.shown(QString::fromLatin1(name), QString::fromUtf8(label), QString::fromLatin1(box));
}

// The first eleven columns are those of head(), in the same order, so the two lists have to be
// changed together.
core::RecordKind makeLoadLine()
{
    const core::tables::Table& t = core::tables::loadLines();
    const auto shown = [&](const char* name, const char* label = "", const char* box = "") {
        return shownAs(t, name, label, box);
    };
    core::RecordKind k{t.table, QStringLiteral("Kayit_No")};
    k.part = QStringLiteral("Yük Satırı");
    // One box can serve several columns: Mal_Kodu and Grupaj both name CmbMl, the three Tutar
    // columns share TxtTutar, and BORCLU and Ftr_MID1 share OpGon.
    k.columns = {
        // The head, as every line repeats it.
        shown("Tasima_Tur", "Taşıma Türü", "CmbTasTur"),
        shown("Arac_No", "Plaka", "CmbPlk"),
        shown("Arac_No2", "Plaka 2", "CmbPlk2"),
        shown("Sofor_Kod", "Şoför", "CmbSfr"),
        shown("tarih", "Sefer Tarihi", "DtSefer"),
        shown("irs_Tarih", "İrsaliye Tarihi", "DtIrs"),
        shown("irs_No", "Karne No.", "TxtIrs"),
        shown("K_No", "Konteyner No.", "TxtKnt"),
        shown("KS_No", "Seri No.", "TxtKSNo"),
        shown("K_Bilgisi", "Konteyner Tipi", "CmbKBilg"),
        shown("Poz_No", "Poz.No.", "TxtPozNo"),
        // The line's own columns, in the order of the grid's columns.
        shown("Gond", "Gönderen", "CmbGon"),
        shown("Alici", "Alıcı", "CmbAl"),
        shown("Yuk_Yeri", "Yükleme Yeri", "CmbYuk"),
        shown("Yuk_ilce", "Çıkış Şehir", "CmbYukIlce"),
        shown("Bos_Yeri", "Boşaltma Yeri", "CmbBos"),
        shown("Bos_ilce", "Varış Şehir", "CmbBosIlce"),
        shown("Mal_Kodu", "Yükün Cinsi", "CmbMl"),
        shown("Grupaj", "Yükün Cinsi", "CmbMl"),
        shown("Miktar", "Miktar", "TxtMktr"),
        shown("Brm", "Birim", "CmbBrm"),
        shown("MiktarKG", "Miktar (Kg)", "TxtMktrKg"),
        shown("B_Fiyat", "Birim Fiyat", "TxtBrmFyt"),
        shown("Tutar_Ytl", "Tutar YTL", "TxtTutar"),
        shown("Tutar_Usd", "Tutar USD", "TxtTutar"),
        shown("Tutar_Euro", "Tutar EURO", "TxtTutar"),
        shown("MESAFE", "Mesafe", "TxtMsf"),
        shown("BORCLU", "Ö.H.", "OpGon"),
        shown("Ftr_MID1", "Fatura Hesabı", "OpGon"),
        shown("islem_Dvz", "Pr.Brm.", "CmbPr"),
        shown("Bos_Tarihi", "Boş.Tarihi", "DtBos"),
        shown("Gmrk1", "Çıkış Gümrüğü", "CmbGmrk1"),
        shown("Gmrk1Adr", "Çıkış Gümrüğü Adresi", "CmbGmrkAdr1"),
        shown("Gmrk1Trh", "Çıkış Gümrüğü Tarihi", "DTC"),
        shown("GMRK2", "Varış Gümrüğü", "CmbGmrk2"),
        shown("Gmrk2Adr", "Varış Gümrüğü Adresi", "CmbGmrkAdr2"),
        shown("Gmrk2Trh", "Varış Gümrüğü Tarihi", "DTV"),
        shown("Yuk_Adr", "Yükleme Adresi", "TxtYukAdr"),
        shown("Bos_Adr", "Boşaltma Adresi", "TxtBosAdr"),
        // The invoice stamps are the invoicing's to write; the shipment only
        // reads them: whether the line is invoiced and, on an invoiced line
        // only, its invoice's number and day. An invoice save writes 0, "" and
        // its date on every listed line it does not invoice, and a line taken
        // off its invoice keeps them: neither changes what the shipment shows.
        readOnly(shown("Ftr", "Fatura")),
        readOnly(t.shownWhere(QStringLiteral("Ftr_No"), QStringLiteral("Ftr"), QStringLiteral("Fatura"))),
        readOnly(t.shownWhere(QStringLiteral("Ftr_Tarih"), QStringLiteral("Ftr"), QStringLiteral("Fatura"))),
        // The row's own numbers: a change there is named without a box.
        shown("Kayit_No"),
        shown("Sefer_No"),
    };
    return k;
}

// Works as makeLoadLine does, over the expense table. Aciklama is described so that it can be
// read, but values(Expense) has no entry for it, so a save leaves the stored text alone.
core::RecordKind makeTripExpense()
{
    const core::tables::Table& t = core::tables::expenseRows();
    const auto shown = [&](const char* name, const char* label = "", const char* box = "") {
        return shownAs(t, name, label, box);
    };
    core::RecordKind k{t.table, QStringLiteral("Kayit_No")};
    k.part = QStringLiteral("Sefer Masrafı");
    k.columns = {
        shown("tarih", "Tarih", "DtMsrf"),
        shown("Masraf_Kod", "Masraf Cinsi", "CmbMasraf"),
        shown("Alinan_Firma", "Alınan Firma", "CmbAlFrm"),
        shown("Miktar", "Miktar", "TxtLt"),
        shown("Evrak_No", "Evrak No", "TxtEvrNo"),
        readOnly(shown("Aciklama", "Açıklama")),
        shown("Yer1", "Yer Bilgisi 1", "CmbYer1"),
        shown("Yer2", "Yer Bilgisi 2", "CmbYer2"),
        shown("Km", "Km.", "TxtKm"),
        shown("Arac_No", "Plaka", "CmbPlk"),
        shown("Kdv_Kayit_No", "KDV", "CmbKdv"),
        shown("Odeme_Kayit_No", "ÖdemeYeri", "CmbOd"),
        shown("Kayit_No"),
        shown("Sefer_No"),
    };
    return k;
}

// Each column is listed here and read as stored. ID is named as ignored: it is neither described
// as a column nor sent by values(Advance).
core::RecordKind makeAdvance()
{
    core::RecordKind k{QStringLiteral("Avans_YD"), QStringLiteral("Kayit_No")};
    k.part = QStringLiteral("Avans Satırı");
    k.ignored = {QStringLiteral("ID")};
    k.columns = {
        stored("Durum", "İşlem Türü", "CmbAv"),
        stored("Tutar", "Tutar (YTL)", "TxtAv"),
        stored("P_Birim", "P.Birim", "CmbAvP"),
        stored("Kayit_No"),
        stored("Sefer_No"),
    };
    return k;
}

// Differs from the other kinds in its key: a shipment has a single row of rates, so Sefer_No both
// finds the row and groups it with its shipment.
core::RecordKind makeRates()
{
    core::RecordKind k{QStringLiteral("Sefer_Kur"), QStringLiteral("Sefer_No")};
    k.part = QStringLiteral("Sefer");
    k.ignored = {QStringLiteral("ID")};
    k.columns = {
        stored("Usd_Kur", "USD Kuru", "TxtDvz1Kur"),
        stored("Euro_Kur", "EURO Kuru", "TxtDvz2Kur"),
        stored("Sefer_No"),
    };
    return k;
}

QVariant day(const std::optional<QDate>& d) { return detail::dateValue(d); }

}  // namespace

// The static is built on first use, so it does not depend on the start-up order of files, and the
// reference stays good afterwards. The other accessors work the same way.
const core::RecordKind& loadLine()
{
    static const core::RecordKind kind = makeLoadLine();
    return kind;
}

const QStringList& head()
{
    static const QStringList names{
        QStringLiteral("Tasima_Tur"), QStringLiteral("Arac_No"), QStringLiteral("Arac_No2"),
        QStringLiteral("Sofor_Kod"),  QStringLiteral("tarih"),   QStringLiteral("irs_Tarih"),
        QStringLiteral("irs_No"),     QStringLiteral("K_No"),    QStringLiteral("KS_No"),
        QStringLiteral("K_Bilgisi"),  QStringLiteral("Poz_No")};
    return names;
}

const core::RecordKind& tripExpense()
{
    static const core::RecordKind kind = makeTripExpense();
    return kind;
}

const core::RecordKind& advance()
{
    static const core::RecordKind kind = makeAdvance();
    return kind;
}

const core::RecordKind& rates()
{
    static const core::RecordKind kind = makeRates();
    return kind;
}

// Changes a copy of the kind's group: the key column, so that rows are collected by shipment
// instead of by their own key, and the filter. For the rates the two keys are the same column.
core::RowGroup shipmentRows(const core::RecordKind& kind, const QString& shown)
{
    core::RowGroup g = kind.group();
    g.keyColumn = QStringLiteral("Sefer_No");
    g.filter = shown;
    return g;
}

// Has an entry for each column of makeLoadLine except Ftr, Ftr_No and Ftr_Tarih. That omission is
// what keeps the invoice stamps through a save, since writeRow passes on just the columns in this
// map.
core::Values values(const LoadLine& l)
{
    return core::Values{
        {QStringLiteral("Kayit_No"), l.Kayit_No},
        {QStringLiteral("Grupaj"), l.Grupaj},
        {QStringLiteral("tarih"), day(l.tarih)},
        {QStringLiteral("Sefer_No"), l.Sefer_No},
        {QStringLiteral("Mal_Kodu"), l.Mal_Kodu},
        {QStringLiteral("Miktar"), l.Miktar},
        {QStringLiteral("Brm"), l.Brm},
        {QStringLiteral("MiktarKG"), l.MiktarKG},
        {QStringLiteral("B_Fiyat"), l.B_Fiyat},
        {QStringLiteral("Tutar_Ytl"), l.Tutar_Ytl},
        {QStringLiteral("Tutar_Usd"), l.Tutar_Usd},
        {QStringLiteral("Tutar_Euro"), l.Tutar_Euro},
        {QStringLiteral("islem_Dvz"), l.islem_Dvz},
        {QStringLiteral("Ftr_MID1"), l.Ftr_MID1},
        {QStringLiteral("Gond"), l.Gond},
        {QStringLiteral("Alici"), l.Alici},
        {QStringLiteral("Yuk_Yeri"), l.Yuk_Yeri},
        {QStringLiteral("Bos_Yeri"), l.Bos_Yeri},
        {QStringLiteral("Arac_No"), l.Arac_No},
        {QStringLiteral("Arac_No2"), l.Arac_No2},
        {QStringLiteral("Yuk_ilce"), l.Yuk_ilce},
        {QStringLiteral("Bos_ilce"), l.Bos_ilce},
        {QStringLiteral("MESAFE"), l.MESAFE},
        {QStringLiteral("Sofor_Kod"), l.Sofor_Kod},
        {QStringLiteral("BORCLU"), l.BORCLU},
        {QStringLiteral("irs_Tarih"), day(l.irs_Tarih)},
        {QStringLiteral("irs_No"), l.irs_No},
        {QStringLiteral("Tasima_Tur"), l.Tasima_Tur},
        {QStringLiteral("Bos_Tarihi"), day(l.Bos_Tarihi)},
        {QStringLiteral("K_No"), l.K_No},
        {QStringLiteral("KS_No"), l.KS_No},
        {QStringLiteral("K_Bilgisi"), l.K_Bilgisi},
        {QStringLiteral("Poz_No"), l.Poz_No},
        {QStringLiteral("Gmrk1"), l.Gmrk1},
        {QStringLiteral("Gmrk1Adr"), l.Gmrk1Adr},
        {QStringLiteral("Gmrk1Trh"), day(l.Gmrk1Trh)},
        {QStringLiteral("GMRK2"), l.GMRK2},
        {QStringLiteral("Gmrk2Adr"), l.Gmrk2Adr},
        {QStringLiteral("Gmrk2Trh"), day(l.Gmrk2Trh)},
        {QStringLiteral("Yuk_Adr"), l.Yuk_Adr},
        {QStringLiteral("Bos_Adr"), l.Bos_Adr},
    };
}

// The two posting keys are optional, and an unset key is not the same as 0: when loading,
// tripExpenses searches for a posting if the key is null and does not if it is 0.
core::Values values(const Expense& e)
{
    return core::Values{
        {QStringLiteral("Kayit_No"), e.Kayit_No},
        {QStringLiteral("Sefer_No"), e.Sefer_No},
        {QStringLiteral("tarih"), day(e.tarih)},
        {QStringLiteral("Evrak_No"), e.Evrak_No},
        {QStringLiteral("Km"), e.Km},
        {QStringLiteral("Miktar"), e.Miktar},
        {QStringLiteral("Alinan_Firma"), e.Alinan_Firma},
        {QStringLiteral("Masraf_Kod"), e.Masraf_Kod},
        {QStringLiteral("Arac_No"), e.Arac_No},
        {QStringLiteral("Yer1"), e.Yer1},
        {QStringLiteral("Yer2"), e.Yer2},
        {QStringLiteral("Kdv_Kayit_No"), detail::keyValue(e.Kdv_Kayit_No)},
        {QStringLiteral("Odeme_Kayit_No"), detail::keyValue(e.Odeme_Kayit_No)},
    };
}

core::Values values(const Advance& a)
{
    return core::Values{
        {QStringLiteral("Kayit_No"), a.Kayit_No},
        {QStringLiteral("Sefer_No"), a.Sefer_No},
        {QStringLiteral("Tutar"), a.Tutar},
        {QStringLiteral("P_Birim"), a.P_Birim},
        {QStringLiteral("Durum"), a.Durum},
    };
}

// Sefer_No is the row's key here, and writeRow takes the key from this map.
core::Values values(const Rates& r)
{
    return core::Values{
        {QStringLiteral("Sefer_No"), r.Sefer_No},
        {QStringLiteral("Usd_Kur"), r.Usd_Kur},
        {QStringLiteral("Euro_Kur"), r.Euro_Kur},
    };
}

namespace {
// Whether the two hold the same value of the same type: then they are also
// core::sameValue's same, without reading a date or a number as text.
bool identical(const QVariant& a, const QVariant& b)
{
    // False means "not proven the same", not "different": the caller then asks core::sameValue. An
    // Int 5 against a LongLong 5, or two nulls, are settled there.
    if (a.typeId() != b.typeId() || a.isNull() || b.isNull()) return false;
    switch (a.typeId()) {
    case QMetaType::QString: return a.toString() == b.toString();
    case QMetaType::QDate: return a.toDate() == b.toDate();
    case QMetaType::LongLong: return a.toLongLong() == b.toLongLong();
    case QMetaType::Int: return a.toInt() == b.toInt();
    case QMetaType::Double: return a.toDouble() == b.toDouble();
    default: return false;
    }
}

// core::changedValues(loaded, now).isEmpty(), a row of a save compared with
// the row it loaded, most of them untouched.
bool unchanged(const core::Values& loaded, const core::Values& now)
{
    // Walks the columns about to be written; one that just the loaded map has is not looked at.
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto was = loaded.constFind(it.key());
        // A column missing from the loaded map cannot be compared here, so the whole question goes
        // to changedValues, whose answer this function has to match.
        if (was == loaded.cend()) return core::changedValues(loaded, now).isEmpty();
        // The cheap test runs first. With 12.5 loaded and 12.5 now, sameValue is not called at
        // all.
        if (!identical(was.value(), it.value()) && !core::sameValue(was.value(), it.value())) return false;
    }
    return true;
}
}  // namespace

// Ends in one of three ways: nothing written, an update or an insert. A stored key whose row is
// not there leads to an insert, so one call serves both a first save and a later one; saveLoadLine
// and saveRates rely on this. The row is looked up by storedKey even when `now` carries another
// key.
void writeRow(db::Connection& c, const core::RecordKind& kind, const QVariant& storedKey, const core::Values* loaded,
              const core::Values& now)
{
    const QVariant key = now.value(kind.key);
    // A mistake in the calling code, not something the clerk could mend, hence logic_error. It is
    // raised before the transaction opens.
    if (!key.isValid()) throw std::logic_error("a row written without its key: " + kind.table.toStdString());
    // A null key counts as no key, and the row is then inserted without an existence check.
    const bool stored = storedKey.isValid() && !storedKey.isNull();
    // A loaded row the clerk left as it was: nothing to write, and nothing to
    // ask either; the save's basis check, first in its transaction, already
    // found the row as loaded (one read for the whole group, not one a row).
    if (stored && loaded && unchanged(*loaded, now)) return;
    // Opened before the existence check, so that the check and the write it decides run in one
    // transaction. An exception from either skips the commit.
    db::Transaction t(c);
    if (stored && core::recordExists(c, kind, storedKey)) {
        core::updateRecord(c, kind, storedKey, loaded ? *loaded : core::Values{}, now);
    } else {
        // insertRecord gets the key as its own argument, so it is taken out of a copy of the
        // values; left in, it would be passed twice.
        core::Values rest = now;
        rest.remove(kind.key);
        core::insertRecord(c, kind, key, rest);
    }
    t.commit();
}

}  // namespace shipment::store::kinds
