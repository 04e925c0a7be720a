#include "company/store.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "core/dialect.h"
#include "core/recordkind.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/readtransaction.h"
#include "platform/text/input.h"
#include "platform/text/format.h"
#include "core/cardbasis.h"

namespace company::store {

namespace {

// A stored date that does not read as one counts as not set, as the windows always showed it.
std::optional<QDate> date(const db::Row& r, const char* field)
{
    return text::parseDate(r.text(QLatin1String(field)));
}

QVariant dateValue(const std::optional<QDate>& d) { return d ? QVariant(text::isoDate(*d)) : QVariant(db::Null()); }

void requireFilled(const db::Row& r, std::initializer_list<const char*> columns)
{
    for (const char* column : columns)
        r.required(QLatin1String(column));
}

QString text(const db::Row& r, const char* field) { return r.text(QLatin1String(field)); }

AppError noCompanyRecord() { return AppError(err::NoCurrentRecord, QStringLiteral("Şirket kaydı bulunamadı.")); }

// The key of a table of one row (SIRKET, Firma_Bilgileri): the rowid of the
// row its windows read; Null when it has none.
QVariant oneRowKey(db::Connection& c, const QString& table)
{
    return c.scalar(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid LIMIT 1").arg(table));
}

// Columns a kind writes that no box shows, so its basis does not stand on them.
void addUnshownColumns(core::RecordKind& k, std::initializer_list<const char*> columns)
{
    for (const char* column : columns) {
        core::Column written{QLatin1String(column)};
        written.noted = false;
        k.columns.push_back(written);
    }
}

// The company's name and working year as every kind of the record reads them:
// trimmed, Null and empty alike, as the company window (the one that writes
// them) saves its boxes. The settings window, which shows them locked, and its
// list's row read them so too: a change no box can show refuses no window.
const char* const CompanyTextsReadTrimmed[] = {"SIRKETAD", "DONEM"};

// The company record as "Şirket Aç" shows it: the identity and contact boxes.
// The code is the file's name (a rename moves the file and writes it), not a box
// the record stands on.
const core::RecordKind& companyIdentityKind()
{
    static const core::RecordKind kind = [] {
        core::RecordKind k{QStringLiteral("SIRKET"), QStringLiteral("rowid")};
        const char* const boxes[][3] = {{"SIRKETAD", "Şirket Adı", "ADTEXT"}, {"Adres", "Adres", "ADRTEXT"},
                                        {"il", "Şehir", "ILCOMBO"},           {"VD", "Vergi Dairesi", "VDTEXT"},
                                        {"VN", "Vergi No.", "VNTEXT"},        {"DONEM", "Hesap Yılı", "DONEMCOMBO"},
                                        {"Tel1", "Tel", "TxtTel"},            {"Fax", "Fax", "TxtFax"},
                                        {"Web", "Web", "TxtWeb"},             {"email", "E-mail", "TxtEmail"}};
        for (const auto& b : boxes)
            k.columns.push_back(core::trimmedColumn(QString::fromUtf8(b[0]), QString::fromUtf8(b[1]), QString::fromUtf8(b[2])));
        // Written where a company is made: its code, live, no logo file named.
        addUnshownColumns(k, {"SIRKETCODE", "AKTIVE", "LOGO"});
        k.part = QStringLiteral("Şirket Bilgileri");
        k.reopenWhat = QStringLiteral("Şirketi");
        return k;
    }();
    return kind;
}

// The columns the program keeps in the company record beside its windows: the
// company's own code (the file's name, which a rename writes) and the number
// after the last invoice saved by number. No box shows them.
const core::RecordKind& keptColumnsKind()
{
    static const core::RecordKind kind = [] {
        core::RecordKind k{QStringLiteral("SIRKET"), QStringLiteral("rowid")};
        addUnshownColumns(k, {"SIRKETCODE", "Ftr_Bas"});
        return k;
    }();
    return kind;
}

// The company record as the settings window shows it and writes its document
// data: the code, name and period shown locked (never written here), five
// texts stored trimmed, the certificate's date (none until the clerk sets one)
// and the summary's kind. Only what the clerk changed is written back; a
// refusal names the box's caption.
const core::RecordKind& documentDataKind()
{
    static const core::RecordKind kind = [] {
        core::RecordKind k{QStringLiteral("SIRKET"), QStringLiteral("rowid")};
        const char* const shown[][3] = {
            {"SIRKETCODE", "Şirket Kodu", "CODETEXT"}, {"SIRKETAD", "Şirket Adı", "ADTEXT"}, {"DONEM", "Dönemi", "DONEM"}};
        for (const auto& b : shown) {
            const bool trimmed = std::any_of(std::begin(CompanyTextsReadTrimmed), std::end(CompanyTextsReadTrimmed),
                                             [&](const char* t) { return qstrcmp(t, b[0]) == 0; });
            core::Column locked = (trimmed ? core::trimmedColumn : core::textColumn)(
                QString::fromUtf8(b[0]), QString::fromUtf8(b[1]), QString::fromUtf8(b[2]));
            locked.written = false;
            k.columns.push_back(locked);
        }
        const char* const boxes[][3] = {{"U_Net", "U-Net", "TxtUnet"},
                                        {"icmal_Belge", "İcmal Belgesi Türü", "TxtIcmTur"},
                                        {"icmal_Belge_No", "İcmal Belgesi No.", "TxtBelNo"},
                                        {"Yetki_Belgesi", "Firma Yetki Belgesi", "TxtFirmBel"},
                                        {"Yetki_No", "Yetki Belge No.", "TxtYetNo"}};
        for (const auto& b : boxes)
            k.columns.push_back(core::trimmedColumn(QString::fromUtf8(b[0]), QString::fromUtf8(b[1]), QString::fromUtf8(b[2])));
        k.columns.push_back(core::dayColumn(QStringLiteral("Yetki_Tarihi"), QStringLiteral("Yetki Tarihi"), QStringLiteral("DtYet")));
        k.columns.push_back(core::Column{QStringLiteral("icmal_Tur"), core::Reads::Number, QStringLiteral("İcmal Türü"),
                                         QStringLiteral("OpicmT")});
        return k;
    }();
    return kind;
}

core::Values documentValues(const Company& r)
{
    return {{QStringLiteral("U_Net"), r.U_Net},
            {QStringLiteral("icmal_Belge"), r.icmal_Belge},
            {QStringLiteral("icmal_Belge_No"), r.icmal_Belge_No},
            {QStringLiteral("Yetki_Belgesi"), r.Yetki_Belgesi},
            {QStringLiteral("Yetki_No"), r.Yetki_No},
            {QStringLiteral("Yetki_Tarihi"), dateValue(r.Yetki_Tarihi)},
            {QStringLiteral("icmal_Tur"), r.icmal_Tur}};
}

// The document data as stored, as the settings window fills its boxes and
// gathers them back: the texts trimmed, a date it cannot read not set.
Company documentDataAsShown(db::Connection& c)
{
    const std::optional<Company> stored = readCompany(c);
    if (!stored) throw noCompanyRecord();
    Company r = *stored;
    for (QString* t : {&r.U_Net, &r.icmal_Belge, &r.icmal_Belge_No, &r.Yetki_Belgesi, &r.Yetki_No}) *t = t->trimmed();
    r.icmal_Tur = r.icmal_Tur == 1 ? 1 : 0;
    return r;
}

// The identity and contact boxes as a save writes them.
core::Values identityValues(const Company& r)
{
    return {{QStringLiteral("SIRKETAD"), r.SIRKETAD}, {QStringLiteral("Adres"), r.Adres},
            {QStringLiteral("il"), r.il},             {QStringLiteral("VD"), r.VD},
            {QStringLiteral("VN"), r.VN},             {QStringLiteral("DONEM"), r.DONEM},
            {QStringLiteral("Tel1"), r.Tel1},         {QStringLiteral("Fax"), r.Fax},
            {QStringLiteral("Web"), r.Web},           {QStringLiteral("email"), r.email}};
}

void requireIdentity(db::Connection& c, const core::Basis& shown)
{
    const QVariant key = oneRowKey(c, QStringLiteral("SIRKET"));
    core::requireRecord(c, shown, companyIdentityKind(), key, core::Undone::Save,
                        [&] { return !db::isEmpty(key) && !db::isNull(key); });
}

}  // namespace

// ---- the company record --------------------------------------------------------------------------

std::optional<Company> readCompany(db::Connection& c, bool identityRequired, core::Basis* basis)
{
    std::optional<db::ReadTransaction> snapshot;
    if (basis) {
        snapshot.emplace(c);
        const QVariant key = oneRowKey(c, QStringLiteral("SIRKET"));
        if (!db::isEmpty(key) && !db::isNull(key)) core::noteRecord(c, *basis, companyIdentityKind(), key);
    }
    std::optional<Company> out;
    c.each(QStringLiteral("SELECT * FROM SIRKET ORDER BY rowid LIMIT 1"), {}, [&](const db::Row& rs) {
        if (out)
            return;
        if (identityRequired)
            requireFilled(rs, {"SIRKETCODE", "SIRKETAD", "VD", "VN", "DONEM", "il"});
        Company& r = out.emplace();
        r.SIRKETCODE = text(rs, "SIRKETCODE");
        r.SIRKETAD = text(rs, "SIRKETAD");
        r.Adres = text(rs, "Adres");
        r.il = text(rs, "il");
        r.VD = text(rs, "VD");
        r.VN = text(rs, "VN");
        r.DONEM = text(rs, "DONEM");
        r.Tel1 = text(rs, "Tel1");
        r.Fax = text(rs, "Fax");
        r.Web = text(rs, "Web");
        r.email = text(rs, "email");
        r.LOGO = text(rs, "LOGO");
        r.U_Net = text(rs, "U_Net");
        r.icmal_Belge = text(rs, "icmal_Belge");
        r.icmal_Belge_No = text(rs, "icmal_Belge_No");
        r.Yetki_Belgesi = text(rs, "Yetki_Belgesi");
        r.Yetki_No = text(rs, "Yetki_No");
        r.Yetki_Tarihi = date(rs, "Yetki_Tarihi");
        r.icmal_Tur = int(rs.integer(QStringLiteral("icmal_Tur")));
        for (int i = 0; i < rs.fieldCount(); ++i)
            if (db::isNull(rs[i])) r.nulls.insert(rs.fieldName(i));
    });
    return out;
}

QString workingYear(db::Connection& c)
{
    db::Recordset rs(c, QStringLiteral("SELECT DONEM FROM SIRKET ORDER BY rowid LIMIT 1"));
    return rs.required(QStringLiteral("DONEM")).toString();
}

void requireCompanyIdentity(db::Connection& c, const core::Basis& shown)
{
    db::Transaction t(c);
    requireIdentity(c, shown);
    t.commit();
}

void saveCompanyIdentity(db::Connection& c, const Company& r, const core::Basis* shown, const Company* loaded)
{
    db::Transaction t(c);
    if (shown) requireIdentity(c, *shown);
    const core::RecordKind& kind = companyIdentityKind();
    const QVariant key = oneRowKey(c, QStringLiteral("SIRKET"));
    const bool stored = !db::isEmpty(key) && !db::isNull(key);
    core::Values now = identityValues(r);
    if (loaded) {
        // A company shown from its record: only what the clerk changed.
        if (!stored) throw noCompanyRecord();
        core::updateRecord(c, kind, key, identityValues(*loaded), now);
    } else {
        now.insert(QStringLiteral("SIRKETCODE"), r.SIRKETCODE);
        now.insert(QStringLiteral("AKTIVE"), 1);
        now.insert(QStringLiteral("LOGO"), QString());
        if (stored)
            core::updateRecord(c, kind, key, {}, now);
        else
            core::insertRecord(c, kind, db::Null(), now);
    }
    t.commit();
}

void storeOwnCode(db::Connection& c, const QString& code) { keepCompanyColumn(c, QStringLiteral("SIRKETCODE"), code); }

void keepCompanyColumn(db::Connection& c, const QString& column, const QVariant& value)
{
    const core::Column* kept = keptColumnsKind().column(column);
    if (!kept) throw std::logic_error("no column the company record keeps: " + column.toStdString());
    db::Transaction t(c);
    const QVariant key = oneRowKey(c, QStringLiteral("SIRKET"));
    if (!db::isEmpty(key) && !db::isNull(key)) {
        const QVariant stored =
            c.scalar(QStringLiteral("SELECT \"%1\" FROM SIRKET WHERE rowid = ?").arg(kept->name), {key});
        core::updateRecord(c, keptColumnsKind(), key, {{kept->name, stored}}, {{kept->name, value}});
    }
    t.commit();
}

void saveDocumentData(db::Connection& c, const Company& r, const Company* loaded)
{
    db::Transaction t(c);
    const QVariant key = oneRowKey(c, QStringLiteral("SIRKET"));
    if (db::isEmpty(key) || db::isNull(key)) throw noCompanyRecord();
    const Company before = loaded ? *loaded : documentDataAsShown(c);
    core::updateRecord(c, documentDataKind(), key, documentValues(before), documentValues(r));
    t.commit();
}

namespace {
const core::RecordKind& currencyKind();
const core::RecordKind& vatRateKind();
}  // namespace

// ---- currency settings, VAT rates, units --------------------------------------------------------------

StatementColumns statementColumns(db::Connection& c)
{
    std::optional<StatementColumns> out;
    c.each(QStringLiteral("SELECT Shw_Dvz1, Shw_Dvz2 FROM PARATANIM ORDER BY rowid LIMIT 1"), {},
           [&](const db::Row& r) {
               const auto shown = [&](int i) { return !db::isNull(r[i]) && r[i].toString().trimmed() == u"1"; };
               out = StatementColumns{shown(0), shown(1)};
           });
    if (!out) throw AppError(err::NoCurrentRecord, QStringLiteral("PARATANIM tablosunda kayıt yok."));
    return *out;
}

void saveStatementColumn(db::Connection& c, const QString& column, bool shown)
{
    if (column != u"Shw_Dvz1" && column != u"Shw_Dvz2")
        throw AppError(err::ItemNotFound, QStringLiteral("PARATANIM alanı yok: %1").arg(column));
    db::Transaction t(c);
    const StatementColumns stored = statementColumns(c);   // 3021 when there is no row
    const bool was = column == u"Shw_Dvz1" ? stored.usd : stored.euro;
    // Written only when the switch changes: a stored form that shows as it is stays.
    core::updateRecord(c, currencyKind(), c.scalar(QStringLiteral("SELECT min(rowid) FROM PARATANIM")),
                       {{column, was ? 1 : 0}}, {{column, shown ? 1 : 0}});
    t.commit();
}

std::optional<CurrencySettings> readCurrencySettings(db::Connection& c)
{
    std::optional<CurrencySettings> out;
    c.each(QStringLiteral("SELECT * FROM PARATANIM"), {}, [&](const db::Row& rs) {
        if (!out)
            out = CurrencySettings{text(rs, "TUTARKURUS"),     text(rs, "FIYATKURUS"),     text(rs, "DVZ1TUTARKURUS"),
                                   text(rs, "DVZ1FIYATKURUS"), text(rs, "DVZ2TUTARKURUS"), text(rs, "DVZ2FIYATKURUS"),
                                   text(rs, "MIKTARKSR"),      text(rs, "PARABIRIM"),      text(rs, "DVZ1BIRIM"),
                                   text(rs, "DVZ2BIRIM")};
    });
    return out;
}

QList<double> vatRates(db::Connection& c)
{
    QList<double> rates;
    c.each(QStringLiteral("SELECT ORAN FROM KDVTANIM"), {}, [&](const db::Row& r) { rates << r.number(0); });
    return rates;
}

QStringList units(db::Connection& c)
{
    QStringList out;
    c.each(QStringLiteral("SELECT Birim FROM BRM"), {}, [&](const db::Row& r) { out << r.text(0); });
    return out;
}

// The company record by its code; the identity and contact columns are the
// company window's, the start numbers the numbering window's.
const core::RowGroup SettingsCompanyRow = [] {
    core::RowGroup g = cardbasis::emptyTextsAlike(
        {QStringLiteral("SIRKET"), QStringLiteral("SIRKETCODE"),
         {QStringLiteral("Adres"), QStringLiteral("il"), QStringLiteral("VD"), QStringLiteral("VN"),
          QStringLiteral("AKTIVE"), QStringLiteral("Tel1"), QStringLiteral("Fax"), QStringLiteral("Web"),
          QStringLiteral("email"), QStringLiteral("LOGO"), QStringLiteral("Ftr_Bas"), QStringLiteral("Fis_Bas")}},
        {QStringLiteral("U_Net"), QStringLiteral("icmal_Belge"), QStringLiteral("icmal_Belge_No"),
         QStringLiteral("Yetki_Belgesi"), QStringLiteral("Yetki_No"), QStringLiteral("Yetki_Tarihi")});
    for (const char* name : CompanyTextsReadTrimmed)
        g.digestAs.insert(QLatin1String(name), core::readExpression(core::trimmedColumn(QLatin1String(name), {}, {})));
    g.digestAs.insert(QStringLiteral("icmal_Tur"), QStringLiteral("COALESCE(icmal_Tur, 0)"));
    return g;
}();
// The currency row by its local currency (the table holds one row); the
// statement's column switches are the statement's. An empty digit box is
// saved as 0.
const core::RowGroup SettingsCurrencyRow = [] {
    core::RowGroup g = cardbasis::emptyTextsAlike(
        {QStringLiteral("PARATANIM"), QStringLiteral("PARABIRIM"), {QStringLiteral("Shw_Dvz1"), QStringLiteral("Shw_Dvz2")}},
        {QStringLiteral("DVZ1BIRIM"), QStringLiteral("DVZ2BIRIM")});
    for (const char* digits : {"TUTARKURUS", "FIYATKURUS", "DVZ1TUTARKURUS", "DVZ1FIYATKURUS", "DVZ2TUTARKURUS",
                               "DVZ2FIYATKURUS", "MIKTARKSR"})
        g.digestAs.insert(QLatin1String(digits), QStringLiteral("COALESCE(%1, 0)").arg(QLatin1String(digits)));
    return g;
}();
const core::RowGroup SettingsRateRow{QStringLiteral("KDVTANIM"), QStringLiteral("ORAN")};
const core::RowGroup SettingsUnitRow{QStringLiteral("BRM"), QStringLiteral("Birim"),
                                     {QStringLiteral("ID"), QStringLiteral("CARPAN")}};

namespace {
// The keys of the record and of the currency row as they stand.
struct SettingsKeys {
    QVariantList company, currency;
};
SettingsKeys settingsKeys(db::Connection& c)
{
    SettingsKeys k;
    c.each(QStringLiteral("SELECT SIRKETCODE FROM SIRKET"), {}, [&](const db::Row& r) { k.company << r[0]; });
    c.each(QStringLiteral("SELECT PARABIRIM FROM PARATANIM"), {}, [&](const db::Row& r) { k.currency << r[0]; });
    return k;
}
}  // namespace

void noteSettings(db::Connection& c, core::Basis& basis, const QList<double>& rates, const QStringList& units)
{
    db::ReadTransaction snapshot(c);
    const SettingsKeys keys = settingsKeys(c);
    basis.noteRows(c, SettingsCompanyRow, keys.company);
    basis.noteRows(c, SettingsCurrencyRow, keys.currency);
    QVariantList rateKeys, unitKeys;
    for (double r : rates) rateKeys << r;
    for (const QString& u : units) unitKeys << u;
    basis.noteRows(c, SettingsRateRow, rateKeys);
    basis.noteRows(c, SettingsUnitRow, unitKeys);
}

void requireSettings(db::Connection& c, const core::Basis& basis, const QList<double>& rates, const QStringList& units)
{
    // The record and the currency row read now must be the ones the window
    // loaded (a renamed company or another currency is a change too): one
    // under another key names its key's box.
    const SettingsKeys keys = settingsKeys(c);
    const QString rateList = QStringLiteral("Kullanılacak Kdv Oranları"), unitList = QStringLiteral("Kullanılacak Birimler");
    QList<core::RecordPart> parts;
    core::Found moved;
    for (const QVariant& k : keys.company) {
        if (basis.holdsRows(SettingsCompanyRow, k))
            parts << core::RecordPart{SettingsCompanyRow, k, {}, &documentDataKind()};
        else if (moved.label.isEmpty())
            moved = {core::RecordStanding::Changed, {}, QStringLiteral("Şirket Kodu"), QStringLiteral("CODETEXT")};
    }
    for (const QVariant& k : keys.currency) {
        if (basis.holdsRows(SettingsCurrencyRow, k))
            parts << core::RecordPart{SettingsCurrencyRow, k, {}, &currencyKind()};
        else if (moved.label.isEmpty())
            moved = {core::RecordStanding::Changed, {}, QStringLiteral("Varsayılan Para Birimi"), QStringLiteral("PARACOMBO")};
    }
    // The listed rates and units the window loaded (one it added is no part yet).
    for (double r : rates)
        if (basis.holdsRows(SettingsRateRow, r)) parts << core::RecordPart{SettingsRateRow, r, rateList};
    for (const QString& u : units)
        if (basis.holdsRows(SettingsUnitRow, u)) parts << core::RecordPart{SettingsUnitRow, u, unitList};
    core::Found found =
        core::findRecord(c, basis, parts, [&] { return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM SIRKET"))); });
    if (found.standing == core::RecordStanding::Unchanged) return;
    if (found.standing == core::RecordStanding::Changed && found.what.isEmpty() && found.label.isEmpty()) {
        found.label = moved.label;
        found.box = moved.box;
    }
    if (found.what == rateList) found.box = QStringLiteral("KDVLER");
    if (found.what == unitList) found.box = QStringLiteral("BRMLER");
    static const core::RecordKind settingsRecord{};
    throw core::PostingRefused(core::Refusal{core::refusalText(settingsRecord, found, core::Undone::Save), found.box});
}

SettingsShown readSettings(db::Connection& c)
{
    SettingsShown out;
    db::ReadTransaction snapshot(c);
    out.company = readCompany(c);
    out.currency = readCurrencySettings(c);
    out.vatRates = vatRates(c);
    out.units = units(c);
    noteSettings(c, out.basis, out.vatRates, out.units);
    return out;
}

namespace {

// The currency row as the settings window shows and writes it: the seven
// decimal counts, the three currencies, and the statement's column switches
// (the statement window's); the table holds one row, found by its rowid.
const core::RecordKind& currencyKind()
{
    static const core::RecordKind kind = [] {
        core::RecordKind k{QStringLiteral("PARATANIM"), QStringLiteral("rowid")};
        // Each with its box's caption, as the window shows it.
        const char* const digits[][3] = {{"TUTARKURUS", "TL. Tutar Kuruş Hanesi", "TUTARKRSTEXT"},
                                         {"FIYATKURUS", "TL. Fiyat Kuruş Hanesi", "FIYATKRSTEXT"},
                                         {"DVZ1TUTARKURUS", "Döviz 1 Tutar Kuruş Hanesi", "DVZ1TUTARTEXT"},
                                         {"DVZ1FIYATKURUS", "Döziv 1 Fiyat Kuruş Hanesi", "DVZ1FYTTEXT"},
                                         {"DVZ2TUTARKURUS", "Döviz 2 Tutar Kuruş Hanesi", "DVZ2TUTARTEXT"},
                                         {"DVZ2FIYATKURUS", "Döziv 2 Fiyat Kuruş Hanesi", "DVZ2FYTTEXT"},
                                         {"MIKTARKSR", "Miktarda Kusurat", "MKTRKSR"}};
        for (const auto& d : digits)
            k.columns.push_back(core::Column{QString::fromUtf8(d[0]), core::Reads::Number, QString::fromUtf8(d[1]),
                                             QString::fromUtf8(d[2])});
        const char* const currencies[][3] = {{"PARABIRIM", "Varsayılan Para Birimi", "PARACOMBO"},
                                             {"DVZ1BIRIM", "Kullanılacak 1.Döviz Birimi", "DVZ1COMBO"},
                                             {"DVZ2BIRIM", "Kullanılacak 2.Döviz Birimi", "DVZ2COMBO"}};
        for (const auto& cur : currencies)
            k.columns.push_back(core::textColumn(QString::fromUtf8(cur[0]), QString::fromUtf8(cur[1]), QString::fromUtf8(cur[2])));
        for (const char* shown : {"Shw_Dvz1", "Shw_Dvz2"})
            k.columns.push_back(core::Column{QLatin1String(shown), core::Reads::AsStored});
        k.part = QStringLiteral("Para Birimleri");
        return k;
    }();
    return kind;
}

// A VAT rate of the list: the table's one column is the rate itself.
const core::RecordKind& vatRateKind()
{
    static const core::RecordKind kind{QStringLiteral("KDVTANIM"), QStringLiteral("ORAN"),
                                       {core::Column{QStringLiteral("ORAN"), core::Reads::Number}}};
    return kind;
}

const QStringList DigitColumns = {QStringLiteral("TUTARKURUS"),     QStringLiteral("FIYATKURUS"),
                                  QStringLiteral("DVZ1TUTARKURUS"), QStringLiteral("DVZ1FIYATKURUS"),
                                  QStringLiteral("DVZ2TUTARKURUS"), QStringLiteral("DVZ2FIYATKURUS"),
                                  QStringLiteral("MIKTARKSR")};
const QStringList CurrencyColumns = {QStringLiteral("PARABIRIM"), QStringLiteral("DVZ1BIRIM"), QStringLiteral("DVZ2BIRIM")};

// What the settings save writes of the currency row.
core::Values currencyValues(const Settings& s)
{
    core::Values v;
    for (int i = 0; i < DigitColumns.size() && i < s.digits.size(); ++i) v.insert(DigitColumns[i], s.digits[i]);
    v.insert(CurrencyColumns[0], s.PARABIRIM);
    v.insert(CurrencyColumns[1], s.DVZ1BIRIM);
    v.insert(CurrencyColumns[2], s.DVZ2BIRIM);
    return v;
}

// The currency row of the key as stored, as the window fills its boxes and
// gathers them back: an empty count saved as 0, a whole count as its number;
// a count the window would not save as it stands (a fraction, no number) as
// stored, so whatever the clerk types over it is written. A currency as its
// text, Null as "".
core::Values currencyAsShown(db::Connection& c, const QVariant& key)
{
    core::Values v;
    c.each(QStringLiteral("SELECT * FROM PARATANIM WHERE rowid = ?"), {key}, [&](const db::Row& r) {
        for (const QString& name : DigitColumns) {
            const QString shown = r.text(name).trimmed();
            const auto n = shown.isEmpty() ? std::optional<double>(0) : text::parseNumber(shown);
            v.insert(name, n && *n >= 0 && *n == double(qint64(*n)) ? QVariant(qint64(*n)) : r[name]);
        }
        for (const QString& name : CurrencyColumns) v.insert(name, r.text(name));
    });
    return v;
}

// The unit list's row of a name as listed ("KG" and "kg" are two units).
bool unitListed(db::Connection& c, const QString& unit)
{
    return !db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM BRM WHERE Birim = ? COLLATE BINARY LIMIT 1"), {unit}));
}

// A new unit through its kind: the ID is the database's (given back by the
// connection's last rowid), the rest as the table's defaults make them.
qint64 insertUnit(db::Connection& c, const core::Values& values)
{
    core::insertRecord(c, unitKind(), db::Null(), values);
    return c.lastInsertRowid();
}

}  // namespace

void saveSettings(db::Connection& c, const Settings& s, core::Basis* after)
{
    db::Transaction t(c);
    requireSettings(c, s.basis, s.vatRates, s.units);
    // The lists only add what is missing: a rate or unit already there is left as stored.
    for (double rate : s.vatRates)
        if (db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM KDVTANIM WHERE ORAN = ? LIMIT 1"), {rate})))
            core::insertRecord(c, vatRateKind(), rate, {});
    for (const QString& unit : s.units)
        if (!unitListed(c, unit)) insertUnit(c, {{QStringLiteral("Birim"), unit}});

    // The currency row: only the boxes the clerk changed. The check above
    // held, so the row reads as the window loaded it, and what it shows of it
    // now is what the window gathered right after the load.
    const QVariant currencyKey = oneRowKey(c, QStringLiteral("PARATANIM"));
    if (db::isEmpty(currencyKey) || db::isNull(currencyKey))
        core::insertRecord(c, currencyKind(), db::Null(), currencyValues(s));
    else
        core::updateRecord(c, currencyKind(), currencyKey, currencyAsShown(c, currencyKey), currencyValues(s));
    saveDocumentData(c, s.documentData, s.documentDataLoaded ? &*s.documentDataLoaded : nullptr);
    if (s.invoiceTemplate)
        setLayoutTemplate(c, QStringLiteral("FATURA"), *s.invoiceTemplate);
    core::Basis saved;
    noteSettings(c, saved, s.vatRates, s.units);
    t.commit();
    if (after) *after = std::move(saved);
}

void deleteVatRate(db::Connection& c, double rate, core::Basis* basis)
{
    core::deleteRecord(c, vatRateKind(), rate);
    if (basis) basis->noteRows(c, SettingsRateRow, rate);
}

void deleteUnit(db::Connection& c, const QString& unit, core::Basis* basis)
{
    // The list tells "KG" from "kg"; so does the delete. Every row of the name goes, each by its key.
    db::Transaction t(c);
    QVariantList ids;
    c.each(QStringLiteral("SELECT ID FROM BRM WHERE Birim = ? COLLATE BINARY"), {unit},
           [&](const db::Row& r) { ids << r[0]; });
    for (const QVariant& id : ids) core::deleteRecord(c, unitKind(), id);
    t.commit();
    if (basis) basis->noteRows(c, SettingsUnitRow, unit);
}

// ---- print layouts ---------------------------------------------------------------------------------------------

QStringList layoutNames(db::Connection& c)
{
    QStringList names;
    c.each(QStringLiteral("SELECT DISTINCT Dzyn_Adi FROM Dzyn"), {}, [&](const db::Row& r) { names << r.text(0); });
    return names;
}

namespace {

// A print layout as its window lists it: every row of the layout's name, and
// its workbook template.
const core::RecordKind& layoutKind()
{
    static const core::RecordKind kind{QStringLiteral("Dzyn"),
                                       QStringLiteral("Dzyn_Adi"),
                                       {{QStringLiteral("ID")},
                                        {QStringLiteral("Alan_Adi"), core::Reads::Text, QStringLiteral("Alan Adı")},
                                        {QStringLiteral("Konum"), core::Reads::Text, QStringLiteral("Konum")},
                                        {QStringLiteral("Durum"), core::Reads::Number, QStringLiteral("Yazdır")}},
                                       {},
                                       QStringLiteral("Bu Dizayn"),
                                       QStringLiteral("Dizaynı")};
    return kind;
}
// One field of a layout by its ID, as the layout window gathers it back: the
// name and the cell as shown (the letter and the row each trimmed), printed
// unless stored as 0. Its rows are written through this kind's door, each
// only where the clerk changed it; the layout's name only where a row is added.
const core::RecordKind& layoutRowKind()
{
    static const core::RecordKind kind = [] {
        core::RecordKind k{QStringLiteral("Dzyn"), QStringLiteral("ID")};
        for (const core::Column& col : layoutKind().columns)
            if (col.name != QLatin1String("ID")) k.columns.push_back(col);
        addUnshownColumns(k, {"Dzyn_Adi"});
        k.part = layoutKind().part;
        k.reopenWhat = layoutKind().reopenWhat;
        return k;
    }();
    return kind;
}

core::Values layoutRowValues(const LayoutRow& r)
{
    return {{QStringLiteral("Alan_Adi"), r.Alan_Adi}, {QStringLiteral("Konum"), r.Konum}, {QStringLiteral("Durum"), r.Durum}};
}

// The row of the ID in the layout as its window would save it unchanged;
// nullopt when the layout has no such row.
std::optional<core::Values> layoutRowAsShown(db::Connection& c, const QString& layout, qint64 id)
{
    std::optional<core::Values> found;
    c.each(QStringLiteral("SELECT Alan_Adi, Konum, Durum FROM Dzyn WHERE ID = ? AND Dzyn_Adi = ?"), {id, layout},
           [&](const db::Row& r) {
               const QString konum = r.text(1);
               found = layoutRowValues({id, r.text(0).trimmed(), konum.mid(0, 1).trimmed() + konum.mid(1, 10).trimmed(),
                                        r.text(2) != QLatin1String("0") ? 1 : 0});
           });
    return found;
}

const core::RecordKind& layoutTemplateKind()
{
    static const core::RecordKind kind{QStringLiteral("Sablonlar"), QStringLiteral("Dzyn_Adi"),
                                       {{QStringLiteral("Sablon"), core::Reads::Text, QStringLiteral("Şablon")}}};
    return kind;
}

// Refuses (nothing written) unless the layout's rows and template read as listed.
void requireLayout(db::Connection& c, const QString& layout, const core::Basis& shown, core::Undone undone)
{
    const core::Found found =
        core::findRecord(c, shown,
                         {core::RecordPart{layoutKind().group(), layout, {}, &layoutKind()},
                          core::RecordPart{layoutTemplateKind().group(), layout, QStringLiteral("Şablon"), &layoutTemplateKind()}},
                         [] { return true; });   // a layout without rows is a layout too
    if (found.standing != core::RecordStanding::Unchanged)
        throw core::PostingRefused(core::Refusal{core::refusalText(layoutKind(), found, undone), QString()});
}

}  // namespace

QList<LayoutLine> layoutLines(db::Connection& c, const QString& layout, core::Basis* basis)
{
    std::optional<db::ReadTransaction> snapshot;
    if (basis) {
        snapshot.emplace(c);
        basis->clear();
        core::noteRecord(c, *basis, layoutKind(), layout);
        core::noteRecord(c, *basis, layoutTemplateKind(), layout);
    }
    const core::SqlFragments& f = core::sqlFragments();
    const QString open = f.SqlTrimOpen.isEmpty() ? QStringLiteral("TRIM(") : f.SqlTrimOpen;
    const QString close = f.SqlTrimClose.isEmpty() ? QStringLiteral(")") : f.SqlTrimClose;
    const QString mid = f.SqlMidFunction.isEmpty() ? QStringLiteral("MID") : f.SqlMidFunction;
    QList<LayoutLine> lines;
    c.each(QStringLiteral("SELECT ID,Alan_Adi,%1%2(Konum,1,1)%3,%1%2(Konum,2,10)%3,Durum FROM Dzyn "
                          "WHERE Dzyn_Adi=? ORDER BY Alan_Adi")
               .arg(open, mid, close),
           {layout}, [&](const db::Row& r) { lines.append({r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)}); });
    return lines;
}

QList<LayoutRow> layoutRowsById(db::Connection& c, const QString& layout)
{
    QList<LayoutRow> rows;
    c.each(QStringLiteral("SELECT ID, Alan_Adi, Konum, Durum FROM Dzyn WHERE Dzyn_Adi = ? ORDER BY ID"), {layout},
           [&](const db::Row& r) {
               rows.append({r.integer(0), r.text(1), r.text(2), db::isNull(r[3]) ? 0 : int(r.integer(3))});
           });
    return rows;
}

void saveLayout(db::Connection& c, const QString& layout, const QList<LayoutRow>& rows,
                const std::optional<QString>& templateName, const core::Basis* shown)
{
    db::Transaction t(c);
    if (shown) requireLayout(c, layout, *shown, core::Undone::Save);
    for (const LayoutRow& r : rows) {
        if (r.ID == 0) {
            core::Values added = layoutRowValues(r);
            added.insert(QStringLiteral("Dzyn_Adi"), layout);
            core::insertRecord(c, layoutRowKind(), db::Null(), added);
            continue;
        }
        const std::optional<core::Values> stored = layoutRowAsShown(c, layout, r.ID);
        // Gone, or a row of another layout: nothing of this save is kept.
        if (!stored)
            throw AppError(err::NoCurrentRecord,
                           QStringLiteral("Dizayn satırı bulunamadı (ID %1, %2).").arg(r.ID).arg(layout));
        // Only what the clerk changed: a stored form the grid shows alike stays.
        core::updateRecord(c, layoutRowKind(), r.ID, *stored, layoutRowValues(r));
    }
    if (templateName)
        setLayoutTemplate(c, layout, *templateName);
    t.commit();
}

void deleteLayoutRow(db::Connection& c, qint64 id) { core::deleteRecord(c, layoutRowKind(), id); }

void deleteLayoutRow(db::Connection& c, const QString& layout, qint64 id, const core::Basis& shown)
{
    db::Transaction t(c);
    requireLayout(c, layout, shown, core::Undone::Delete);
    // A row of another layout is not this layout's to delete.
    if (layoutRowAsShown(c, layout, id)) core::deleteRecord(c, layoutRowKind(), id);
    t.commit();
}

std::optional<QString> layoutTemplate(db::Connection& c, const QString& layout)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT Sablon FROM Sablonlar WHERE Dzyn_Adi=?"), {layout});
    return db::isEmpty(v) || db::isNull(v) ? std::nullopt : std::optional<QString>(v.toString());
}

void setLayoutTemplate(db::Connection& c, const QString& layout, const QString& templateName)
{
    db::Transaction t(c);
    // The layout's row as layoutTemplate() finds it: its name as stored, in
    // either letter case, and the template as stored.
    std::optional<core::Values> stored;
    QVariant storedLayout;
    c.each(QStringLiteral("SELECT Dzyn_Adi, Sablon FROM Sablonlar WHERE Dzyn_Adi = ? ORDER BY rowid LIMIT 1"), {layout},
           [&](const db::Row& r) {
               storedLayout = r[0];
               stored = core::Values{{QStringLiteral("Sablon"), r[1]}};
           });
    const core::Values now{{QStringLiteral("Sablon"), templateName}};
    if (stored)
        core::updateRecord(c, layoutTemplateKind(), storedLayout, *stored, now);
    else
        core::insertRecord(c, layoutTemplateKind(), layout, now);
    t.commit();
}

// ---- the firm's data -----------------------------------------------------------------------------------------------

namespace {

// The text columns of Firma_Bilgileri with their fields.
const std::pair<const char*, QString Firm::*> FirmColumns[] = {
    {"UNVAN", &Firm::UNVAN},
    {"TAMUNVAN", &Firm::TAMUNVAN},
    {"Vergi_No", &Firm::Vergi_No},
    {"Vergi_D", &Firm::Vergi_D},
    {"Adres", &Firm::Adres},
    {"U_Net", &Firm::U_Net},
    {"icmal_Belge_No", &Firm::icmal_Belge_No},
    {"Tel1", &Firm::Tel1},
    {"Tel2", &Firm::Tel2},
    {"Fax", &Firm::Fax},
    {"Yetki_Belgesi", &Firm::Yetki_Belgesi},
    {"Yetki_No", &Firm::Yetki_No},
    {"icmal_Belge", &Firm::icmal_Belge},
    {"Gen_Mud", &Firm::Gen_Mud},
    {"Sevkiyat_Sor", &Firm::Sevkiyat_Sor},
};

AppError noFirm() { return AppError(err::NoCurrentRecord, QStringLiteral("Firma bilgileri bulunamadı.")); }

}  // namespace

namespace {

// The firm's row as its window shows it: every box trimmed but the general
// manager's, and the authority's renewal date (none until the clerk sets one).
const core::RecordKind& firmKind()
{
    static const core::RecordKind kind = [] {
        core::RecordKind k{QStringLiteral("Firma_Bilgileri"), QStringLiteral("rowid")};
        const char* const boxes[][3] = {
            {"UNVAN", "Firma Ünvanı", "TxtUnv"},         {"TAMUNVAN", "Tam Ünvan", "TxtTamUnv"},
            {"Vergi_No", "Vergi No.", "TxtVn"},           {"Vergi_D", "Vergi Dairesi", "TxtVd"},
            {"Adres", "Adres", "TxtAdr"},                 {"U_Net", "U-Net Firma No.", "TxtUnet"},
            {"icmal_Belge_No", "İcmal Belge No.", "TxtİcmlNo"}, {"Tel1", "Tel 1", "TxtTel1"},
            {"Tel2", "Tel 2", "TxtTel2"},                 {"Fax", "Fax", "TxtFax"},
            {"Yetki_Belgesi", "Firma Yetki Belgesi", "TxtYetBel"}, {"Yetki_No", "Belge No.", "TxtYetBelNo"},
            {"icmal_Belge", "İcmal Belgesi Türü", "Txtİcml"},  {"Sevkiyat_Sor", "Sevkiyat Sorumlusu", "TxtSevkS"}};
        for (const auto& b : boxes)
            k.columns.push_back(core::trimmedColumn(QString::fromUtf8(b[0]), QString::fromUtf8(b[1]), QString::fromUtf8(b[2])));
        k.columns.push_back(core::textColumn(QStringLiteral("Gen_Mud"), QStringLiteral("Genel Müdür"), QStringLiteral("TxtGenMud")));
        k.columns.push_back(core::dayColumn(QStringLiteral("Yetki_Tarihi"), QStringLiteral("Yenileme Tarihi"), QStringLiteral("DtYet")));
        k.part = QStringLiteral("Firma Bilgileri");
        k.reopenWhat = QStringLiteral("Pencereyi");
        return k;
    }();
    return kind;
}

core::Values firmValues(const Firm& f)
{
    core::Values v;
    for (const auto& [column, field] : FirmColumns) v.insert(QLatin1String(column), f.*field);
    v.insert(QStringLiteral("Yetki_Tarihi"), dateValue(f.Yetki_Tarihi));
    return v;
}

void noteFirm(db::Connection& c, core::Basis& basis)
{
    basis.clear();
    const QVariant key = oneRowKey(c, QStringLiteral("Firma_Bilgileri"));
    if (!db::isEmpty(key) && !db::isNull(key)) core::noteRecord(c, basis, firmKind(), key);
}

}  // namespace

Firm readFirm(db::Connection& c, core::Basis* basis)
{
    std::optional<db::ReadTransaction> snapshot;
    if (basis) {
        snapshot.emplace(c);
        noteFirm(c, *basis);
    }
    std::optional<Firm> f;
    c.each(QStringLiteral("SELECT * FROM Firma_Bilgileri"), {}, [&](const db::Row& r) {
        if (f)
            return;
        f.emplace();
        for (const auto& [column, field] : FirmColumns)
            (*f).*field = text(r, column);
        f->Yetki_Tarihi = date(r, "Yetki_Tarihi");
    });
    if (!f)
        throw noFirm();
    return *f;
}

Firm firmAsShown(const Firm& stored)
{
    Firm f = stored;
    for (const auto& [column, field] : FirmColumns)
        if (field != &Firm::Gen_Mud) f.*field = (f.*field).trimmed();
    return f;
}

void saveFirm(db::Connection& c, const Firm& f, const core::Basis* shown, core::Basis* after, const Firm* loaded)
{
    db::Transaction t(c);
    const QVariant key = oneRowKey(c, QStringLiteral("Firma_Bilgileri"));
    const bool there = !db::isEmpty(key) && !db::isNull(key);
    if (shown) core::requireRecord(c, *shown, firmKind(), key, core::Undone::Save, [&] { return there; });
    if (!there) throw noFirm();
    const Firm before = loaded ? *loaded : firmAsShown(readFirm(c));
    core::updateRecord(c, firmKind(), key, firmValues(before), firmValues(f));
    core::Basis saved;
    noteFirm(c, saved);
    t.commit();
    if (after) *after = std::move(saved);
}

// ---- configuration lists ---------------------------------------------------------------------------------------------

void addForm(db::Connection& config, const QString& name)
{
    db::upsert(config, QStringLiteral("FORMLAR"), {QStringLiteral("FORMADI")}, {{QStringLiteral("FORMADI"), name}});
}

QStringList cities(db::Connection& config)
{
    QStringList out;
    config.each(QStringLiteral("SELECT il FROM ILKOD"), {}, [&](const db::Row& r) { out << r.text(0); });
    return out;
}

// ---- units one by one ---------------------------------------------------------------------------------------------

std::optional<double> unitFactor(db::Connection& c, const QString& unit)
{
    std::optional<double> factor;
    c.each(QStringLiteral("SELECT CARPAN FROM BRM WHERE Birim = ? ORDER BY rowid LIMIT 1"), {unit},
           [&](const db::Row& r) {
               if (!db::isNull(r[0])) factor = r.number(0);
           });
    return factor;
}

void eachUnitRow(db::Connection& c, const std::function<void(const UnitRow&)>& onUnit)
{
    c.each(QStringLiteral("SELECT ID, Birim, CARPAN FROM BRM ORDER BY ID"), {}, [&](const db::Row& r) {
        const QVariant factor = r[2];
        onUnit({r.integer(0), r.text(1),
                db::isNull(factor) || db::isEmpty(factor) ? std::nullopt : std::optional<double>(r.number(2))});
    });
}

// The unit as its window shows and writes it: the name, and the kilograms of
// one unit (a factor not stored shows an empty box, apart from 0; 2 and 2.0 alike).
const core::RecordKind& unitKind()
{
    static const core::RecordKind kind{
        QStringLiteral("BRM"),
        QStringLiteral("ID"),
        {core::textColumn(QStringLiteral("Birim"), QStringLiteral("Birim"), QStringLiteral("TxtBrm")),
         core::Column{QStringLiteral("CARPAN"), core::Reads::AsStored, QStringLiteral("Kg Karşılığı"),
                      QStringLiteral("TxtKg"),
                      QStringLiteral("CASE WHEN \"CARPAN\" IS NULL OR \"CARPAN\" = '' THEN NULL "
                                     "ELSE \"CARPAN\" + 0.0 END")}}};
    return kind;
}

const core::RowGroup UnitRowGroup = unitKind().group();

void noteUnit(db::Connection& c, core::Basis& basis, qint64 id) { core::noteRecord(c, basis, unitKind(), id); }

void requireUnit(db::Connection& c, const core::Basis& basis, qint64 id, core::Undone undone)
{
    core::requireRecord(c, basis, unitKind(), id, undone);
}

std::optional<UnitRow> unitRow(db::Connection& c, qint64 id, core::Basis& basis)
{
    std::optional<UnitRow> found;
    db::ReadTransaction snapshot(c);
    c.each(QStringLiteral("SELECT ID, Birim, CARPAN FROM BRM WHERE ID = ?"), {id}, [&](const db::Row& r) {
        const QVariant factor = r[2];
        found = UnitRow{r.integer(0), r.text(1),
                        db::isNull(factor) || db::isEmpty(factor) ? std::nullopt : std::optional<double>(r.number(2))};
    });
    if (found) noteUnit(c, basis, id);
    return found;
}

namespace {
// The unit row of an ID as the unit window fills its boxes and gathers them
// back: the name as stored (Null as ""), a factor not stored (Null or '') as
// none, any other as its number.
core::Values unitAsShown(db::Connection& c, qint64 id)
{
    core::Values v;
    c.each(QStringLiteral("SELECT Birim, CARPAN FROM BRM WHERE ID = ?"), {id}, [&](const db::Row& r) {
        const QVariant factor = r[1];
        v.insert(QStringLiteral("Birim"), r.text(0));
        v.insert(QStringLiteral("CARPAN"), db::isNull(factor) || db::isEmpty(factor) ? QVariant(db::Null()) : QVariant(r.number(1)));
    });
    return v;
}
}  // namespace

qint64 saveUnitRow(db::Connection& c, const UnitRow& typed, const core::Basis& basis, core::Basis* after)
{
    // No control characters, and within the column (255: the schema declares no size).
    UnitRow u = typed;
    const auto unit = text::forColumn(typed.Birim, text::UndeclaredColumnSize);
    if (!unit) throw AppError(err::ValidationRule, QStringLiteral("Birim 255 karakterden uzun."));
    u.Birim = *unit;
    const QVariant factor = u.CARPAN ? QVariant(*u.CARPAN) : db::Null();
    const core::Values now{{QStringLiteral("Birim"), u.Birim}, {QStringLiteral("CARPAN"), factor}};
    db::Transaction t(c);
    qint64 id = u.ID;
    if (id == 0) {
        id = insertUnit(c, now);
    } else {
        requireUnit(c, basis, id);
        // Only what differs from the row as the window shows it (its check
        // held): a factor stored as '' or a Null name stays until typed over.
        core::updateRecord(c, unitKind(), id, unitAsShown(c, id), now);
    }
    core::Basis saved;
    noteUnit(c, saved, id);
    t.commit();
    if (after) *after = std::move(saved);
    return id;
}

bool deleteUnitRow(db::Connection& c, qint64 id, const core::Basis* shown)
{
    db::Transaction t(c);
    // Gone (deleted at another workstation) before changed: asked first.
    if (db::isEmpty(c.scalar(QStringLiteral("SELECT 1 FROM BRM WHERE ID = ?"), {id}))) return false;
    if (shown) requireUnit(c, *shown, id, core::Undone::Delete);
    const bool deleted = core::deleteRecord(c, unitKind(), id) > 0;
    t.commit();
    return deleted;
}

}  // namespace company::store
