#include "documents/carnets/store.h"

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/format.h"
#include "platform/text/input.h"

namespace documents::carnets::store {

namespace {

QVariant dateOrNull(const std::optional<QDate>& d) { return d && d->isValid() ? QVariant(*d) : db::Null(); }

// A typed text as its column keeps it: no control characters, within the size.
QString carnetText(const QString& typed, int size, const char* what) {
    const std::optional<QString> t = text::forColumn(typed, size);
    if (!t) throw AppError(err::ValidationRule, documents::tooLongMessage(QString::fromUtf8(what), size));
    return *t;
}

// ---- what a carnet stands on ----

const documents::RecordKind& carnetKind() {
    using core::dayColumn;
    using core::trimmedColumn;
    static const documents::RecordKind kind{
        QStringLiteral("Karne_Tanim"),
        QStringLiteral("ID"),
        {trimmedColumn(QStringLiteral("Karne_No"), QStringLiteral("Karne No."), QStringLiteral("TxtKrn")),
         dayColumn(QStringLiteral("Bas_Trh"), QStringLiteral("Başlangıç Tarihi"), QStringLiteral("DTBas")),
         dayColumn(QStringLiteral("Bit_Trh"), QStringLiteral("Bitiş Tarihi"), QStringLiteral("DtBit")),
         dayColumn(QStringLiteral("Ver_Trh"), QStringLiteral("Veriliş Tarihi"), QStringLiteral("DtVer")),
         // The return date shows, and is written, only while returned.
         {QStringLiteral("iade_Trh"), core::Reads::Day, QStringLiteral("İade Tarihi"), QStringLiteral("Dtiade"),
          QStringLiteral("CASE WHEN coalesce(Teslim, 0) = 1 THEN date(iade_Trh) END")},
         trimmedColumn(QStringLiteral("Plaka"), QStringLiteral("Araç Plakası"), QStringLiteral("CmbPlk")),
         trimmedColumn(QStringLiteral("Dorse_Plaka"), QStringLiteral("Dorse Plakası"), QStringLiteral("CmbDrs")),
         {QStringLiteral("Teslim"), core::Reads::Flag, QStringLiteral("İade"), QStringLiteral("Check2"),
          QStringLiteral("coalesce(Teslim, 0) = 1")},
         core::textColumn(QStringLiteral("SOFOR"), QStringLiteral("Şoför"), QStringLiteral("CmbSfr")),
         {QStringLiteral("Gidis"), core::Reads::Flag, QStringLiteral("Gidiş/Dönüş"), QStringLiteral("OpGd"),
          QStringLiteral("coalesce(Gidis, 0) = 1")}}};
    return kind;
}

// Load side: the carnet's row, inside the load's snapshot.
documents::RecordBasis carnetBasis(db::Connection& c, qint64 id) { return documents::noteRecord(c, carnetKind(), id); }

// Save side, first inside the save's or delete's transaction: a carnet deleted
// elsewhere is refused (the register never stored one anew).
documents::Standing checkCarnetBasis(db::Connection& c, std::optional<qint64> id, const documents::RecordBasis& on,
                                     documents::Act act) {
    return documents::requireRecord(c, carnetKind(), id, on, act);
}

}  // namespace

bool handOut(db::Connection& c, const QString& carnetNo, const QString& plate, const QDate& dispatchDate,
             const QString& driver) {
    db::Transaction t(c);
    const QVariant id =
        c.scalar(QStringLiteral("SELECT ID FROM Karne_Tanim WHERE Karne_No = ? ORDER BY ID LIMIT 1"), {carnetNo});
    if (db::isEmpty(id) || db::isNull(id)) {
        t.commit();   // nothing written; a caller's transaction goes on
        return false;
    }
    // Through the carnet's door, against what is stored now: a hand-out that
    // changes nothing writes nothing, and a date stored with a time of day on
    // the same day is kept as it is.
    core::Values stored;
    c.each(QStringLiteral("SELECT Plaka, date(Ver_Trh), SOFOR FROM Karne_Tanim WHERE ID = ?"), {id},
           [&](const db::Row& r) {
               stored = {{QStringLiteral("Plaka"), r[0]}, {QStringLiteral("Ver_Trh"), r[1]}, {QStringLiteral("SOFOR"), r[2]}};
           });
    core::updateRecord(c, carnetKind(), id, stored,
                       {{QStringLiteral("Plaka"), plate},
                        {QStringLiteral("Ver_Trh"), dispatchDate.isValid() ? QVariant(text::isoDate(dispatchDate)) : db::Null()},
                        {QStringLiteral("SOFOR"), driver}});
    t.commit();
    return true;
}

QString storedPlate(const QString& typed) { return typed.trimmed().left(CarnetTextSize).trimmed(); }

namespace {

// What the save writes of a carnet, in the kind's order; a text too long for its column refused.
QVariantList carnetValues(const Carnet& k) {
    const QString number = carnetText(k.Karne_No.trimmed(), CarnetTextSize, "Karne No.");
    if (number.isEmpty()) throw AppError(err::ValidationRule, QStringLiteral("Karne No. boş."));
    const QString plate = carnetText(storedPlate(k.Plaka), CarnetTextSize, "Araç Plakası");
    const QString trailer = carnetText(storedPlate(k.Dorse_Plaka), CarnetTextSize, "Dorse Plakası");
    const QString driver = carnetText(k.SOFOR, text::UndeclaredColumnSize, "Şoför");
    const QVariantList values{number,
                              dateOrNull(k.Bas_Trh),
                              dateOrNull(k.Bit_Trh),
                              dateOrNull(k.Ver_Trh),
                              k.Teslim ? dateOrNull(k.iade_Trh) : db::Null(),
                              plate,
                              trailer,
                              k.Teslim ? 1 : 0,
                              driver,
                              k.Gidis ? 1 : 0};
    return values;
}

}  // namespace

SavedCarnet saveCarnet(db::Connection& c, std::optional<qint64> id, const Carnet& k, const documents::RecordBasis& on) {
    const QVariantList values = carnetValues(k);
    db::Transaction t(c);
    if (checkCarnetBasis(c, id, on, documents::Act::Save) == documents::Standing::NoRow)
        throw AppError(err::NoCurrentRecord, QStringLiteral("Karne bulunamadı: %1").arg(*id));
    qint64 key = 0;
    if (!id) {
        key = documents::insertRecord(c, carnetKind(), values);
    } else {
        // What the clerk changed of the carnet's columns, nothing around them (the check
        // above found the row).
        documents::updateRecord(c, carnetKind(), *id, on, values);
        key = *id;
    }
    SavedCarnet saved{key, carnetBasis(c, key)};
    saved.basis.loaded = documents::byColumn(carnetKind(), values);
    t.commit();
    return saved;
}

bool deleteCarnet(db::Connection& c, qint64 id, const documents::RecordBasis& on) {
    db::Transaction t(c);
    if (checkCarnetBasis(c, id, on, documents::Act::Delete) == documents::Standing::NoRow) return false;
    const bool gone = core::deleteRecord(c, carnetKind(), id) > 0;
    t.commit();
    return gone;
}

std::optional<Carnet> carnet(db::Connection& c, qint64 id) {
    std::optional<Carnet> found;
    c.each(QStringLiteral("SELECT %1 FROM Karne_Tanim WHERE ID = ?").arg(documents::columnList(carnetKind())), {id},
           [&](const db::Row& r) {
               Carnet k;
               k.Karne_No = r.text(0);
               k.Bas_Trh = r.date(1);
               k.Bit_Trh = r.date(2);
               k.Ver_Trh = r.date(3);
               k.iade_Trh = r.date(4);
               k.Plaka = r.text(5);
               k.Dorse_Plaka = r.text(6);
               k.Teslim = !db::isNull(r[7]) && r.integer(7) == 1;
               k.SOFOR = r.text(8);
               k.Gidis = !db::isNull(r[9]) && r.integer(9) == 1;
               found = k;
           });
    return found;
}

std::optional<LoadedCarnet> loadCarnet(db::Connection& c, qint64 id) {
    std::optional<LoadedCarnet> loaded;
    {
        db::ReadTransaction snapshot(c);
        if (std::optional<Carnet> k = carnet(c, id)) {
            documents::RecordBasis basis =
                documents::withLoaded(carnetBasis(c, id), carnetKind(), [&] { return carnetValues(*k); });
            // A return date left on a carnet not returned is no date the window shows,
            // but its save clears it: noted as stored, so the save's Null differs.
            if (!basis.loaded.isEmpty()) basis.loaded.insert(QStringLiteral("iade_Trh"), dateOrNull(k->iade_Trh));
            loaded = LoadedCarnet{*k, std::move(basis)};
        }
    }
    core::afterLoad();
    return loaded;
}

const char* const CarnetListSql =
    "SELECT ID, Karne_No, strftime('%d.%m.%Y', Bas_Trh), strftime('%d.%m.%Y', Bit_Trh), "
    "strftime('%d.%m.%Y', Ver_Trh), strftime('%d.%m.%Y', iade_Trh), Plaka, Dorse_Plaka, SOFOR, Gidis, Teslim "
    "FROM Karne_Tanim WHERE (?1 = 1 OR (Plaka = '' AND Dorse_Plaka = '')) AND (?2 = '' OR Karne_No = ?2)";

void eachCarnet(db::Connection& c, bool all, const QString& number, const std::function<void(const CarnetRow&)>& onRow) {
    c.each(QLatin1String(CarnetListSql), {all ? 1 : 0, number.trimmed()}, [&](const db::Row& r) {
        onRow(CarnetRow{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5), r.text(6), r.text(7),
                        r.text(8), r.text(9), r.text(10)});
    });
}

void eachPickableCarnet(db::Connection& c, const QString& search, bool all,
                        const std::function<void(const CarnetRow&)>& onRow) {
    c.each(QStringLiteral("SELECT ID, Karne_No, strftime('%d.%m.%Y', Bas_Trh), strftime('%d.%m.%Y', Bit_Trh), Plaka, "
                          "Dorse_Plaka FROM Karne_Tanim "
                          "WHERE (Karne_No LIKE '%' || ?1 || '%' OR Plaka LIKE '%' || ?1 || '%' "
                          "OR Dorse_Plaka LIKE '%' || ?1 || '%') AND (?2 = 1 OR (Plaka = '' AND Dorse_Plaka = ''))"),
           {search, all ? 1 : 0}, [&](const db::Row& r) {
               CarnetRow k;
               k.ID = r.text(0);
               k.Karne_No = r.text(1);
               k.Bas_Trh = r.text(2);
               k.Bit_Trh = r.text(3);
               k.Plaka = r.text(4);
               k.Dorse_Plaka = r.text(5);
               onRow(k);
           });
}

// ---- the watch list ----

// One select of the watch list: a document's number and expiry date columns.
// The day window is ?1 (the first day) to ?2 (the day after the last), so a
// date stored with a time of day still falls on its day.
// The bounds go through date() once per run, so each row compares against a
// text of the database's own encoding, not the bound one converted again.
#define DAYS(col) "(" col " >= date(?1) AND " col " < date(?2))"
#define VEHICLE_DOC(kind, num, day)                                                                                   \
    "SELECT '" kind "', Plaka, " num ", strftime('%d.%m.%Y', " day "), Sirket_Araci, " day                            \
    " FROM Arac_Tanim_Yd WHERE Sil = 0 AND " DAYS(day) " AND " num " <> '' AND " num " IS NOT NULL UNION ALL "
#define DRIVER_VISA(n)                                                                                                \
    "SELECT trim(Vize" n "_Ulke) || ' Vizesi', Ad_Soyad, Vize" n ", strftime('%d.%m.%Y', Vize" n "_Tarihi), NULL, "  \
    "Vize" n "_Tarihi FROM Sofor_Yd WHERE Sil = 0 AND " DAYS("Vize" n "_Tarihi") " AND Vize" n "_Ulke <> '' "        \
    "AND Vize" n "_Ulke IS NOT NULL UNION ALL "
#define DRIVER_DOC(kind, num, day)                                                                                    \
    "SELECT '" kind "', Ad_Soyad, " num ", strftime('%d.%m.%Y', " day "), NULL, " day                                 \
    " FROM Sofor_Yd WHERE Sil = 0 AND " DAYS(day) " AND " num " <> '' AND " num " IS NOT NULL UNION ALL "

const char* const ExpiringDocumentsSql =
    "SELECT 'Tır Karnesi', Plaka, Karne_No, strftime('%d.%m.%Y', Bit_Trh), '', Bit_Trh FROM Karne_Tanim "
    "WHERE " DAYS("Bit_Trh") " AND (Teslim = 0 OR Teslim IS NULL) UNION ALL "
    VEHICLE_DOC("Uygunluk Belgesi", "Uyg_No", "Uyg_Tarihi")
    VEHICLE_DOC("Trafik Sigortası", "Trf_Sigorta", "Trf_Tarihi")
    VEHICLE_DOC("Kasko", "Kasko", "Kasko_Tarihi")
    VEHICLE_DOC("Yeşil Kart", "Yesil_Kart", "Ykart_Tarihi")
    VEHICLE_DOC("Yol Değerlilik Belgesi", "Roder", "Roder_Tarihi")
    VEHICLE_DOC("EURO 3 Belgesi", "LMotor", "LMotor_Tarihi")
    VEHICLE_DOC("TAKO TÜV Belgesi", "Tako_Tuv", "Tako_Tarihi")
    // The vehicle visa carries no company-vehicle flag: never grey.
    "SELECT 'Araç Vizesi', Plaka, Vize, strftime('%d.%m.%Y', Vize_Tarihi), NULL, Vize_Tarihi FROM Arac_Tanim_Yd "
    "WHERE Sil = 0 AND " DAYS("Vize_Tarihi") " AND Vize <> '' AND Vize IS NOT NULL UNION ALL "
    DRIVER_VISA("1") DRIVER_VISA("2") DRIVER_VISA("3") DRIVER_VISA("4") DRIVER_VISA("5")
    // The ADR licence is listed on its date alone.
    "SELECT 'Adr Ehliyeti', Ad_Soyad, Adr_Ehliyet, strftime('%d.%m.%Y', Adr_Trh), NULL, Adr_Trh FROM Sofor_Yd "
    "WHERE Sil = 0 AND " DAYS("Adr_Trh") " UNION ALL "
    DRIVER_DOC("Sağlık Sigortası", "Sag_Sigorta", "Sag_Tarihi")
    DRIVER_DOC("Beynelmilel", "Beynelmilel", "B_Tarihi")
    DRIVER_DOC("Psikoteknik Değ.Belg.", "PskDeg_No", "PskDeg_Tarihi")
    "SELECT 'Firma Yetki Belgesi', Yetki_Belgesi, Yetki_No, strftime('%d.%m.%Y', Yetki_Tarihi), NULL, Yetki_Tarihi "
    "FROM SIRKET WHERE " DAYS("Yetki_Tarihi") " AND Yetki_No <> '' AND Yetki_No IS NOT NULL "
    "ORDER BY 6";

#undef DAYS
#undef VEHICLE_DOC
#undef DRIVER_VISA
#undef DRIVER_DOC

WatchWindow watchWindow(const QDate& today) { return {today.addDays(-3), today.addDays(5)}; }

void eachExpiringDocument(db::Connection& c, const WatchWindow& window,
                          const std::function<void(const ExpiringDocument&)>& onRow) {
    c.each(QString::fromUtf8(ExpiringDocumentsSql), {window.first, window.last.addDays(1)}, [&](const db::Row& r) {
        onRow(ExpiringDocument{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)});
    });
}

}  // namespace documents::carnets::store
