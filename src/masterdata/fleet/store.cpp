#include "masterdata/fleet/store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "company/replacedfile.h"
#include "company/saveunit.h"
#include "company/store_files.h"
#include "core/references.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/input.h"
#include "core/recordkind.h"
#include "masterdata/accounts/picturegroup.h"

namespace fleet::store {

namespace {

// The driver's columns in the order the save writes them, Foto_Path left out
// (it is written only when a photo was chosen).
const char* const DriverColumns =
    "Ad_Soyad, Adres, Ev_Tel, Cep_Tel, NOTLAR, Adr_Ehliyet, Adr_Trh, Pasaport_No, Pasaport_Trh, "
    "Vize1, Vize2, Vize3, Vize4, Vize5, Vize1_Ulke, Vize2_Ulke, Vize3_Ulke, Vize4_Ulke, Vize5_Ulke, "
    "Vize1_Tarihi, Vize2_Tarihi, Vize3_Tarihi, Vize4_Tarihi, Vize5_Tarihi, Sag_Sigorta, Sag_Tarihi, "
    "Beynelmilel, B_Tarihi, PskDeg_No, PskDeg_Tarihi, Prim_Oran";
constexpr int DriverColumnCount = 31;

QVariant dateValue(const std::optional<QDate>& d) { return d && d->isValid() ? QVariant(*d) : db::Null(); }

// A typed text as stored: trimmed, without control characters (a note and an
// address keep their line breaks).
QString fleetText(const QString& s, bool multiLine = false) { return text::withoutControls(s, multiLine).trimmed(); }

// A new card of a kind whose ID the database gives: the door's insert with
// the key left to the table (an INTEGER PRIMARY KEY), the ID read back from
// the connection.
qint64 insertWithNewId(db::Connection& c, const core::RecordKind& kind, const core::Values& values) {
    core::insertRecord(c, kind, db::Null(), values);
    return c.lastInsertRowid();
}

// A card's "Sil": the deleted mark, the only column written, through the door
// (the caller has found the card live in the same transaction). The number of
// rows marked.
int markDeleted(db::Connection& c, const core::RecordKind& kind, qint64 id) {
    // Made once: a delete builds no values of its own.
    static const core::Values live{{QStringLiteral("Sil"), 0}}, deleted{{QStringLiteral("Sil"), 1}};
    return core::updateRecord(c, kind, id, live, deleted) > 0 ? 1 : 0;
}

QString paddedCode(qint64 n) {
    const QString digits = QString::number(n);
    return digits.size() >= 4 ? digits : QString(4 - digits.size(), u'0') + digits;
}

}  // namespace

core::Values driverValues(const Driver& d) {
    const QStringList names = QString::fromLatin1(DriverColumns).split(QStringLiteral(", "));
    QVariantList v{fleetText(d.Ad_Soyad), fleetText(d.Adres, true), fleetText(d.Ev_Tel), fleetText(d.Cep_Tel),
                   fleetText(d.NOTLAR, true), fleetText(d.Adr_Ehliyet), dateValue(d.Adr_Trh), fleetText(d.Pasaport_No),
                   dateValue(d.Pasaport_Trh)};
    for (const QString& s : d.Vize) v << fleetText(s);
    for (const QString& s : d.Vize_Ulke) v << fleetText(s).left(text::UndeclaredColumnSize);
    for (const auto& t : d.Vize_Tarihi) v << dateValue(t);
    v << fleetText(d.Sag_Sigorta) << dateValue(d.Sag_Tarihi) << fleetText(d.Beynelmilel) << dateValue(d.B_Tarihi)
      << fleetText(d.PskDeg_No) << dateValue(d.PskDeg_Tarihi)
      << (d.Prim_Oran ? QVariant(*d.Prim_Oran) : db::Null());
    Q_ASSERT(v.size() == DriverColumnCount && names.size() == DriverColumnCount);
    core::Values values;
    for (int i = 0; i < names.size(); ++i) values.insert(names[i], v[i]);
    return values;
}

const char* const DriverListSql =
    "SELECT ID, Ad_Soyad, Ev_Tel, Cep_Tel, rowid FROM Sofor_Yd WHERE Sil = 0 AND rowid > ? ORDER BY rowid LIMIT ?";
const char* const DriverSearchSql =
    "SELECT ID, Ad_Soyad, Ev_Tel, Cep_Tel, rowid FROM Sofor_Yd WHERE Ad_Soyad LIKE '%' || ? || '%' AND Sil = 0 "
    "AND rowid > ? ORDER BY rowid LIMIT ?";
// The personnel account a driver's save may open beside the card (class 791,
// group 01, a cash-kind account), written through its own kind: the ID is the
// database's.
namespace {
const core::RecordKind& personnelAccountKind() {
    static const core::RecordKind kind{QStringLiteral("Diger_Hs"),
                                       QStringLiteral("ID"),
                                       {core::Column{QStringLiteral("Ana_Hs")}, core::Column{QStringLiteral("Grup_Kodu")},
                                        core::Column{QStringLiteral("Hesap_Kodu")}, core::Column{QStringLiteral("Hesap_Adi")},
                                        core::Column{QStringLiteral("Hesap_Tur")}}};
    return kind;
}
}  // namespace

QString photoFileName(const QString& name) {
    return company::safeFileName(name) + QStringLiteral(".Jpg");
}

QString findPhoto(const QString& photoFolder, const QString& name) {
    return company::findFile(photoFolder, photoFileName(name));
}

QString photoFileOf(qint64 id) {
    return QStringLiteral("Sofor-%1-%2.Jpg").arg(id).arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0'));
}

QString findPhoto(const QString& photoFolder, const Driver& d) {
    if (!d.Foto_Dosya.isEmpty()) return company::findFile(photoFolder, d.Foto_Dosya);
    return findPhoto(photoFolder, d.Ad_Soyad);
}

QString unreadablePhotoText(const QString& file) {
    const QFileInfo info(file);
    if (!info.isReadable())
        return QStringLiteral("Şoför Resmi Okunamadı: %1. Bu Kullanıcının Dosyayı Okuma İzni Yok (Sahibi: %2, Grubu: %3). "
                              "Lütfen Dosyayı Program Klasörünün Grubuna Veriniz ya da Resmi Yeniden Seçip Kaydediniz.")
            .arg(file, info.owner(), info.group());
    return QStringLiteral("Şoför Resmi Okunamadı: %1. Dosya Bir Resim Değil. Lütfen Resmi Yeniden Seçip Kaydediniz.")
        .arg(file);
}

void registerPhotos() {
    company::registerPictureKind(
        {QStringLiteral("sofor-foto"), QRegularExpression(QStringLiteral("^Sofor-\\d+-[0-9a-f]{8}\\.Jpg$")),
         [](db::Connection& c) {
             QStringList names;
             c.each(QStringLiteral("SELECT Foto_Dosya FROM Sofor_Yd WHERE Foto_Dosya <> ''"), {},
                    [&](const db::Row& r) { names << r.text(0); });
             return names;
         }});
}

QString nextPersonnelCode(db::Connection& c) {
    const QVariant last = c.scalar(QStringLiteral("SELECT MAX(ID) FROM Diger_Hs WHERE Ana_Hs = 791"));
    qint64 n = db::isEmpty(last) || db::isNull(last) ? 1 : last.toLongLong() + 1;
    // A code some account holds already (of any class, or one another
    // workstation has just added) is passed over.
    while (!db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Diger_Hs WHERE Hesap_Kodu = ?"), {paddedCode(n)})))
        ++n;
    return paddedCode(n);
}

// Fleet cards' columns: a text the card shows in a box (Null and "" alike, as
// the card writes ""), a column read as stored (a date, the deleted mark), one
// read through an SQL expression (a number the card shows for a Null).
namespace {

core::Column fleetText(const QString& name, const QString& label) { return core::textColumn(name, label, {}); }
core::Column fleetStored(const QString& name, const QString& label) {
    return core::Column{name, core::Reads::AsStored, label};
}
core::Column fleetDay(const QString& name, const QString& label) {
    return core::Column{name, core::Reads::Day, label};
}
core::Column fleetRead(const QString& name, const QString& label, const QString& expression) {
    return core::Column{name, core::Reads::AsStored, label, {}, expression};
}

}  // namespace

// The driver as the card shows and writes it, every column of the row, in the
// card's order: a document's date named by the document, a visa's country by
// its visa; a premium Null reads as 0 (the card shows and writes 0).
const core::RecordKind& driverKind() {
    static const core::RecordKind kind = [] {
        core::RecordKind k{QStringLiteral("Sofor_Yd"), QStringLiteral("ID")};
        k.part = QStringLiteral("Bu Kart");
        k.reopenWhat = QStringLiteral("Kartı");
        k.columns = {fleetText(QStringLiteral("Ad_Soyad"), QStringLiteral("Ad Soyad")),
                     fleetText(QStringLiteral("Adres"), QStringLiteral("Adres")),
                     fleetText(QStringLiteral("Ev_Tel"), QStringLiteral("Ev Tel.No.")),
                     fleetText(QStringLiteral("Cep_Tel"), QStringLiteral("Cep Tel.No.")),
                     fleetText(QStringLiteral("NOTLAR"), QStringLiteral("Notlar")),
                     fleetText(QStringLiteral("Adr_Ehliyet"), QStringLiteral("ADR Ehliyeti")),
                     fleetDay(QStringLiteral("Adr_Trh"), QStringLiteral("ADR Ehliyeti")),
                     fleetText(QStringLiteral("Pasaport_No"), QStringLiteral("Pasaport No.")),
                     fleetDay(QStringLiteral("Pasaport_Trh"), QStringLiteral("Pasaport No."))};
        for (int i = 1; i <= 5; ++i) {
            const QString label = QStringLiteral("Vize %1").arg(i);
            k.columns.push_back(fleetText(QStringLiteral("Vize%1").arg(i), label));
            k.columns.push_back(fleetText(QStringLiteral("Vize%1_Ulke").arg(i), label));
            k.columns.push_back(fleetDay(QStringLiteral("Vize%1_Tarihi").arg(i), label));
        }
        for (const core::Column& col :
             {fleetText(QStringLiteral("Sag_Sigorta"), QStringLiteral("Seyahat Sağ.Sig.")),
              fleetDay(QStringLiteral("Sag_Tarihi"), QStringLiteral("Seyahat Sağ.Sig.")),
              fleetText(QStringLiteral("Beynelmilel"), QStringLiteral("Beynelmilel Ehliyet")),
              fleetDay(QStringLiteral("B_Tarihi"), QStringLiteral("Beynelmilel Ehliyet")),
              fleetText(QStringLiteral("PskDeg_No"), QStringLiteral("Psikoteknik Değ.Belg.No.")),
              fleetDay(QStringLiteral("PskDeg_Tarihi"), QStringLiteral("Psikoteknik Değ.Belg.No.")),
              fleetRead(QStringLiteral("Prim_Oran"), QStringLiteral("Prim Oranı"),
                        QStringLiteral("CAST(COALESCE(Prim_Oran, 0) AS REAL)")),
              fleetText(QStringLiteral("Foto_Path"), QStringLiteral("FOTO")),
              fleetText(QStringLiteral("Foto_Dosya"), QStringLiteral("FOTO")),
              fleetStored(QStringLiteral("Sil"), {})})
            k.columns.push_back(col);
        return k;
    }();
    return kind;
}

const core::RowGroup DriverRow = driverKind().group();

void noteDriver(db::Connection& c, core::Basis& basis, qint64 id) { core::noteRecord(c, basis, driverKind(), id); }

void requireDriver(db::Connection& c, const core::Basis& basis, qint64 id, core::Undone undone) {
    core::requireRecord(c, basis, driverKind(), id, undone, [&] {
        return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sofor_Yd WHERE ID = ? AND Sil = 0"), {id}));
    });
}

void requireDriverAsLoaded(db::Connection& c, const core::Basis& basis, qint64 id) {
    db::Transaction t(c);   // never committed: only read
    requireDriver(c, basis, id);
}

SaveResult saveDriver(db::Connection& c, const Driver& d, const SaveOptions& options) {
    if (d.Ad_Soyad.trimmed().isEmpty())
        throw AppError(err::FieldCannotBeNull, QStringLiteral("Şoförün adı ve soyadı boş olamaz."));
    if (!options.photoSource.isEmpty() && c.inTransaction())
        throw AppError(err::InvalidProcedureCall,
                       QStringLiteral("Resimli şoför kaydı başka bir işlemin içinde yapılamaz."));
    company::ReplacedFile photo(options.photoSource, options.photoFolder, QStringLiteral("sofor-foto"),
                                QStringLiteral("Şoför resmi"));

    SaveResult result;
    QString photoFile, previousPhoto;   // the file the row names after and before the save
    const auto writeRows = [&] {
        if (d.ID != 0) requireDriver(c, d.basis, d.ID);
        if (photo.chosen() && d.ID != 0)
            previousPhoto = c.scalar(QStringLiteral("SELECT Foto_Dosya FROM Sofor_Yd WHERE ID = ? AND Sil = 0"), {d.ID})
                                .toString();
        const core::Values values = driverValues(d);
        if (d.ID == 0) {
            core::Values row = values;
            row.insert(QStringLiteral("Foto_Path"), options.photoSource.isEmpty() ? db::Null() : QVariant(options.photoSource));
            result.ID = insertWithNewId(c, driverKind(), row);
        } else {
            // Only what the clerk changed: a column he did not touch keeps its
            // stored form ('' or a time of day in a date, blanks around a text).
            core::Values now = values;
            if (!options.photoSource.isEmpty()) now.insert(QStringLiteral("Foto_Path"), options.photoSource);
            core::updateRecord(c, driverKind(), d.ID, d.loaded, now);
            result.ID = d.ID;
        }
        if (photo.chosen()) {
            photoFile = photoFileOf(result.ID);
            // Through the door: a card that names its file already writes nothing.
            core::updateRecord(c, driverKind(), result.ID,
                               d.ID != 0 ? core::Values{{QStringLiteral("Foto_Dosya"), previousPhoto}} : core::Values{},
                               {{QStringLiteral("Foto_Dosya"), photoFile}});
        }
        if (options.personnelAccount) {
            result.personnelCode = nextPersonnelCode(c);
            insertWithNewId(c, personnelAccountKind(),
                            {{QStringLiteral("Ana_Hs"), 791},
                             {QStringLiteral("Grup_Kodu"), QStringLiteral("01")},
                             {QStringLiteral("Hesap_Kodu"), result.personnelCode},
                             {QStringLiteral("Hesap_Adi"), fleetText(d.Ad_Soyad)},
                             {QStringLiteral("Hesap_Tur"), QStringLiteral("KC")}});
        }
        result.basis.clear();
        noteDriver(c, result.basis, result.ID);
    };
    if (!photo.chosen()) {
        db::Transaction t(c);
        writeRows();
        t.commit();
        return result;
    }
    // The photo is moved inside the save, before the commit (a kill after the
    // commit cannot leave the driver without it), under a name no row holds yet
    // (a kill before it leaves the photo the row names); a save that is
    // committed is never reported as failed.
    company::SaveUnit unit;
    photo.addTo(unit, [&] { return QDir(options.photoFolder).filePath(photoFile); });
    // Placed, the photo takes the folder's group: every workstation shows it.
    unit.fileStep([&] { masterdata::takeFolderGroup(QDir(options.photoFolder).filePath(photoFile), options.photoFolder); },
                  [] {});
    unit.afterCommit([&] {
        if (previousPhoto.isEmpty() || previousPhoto == photoFile) return;
        if (const QString older = company::findFile(options.photoFolder, previousPhoto); !older.isEmpty())
            QFile::remove(older);
    });
    unit.run(c, writeRows);
    return result;
}

bool deleteDriver(db::Connection& c, qint64 id, const core::Basis* shown) {
    db::Transaction t(c);
    // Gone (deleted at another workstation) before changed: asked first.
    if (db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sofor_Yd WHERE ID = ? AND Sil = 0"), {id}))) return false;
    if (shown) requireDriver(c, *shown, id, core::Undone::Delete);
    const int changed = markDeleted(c, driverKind(), id);
    t.commit();
    return changed > 0;
}

std::optional<Driver> driver(db::Connection& c, qint64 id) {
    std::optional<Driver> found;
    db::ReadTransaction snapshot(c);
    c.each(QStringLiteral("SELECT * FROM Sofor_Yd WHERE ID = ? AND Sil = 0"), {id}, [&](const db::Row& r) {
        Driver d;
        d.ID = r.integer("ID");
        d.Ad_Soyad = r.text("Ad_Soyad");
        d.Adres = r.text("Adres");
        d.Ev_Tel = r.text("Ev_Tel");
        d.Cep_Tel = r.text("Cep_Tel");
        d.NOTLAR = r.text("NOTLAR");
        d.Adr_Ehliyet = r.text("Adr_Ehliyet");
        d.Adr_Trh = r.date("Adr_Trh");
        d.Foto_Path = r.text("Foto_Path");
        d.Foto_Dosya = r.text("Foto_Dosya");
        d.Pasaport_No = r.text("Pasaport_No");
        d.Pasaport_Trh = r.date("Pasaport_Trh");
        for (int i = 0; i < 5; ++i) {
            const QString n = QString::number(i + 1);
            d.Vize[i] = r.text(QStringLiteral("Vize") + n);
            d.Vize_Ulke[i] = r.text(QStringLiteral("Vize%1_Ulke").arg(n));
            d.Vize_Tarihi[i] = r.date(QStringLiteral("Vize%1_Tarihi").arg(n));
        }
        d.Sag_Sigorta = r.text("Sag_Sigorta");
        d.Sag_Tarihi = r.date("Sag_Tarihi");
        d.Beynelmilel = r.text("Beynelmilel");
        d.B_Tarihi = r.date("B_Tarihi");
        d.PskDeg_No = r.text("PskDeg_No");
        d.PskDeg_Tarihi = r.date("PskDeg_Tarihi");
        const QVariant prim = r["Prim_Oran"];
        if (!db::isNull(prim)) d.Prim_Oran = r.number("Prim_Oran");
        found = std::move(d);
    });
    if (found) noteDriver(c, found->basis, id);
    return found;
}

std::optional<QString> personnelCode(db::Connection& c, const QString& name) {
    std::optional<QString> code;
    c.each(QStringLiteral("SELECT Hesap_Kodu FROM Diger_Hs WHERE Ana_Hs = 791 AND Hesap_Adi = ? ORDER BY ID LIMIT 1"),
           {name}, [&](const db::Row& r) { code = r.text(0); });
    return code;
}

bool eachDriverPage(db::Connection& c, const QString& search, db::KeyPage& page,
                    const std::function<void(const ListRow&)>& onRow) {
    const auto row = [&](const db::Row& r) { onRow(ListRow{r.integer(0), r.text(1), r.text(2), r.text(3)}); };
    if (search.isEmpty()) return db::eachPage(c, QString::fromLatin1(DriverListSql), {}, page, row);
    return db::eachPage(c, QString::fromLatin1(DriverSearchSql), {search}, page, row);
}

void eachDriver(db::Connection& c, const QString& search, const std::function<void(const ListRow&)>& onRow) {
    db::KeyPage all;
    eachDriverPage(c, search, all, onRow);
}

}  // namespace fleet::store

// ==== Vehicles ========================================================================

namespace fleet::store {

namespace {

QVariant vehicleDate(const std::optional<QDate>& d) { return d && d->isValid() ? QVariant(*d) : db::Null(); }

std::optional<double> optionalNumber(const db::Row& r, const QString& column) {
    if (db::isNull(r[column])) return std::nullopt;
    return r.number(column);
}

// The columns the save writes, in the order of the table.
QStringList vehicleColumns() {
    QStringList names{QStringLiteral("Plaka"), QStringLiteral("Marka"), QStringLiteral("Model"),
                      QStringLiteral("Tonaj"), QStringLiteral("Sahibi"), QStringLiteral("Sofor_No"),
                      QStringLiteral("Sirket_Araci")};
    for (const DocumentColumns& d : VehicleDocumentColumns)
        names << QString::fromLatin1(d.number) << QString::fromLatin1(d.date);
    names << QStringLiteral("Tescil_Tarihi") << QStringLiteral("Dorse");
    return names;
}

const char* const VehicleListSql =
    "SELECT A.ID, A.Plaka, S.Ad_Soyad FROM Arac_Tanim_Yd A LEFT JOIN Sofor_Yd S ON A.Sofor_No = S.ID "
    "WHERE A.Sil = 0 ORDER BY A.Plaka, A.ID";
const char* const VehicleSearchSql =
    "SELECT A.ID, A.Plaka, S.Ad_Soyad FROM Arac_Tanim_Yd A LEFT JOIN Sofor_Yd S ON A.Sofor_No = S.ID "
    "WHERE A.Sil = 0 AND (A.Plaka LIKE '%' || ? || '%' OR A.Marka LIKE '%' || ? || '%' "
    "OR A.Model LIKE '%' || ? || '%') ORDER BY A.Plaka, A.ID";

}  // namespace

const std::array<DocumentColumns, VehicleDocumentCount> VehicleDocumentColumns{{
    {"Uyg_No", "Uyg_Tarihi"},
    {"Vize", "Vize_Tarihi"},
    {"Trf_Sigorta", "Trf_Tarihi"},
    {"Kasko", "Kasko_Tarihi"},
    {"Yesil_Kart", "Ykart_Tarihi"},
    {"roder", "Roder_Tarihi"},
    {"LMotor", "LMotor_Tarihi"},
    {"Tako_Tuv", "Tako_Tarihi"},
}};

core::Values vehicleValues(const Vehicle& v) {
    QVariantList values{fleetText(v.Plaka), fleetText(v.Marka), fleetText(v.Model), v.Tonaj,
                        fleetText(v.Sahibi).left(50), v.Sofor_No, v.Sirket_Araci ? 1 : 0};
    for (const VehicleDocument& d : v.documents) values << fleetText(d.number) << vehicleDate(d.date);
    values << vehicleDate(v.Tescil_Tarihi) << (v.Dorse ? 1 : 0);
    const QStringList names = vehicleColumns();
    Q_ASSERT(names.size() == values.size());
    core::Values byName;
    for (int i = 0; i < names.size(); ++i) byName.insert(names[i], values[i]);
    return byName;
}

// The vehicle as the card shows and writes it, every column of the row but
// the carnets' (the carnet windows write those), in the card's order: a
// document's date named by the document; a Null tonnage, driver and company
// mark read as 0 and a Null kind as a trailer, as the card shows them.
const core::RecordKind& vehicleKind() {
    static const core::RecordKind kind = [] {
        core::RecordKind k{QStringLiteral("Arac_Tanim_Yd"), QStringLiteral("ID")};
        k.part = QStringLiteral("Bu Kart");
        k.reopenWhat = QStringLiteral("Kartı");
        k.columns = {fleetText(QStringLiteral("Plaka"), QStringLiteral("Plaka")),
                     fleetText(QStringLiteral("Marka"), QStringLiteral("Marka")),
                     fleetText(QStringLiteral("Model"), QStringLiteral("Model")),
                     fleetText(QStringLiteral("Sahibi"), QStringLiteral("Sahibi")),
                     fleetRead(QStringLiteral("Sofor_No"), QStringLiteral("Şoför"), QStringLiteral("COALESCE(Sofor_No, 0)")),
                     fleetDay(QStringLiteral("Tescil_Tarihi"), QStringLiteral("Tescil Tarihi")),
                     fleetRead(QStringLiteral("Dorse"), QStringLiteral("Dorse"), QStringLiteral("COALESCE(Dorse, 1)")),
                     fleetRead(QStringLiteral("Sirket_Araci"), QStringLiteral("Şirket Aracı"),
                               QStringLiteral("COALESCE(Sirket_Araci, 0)"))};
        const char* const labels[] = {"Uygunluk Belgesi", "Araç Vizesi",           "Trafik Sigortası", "KASKO",
                                      "Yeşil Sigorta",    "Yol Değerlilik Belgesi", "L Motor Belgesi",  "Tako Tüv Belgesi"};
        static_assert(std::size(labels) == std::size_t(VehicleDocumentCount));
        for (std::size_t i = 0; i < std::size(labels); ++i) {
            const QString label = QString::fromUtf8(labels[i]);
            k.columns.push_back(fleetText(QString::fromLatin1(VehicleDocumentColumns[i].number), label));
            k.columns.push_back(fleetDay(QString::fromLatin1(VehicleDocumentColumns[i].date), label));
        }
        k.columns.push_back(
            fleetRead(QStringLiteral("Tonaj"), QStringLiteral("Tonaj"), QStringLiteral("CAST(COALESCE(Tonaj, 0) AS REAL)")));
        k.columns.push_back(fleetStored(QStringLiteral("Sil"), {}));
        return k;
    }();
    return kind;
}

const core::RowGroup VehicleRow = vehicleKind().group();

void noteVehicle(db::Connection& c, core::Basis& basis, qint64 id) { core::noteRecord(c, basis, vehicleKind(), id); }

void requireVehicle(db::Connection& c, const core::Basis& basis, qint64 id, core::Undone undone) {
    core::requireRecord(c, basis, vehicleKind(), id, undone, [&] {
        return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Arac_Tanim_Yd WHERE ID = ? AND Sil = 0"), {id}));
    });
}

qint64 saveVehicle(db::Connection& c, const Vehicle& v, core::Basis* after) {
    if (v.Plaka.trimmed().isEmpty())
        throw AppError(err::FieldCannotBeNull, QStringLiteral("Aracın plakası boş olamaz."));
    const core::Values values = vehicleValues(v);
    db::Transaction t(c);
    qint64 id = v.ID;
    if (id == 0) {
        id = insertWithNewId(c, vehicleKind(), values);
    } else {
        requireVehicle(c, v.basis, id);
        // Only what the clerk changed: a Null date the card shows as the
        // working day, '' or a time of day stay as stored until typed over.
        core::updateRecord(c, vehicleKind(), id, v.loaded, values);
    }
    core::Basis saved;
    noteVehicle(c, saved, id);
    t.commit();
    if (after) *after = std::move(saved);
    return id;
}

namespace {
// Whether a read finds the vehicle live, as the card showed it, and in use:
// then the delete is refused as it would be under the write lock, a moment
// earlier. Anything else (or a read that fails) is left to the delete.
bool inUseOnRead(db::Connection& c, qint64 id, const core::Basis* shown) {
    try {
        db::ReadTransaction snapshot(c);
        if (db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Arac_Tanim_Yd WHERE ID = ? AND Sil = 0"), {id})))
            return false;
        if (shown) requireVehicle(c, *shown, id, core::Undone::Delete);
        return core::isReferenced(c, core::MasterRecord::Vehicle, id);
    } catch (const AppError&) {
        return false;
    }
}
}  // namespace

bool deleteVehicle(db::Connection& c, qint64 id, const core::Basis* shown) {
    // A refusal writes nothing, so a read decides it as well as the write
    // lock would: a vehicle in use is refused without waiting in the writers'
    // line. What the read does not refuse is asked again under the lock.
    if (!c.inTransaction() && inUseOnRead(c, id, shown))
        throw VehicleInUse(QStringLiteral("Araç Hesabına Sevkiyat verisi işlenmiş.Silinemez."));
    {
        db::Transaction t(c);
        // Gone (deleted at another workstation) before changed: asked first.
        if (db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Arac_Tanim_Yd WHERE ID = ? AND Sil = 0"), {id})))
            return false;
        if (shown) requireVehicle(c, *shown, id, core::Undone::Delete);
        if (!core::isReferenced(c, core::MasterRecord::Vehicle, id)) {
            const int changed = markDeleted(c, vehicleKind(), id);
            t.commit();
            return changed > 0;
        }
    }
    // Refused with the transaction already ended (nothing written): the
    // refusal leaves a frame that has nothing more to undo.
    throw VehicleInUse(QStringLiteral("Araç Hesabına Sevkiyat verisi işlenmiş.Silinemez."));
}

std::optional<StoredVehicle> vehicle(db::Connection& c, qint64 id) {
    std::optional<StoredVehicle> found;
    db::ReadTransaction snapshot(c);
    QStringList documentColumns;
    for (const DocumentColumns& d : VehicleDocumentColumns)
        documentColumns << QStringLiteral("A.") + QString::fromLatin1(d.number)
                        << QStringLiteral("A.") + QString::fromLatin1(d.date);
    // Named columns: both tables have an ID and a Sil.
    const QString sql = QStringLiteral(
        "SELECT A.ID, A.Plaka, A.Marka, A.Model, A.Tonaj, A.Sahibi, S.Ad_Soyad, A.Sofor_No, A.Sirket_Araci, "
        "A.Tescil_Tarihi, A.Karne_No, A.Karne_Tarihi, A.Don_Karne_No, A.Don_Karne_Tarihi, A.Dorse, %1 "
        "FROM Arac_Tanim_Yd A LEFT JOIN Sofor_Yd S ON A.Sofor_No = S.ID WHERE A.ID = ? AND A.Sil = 0")
                            .arg(documentColumns.join(QStringLiteral(", ")));
    c.each(sql, {id}, [&](const db::Row& r) {
        StoredVehicle v;
        v.ID = r.integer("ID");
        v.Plaka = r.text("Plaka");
        v.Marka = r.text("Marka");
        v.Model = r.text("Model");
        v.Tonaj = optionalNumber(r, QStringLiteral("Tonaj"));
        v.Sahibi = r.text("Sahibi");
        v.driverName = r.text("Ad_Soyad");
        if (!db::isNull(r["Sofor_No"])) v.Sofor_No = r.integer("Sofor_No");
        v.Sirket_Araci = optionalNumber(r, QStringLiteral("Sirket_Araci"));
        v.Tescil_Tarihi = r.date("Tescil_Tarihi");
        v.Karne_No = r.text("Karne_No");
        v.Karne_Tarihi = r.date("Karne_Tarihi");
        v.Don_Karne_No = r.text("Don_Karne_No");
        v.Don_Karne_Tarihi = r.date("Don_Karne_Tarihi");
        v.Dorse = optionalNumber(r, QStringLiteral("Dorse"));
        for (int i = 0; i < VehicleDocumentCount; ++i) {
            v.documents[i].number = r.text(QString::fromLatin1(VehicleDocumentColumns[i].number));
            v.documents[i].date = r.date(QString::fromLatin1(VehicleDocumentColumns[i].date));
        }
        found = std::move(v);
    });
    if (found) noteVehicle(c, found->basis, id);
    return found;
}

void eachVehicle(db::Connection& c, const QString& search, const std::function<void(const VehicleListRow&)>& onRow) {
    const auto row = [&](const db::Row& r) { onRow(VehicleListRow{r.integer(0), r.text(1), r.text(2)}); };
    if (search.isEmpty())
        c.each(QString::fromLatin1(VehicleListSql), {}, row);
    else
        c.each(QString::fromLatin1(VehicleSearchSql), {search, search, search}, row);
}

void eachOwner(db::Connection& c, const std::function<void(const QString&)>& onOwner) {
    c.each(QStringLiteral("SELECT DISTINCT Sahibi FROM Arac_Tanim_Yd WHERE Sil = 0 AND Sahibi IS NOT NULL "
                          "AND Sahibi <> ''"),
           {}, [&](const db::Row& r) { onOwner(r.text(0)); });
}

std::optional<qint64> liveDriverNamed(db::Connection& c, const QString& name) {
    std::optional<qint64> id;
    c.each(QStringLiteral("SELECT ID FROM Sofor_Yd WHERE Ad_Soyad = ? AND Sil = 0 ORDER BY ID LIMIT 1"), {name},
           [&](const db::Row& r) { id = r.integer(0); });
    return id;
}

bool isLiveDriverNamed(db::Connection& c, qint64 id, const QString& name) {
    return !db::isEmpty(
        c.scalar(QStringLiteral("SELECT 1 FROM Sofor_Yd WHERE ID = ? AND Ad_Soyad = ? AND Sil = 0"), {id, name}));
}

}  // namespace fleet::store

// ---- what the shipment entry window reads of the fleet ----
namespace fleet::store {

std::optional<QStringList> livePlatesUpTo(db::Connection& c, int most)
{
    QStringList plates;
    int rows = 0;
    c.each(QStringLiteral("SELECT Plaka FROM Arac_Tanim_Yd WHERE Sil = 0 ORDER BY ID LIMIT ?"), {most + 1},
           [&](const db::Row& r) {
               ++rows;
               if (!db::isNull(r[0])) plates << r.text(0);
           });
    if (rows > most) return std::nullopt;
    return plates;
}

void eachLivePlate(db::Connection& c, const std::function<void(const QString&)>& onPlate)
{
    c.each(QStringLiteral("SELECT Plaka FROM Arac_Tanim_Yd WHERE Sil = 0 AND Plaka IS NOT NULL ORDER BY ID"), {},
           [&](const db::Row& r) { onPlate(r.text(0)); });
}

void eachLiveDriverName(db::Connection& c, const std::function<void(const QString&)>& onName)
{
    c.each(QStringLiteral("SELECT ID, Ad_Soyad FROM Sofor_Yd WHERE Sil = 0 ORDER BY ID"), {},
           [&](const db::Row& r) { onName(r.text(1)); });
}

std::optional<PlateVehicle> vehicleWithPlate(db::Connection& c, const QString& plate)
{
    std::optional<PlateVehicle> found;
    c.each(QStringLiteral("SELECT S.Ad_Soyad, A.Sirket_Araci, A.Marka, A.Model, A.Tonaj FROM Arac_Tanim_Yd A "
                          "LEFT JOIN Sofor_Yd S ON A.Sofor_No = S.ID WHERE A.Plaka = ? ORDER BY A.ID LIMIT 1"),
           {plate}, [&](const db::Row& r) {
               PlateVehicle v;
               v.driverName = r.text(0);
               if (!db::isNull(r[1])) v.Sirket_Araci = r[1].toInt();
               v.Marka = r.text(2);
               v.Model = r.text(3);
               v.Tonaj = r.text(4);
               found = v;
           });
    return found;
}

bool driverWithName(db::Connection& c, const QString& name)
{
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Sofor_Yd WHERE Ad_Soyad = ? LIMIT 1"), {name}));
}

}  // namespace fleet::store

namespace fleet::store {

bool vehicleIsLive(db::Connection& c, qint64 id) {
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM Arac_Tanim_Yd WHERE ID = ? AND Sil = 0"), {id}));
}

std::optional<qint64> liveVehicleIdByPlate(db::Connection& c, const QString& plate) {
    std::optional<qint64> id;
    c.each(QStringLiteral("SELECT ID FROM Arac_Tanim_Yd WHERE Plaka = ? AND Sil = 0 ORDER BY ID LIMIT 1"), {plate},
           [&](const db::Row& r) { id = r.integer(0); });
    return id;
}

}  // namespace fleet::store

// ---- what the document windows read of the fleet ----
namespace fleet::store {

void eachLivePlateWithDorse(db::Connection& c,
                            const std::function<void(const QString& plate, std::optional<int> dorse)>& onPlate)
{
    c.each(QStringLiteral("SELECT Plaka, Dorse FROM Arac_Tanim_Yd WHERE Sil = 0 ORDER BY ID"), {},
           [&](const db::Row& r) {
               onPlate(r.text(0), db::isNull(r[1]) ? std::nullopt : std::optional<int>(int(r.integer(1))));
           });
}

std::optional<QString> otherAccountName(db::Connection& c, qint64 id)
{
    std::optional<QString> found;
    c.each(QStringLiteral("SELECT Hesap_Adi FROM Diger_Hs WHERE ID = ? LIMIT 1"), {id},
           [&](const db::Row& r) { found = r.text(0); });
    return found;
}

}  // namespace fleet::store

namespace fleet::store {

std::optional<core::PostingAccount> otherAccountNamed(db::Connection& c, const QString& name)
{
    std::optional<core::PostingAccount> found;
    c.each(QStringLiteral("SELECT Ana_Hs, Grup_Kodu, Hesap_Kodu FROM Diger_Hs WHERE Hesap_Adi = ? ORDER BY ID LIMIT 1"),
           {name}, [&](const db::Row& r) { found = core::PostingAccount{int(r.integer(0)), r.text(1), r.text(2)}; });
    return found;
}

std::optional<std::optional<QString>> otherAccountNameOf(db::Connection& c, const core::PostingAccount& a)
{
    std::optional<std::optional<QString>> found;
    c.each(QStringLiteral("SELECT Hesap_Adi FROM Diger_Hs WHERE Ana_Hs = ? AND Grup_Kodu = ? AND Hesap_Kodu = ? "
                          "ORDER BY ID LIMIT 1"),
           {a.cls, a.group, a.id}, [&](const db::Row& r) {
               found.emplace();
               if (!db::isNull(r[0])) *found = r.text(0);
           });
    return found;
}

void eachCashOfferedAccountName(db::Connection& c, int cls,
                                const std::function<void(const std::optional<QString>&)>& onName)
{
    c.each(QStringLiteral("SELECT Hesap_Adi FROM Diger_Hs WHERE Ana_Hs = ? AND Hesap_Tur LIKE ? ORDER BY ID"),
           {cls, QStringLiteral("%K%")}, [&](const db::Row& r) {
               onName(db::isNull(r[0]) ? std::nullopt : std::optional<QString>(r.text(0)));
           });
}

}  // namespace fleet::store
