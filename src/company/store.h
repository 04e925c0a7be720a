#pragma once
#include "core/basis.h"
#include "core/elsewhere.h"
#include "core/recordkind.h"
// The company tables: the company record (SIRKET), its settings (PARATANIM,
// KDVTANIM, BRM), the print layouts (Dzyn, Sablonlar), the firm's data
// (Firma_Bilgileri) and, in the configuration, the list of forms (FORMLAR) and
// of cities (ILKOD). Every statement on them stands here (the decimal counts of
// PARATANIM are read by core, which the formats need); windows gather a
// record, call, and show. A save runs in one transaction (joining the
// caller's) and throws AppError.
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db { class Connection; }

namespace company::store {

// ---- the company record (SIRKET) ------------------------------------------------------
struct Company {
    QString SIRKETCODE, SIRKETAD, Adres, il, VD, VN, DONEM, Tel1, Fax, Web, email, LOGO;
    // The document data of the settings window.
    QString U_Net, icmal_Belge, icmal_Belge_No, Yetki_Belgesi, Yetki_No;
    std::optional<QDate> Yetki_Tarihi;   // nullopt: not set (Null)
    int icmal_Tur = 0;
    // The columns stored Null, which the texts above read as "": a print that
    // empties a line holding a Null (the cash receipt's company block) tells
    // the two apart by it, in the same read.
    QSet<QString> nulls;
};
// The record of a company database (its first row, the one every window
// and print of the company reads); nullopt when it has none. With
// `identityRequired`, a Null code, name, tax office, tax number, period or city
// is AppError 94 naming the column (the company window cannot show such a record).
// With `basis`, the record's identity boxes as the company window shows them
// are noted there, in the same read snapshot.
std::optional<Company> readCompany(db::Connection& c, bool identityRequired = false, core::Basis* basis = nullptr);
// The working year (DONEM) of the open company's record; AppError 94 when Null.
QString workingYear(db::Connection& c);
// The identity and contact columns of the record. A company shown from its
// record (`loaded`: the boxes as the window gathered them right after the
// load) writes only the columns whose value differs from it, so what the
// clerk did not change (a stored form the boxes trim or cut, AKTIVE, LOGO)
// stays as stored and an unchanged save writes nothing. Without it, a new
// company's record: every column written, the code too, AKTIVE = 1, LOGO
// emptied (the row added when the file has none).
// With the window's basis (`shown`) the write stands on it: a record another
// workstation changed or deleted since is refused (core::PostingRefused,
// nothing written). The company code is the file's name, kept by the rename,
// and is not part of it.
void saveCompanyIdentity(db::Connection& c, const Company& r, const core::Basis* shown = nullptr,
                         const Company* loaded = nullptr);
// The check saveCompanyIdentity makes, alone, in a transaction of its own: the
// company window asks it before a rename moves the file.
void requireCompanyIdentity(db::Connection& c, const core::Basis& shown);
// The company's own code in its record (a rename writes it into the moved file).
void storeOwnCode(db::Connection& c, const QString& code);
// A column the program keeps in the company record beside its windows (the
// own code, "SIRKETCODE"; the invoice counter, "Ftr_Bas"), written in the
// record's row only when its stored value differs: a write that changes
// nothing writes nothing, and the record's other columns stay as stored.
// Nothing is written when the database has no record. Joins the caller's
// transaction, so a value read and moved on there is the one written.
void keepCompanyColumn(db::Connection& c, const QString& column, const QVariant& value);
// The document data of the record; AppError 3021 when the database has no record.
// Only the columns whose value differs from `loaded` (as the settings window
// gathered them right after the load; without it, as stored now, read as the
// window shows them) are written: a date the window cannot read is kept.
void saveDocumentData(db::Connection& c, const Company& r, const Company* loaded = nullptr);

// ---- currency settings, VAT rates, units ---------------------------------------------------
// The decimal counts as stored (text) and the three currency codes.
struct CurrencySettings {
    QString TUTARKURUS, FIYATKURUS, DVZ1TUTARKURUS, DVZ1FIYATKURUS, DVZ2TUTARKURUS, DVZ2FIYATKURUS, MIKTARKSR;
    QString PARABIRIM, DVZ1BIRIM, DVZ2BIRIM;
};
std::optional<CurrencySettings> readCurrencySettings(db::Connection& c);
QList<double> vatRates(db::Connection& c);
QStringList units(db::Connection& c);
// The account statement's currency-column switches (Shw_Dvz1 USD, Shw_Dvz2
// EURO) of the first PARATANIM row: shown only for a stored 1 (Null, 0 and
// anything else hide). AppError 3021 when PARATANIM has no row.
struct StatementColumns {
    bool usd = false, euro = false;
};
StatementColumns statementColumns(db::Connection& c);
// Stores one switch (column "Shw_Dvz1" or "Shw_Dvz2") as 1 or 0 in the first
// row; AppError 3021 (nothing stored) when PARATANIM has no row.
void saveStatementColumn(db::Connection& c, const QString& column, bool shown);

// What the settings window saves: the settings row, the document data and the
// invoice template, and the VAT rates and units the lists hold (added when
// missing; units compared exactly, "KG" and "kg" being two).
struct Settings {
    core::Basis basis;            // what the window loaded (readSettings); the save stands on it
    QList<int> digits;            // TUTARKURUS .. MIKTARKSR, in the order of CurrencySettings
    QString PARABIRIM, DVZ1BIRIM, DVZ2BIRIM;
    Company documentData;
    // The document data as the window gathered it right after the load: only
    // what differs from it is written. Without it, what is stored now, read as
    // the window shows it.
    std::optional<Company> documentDataLoaded;
    QList<double> vatRates;
    QStringList units;
    std::optional<QString> invoiceTemplate;   // the FATURA layout's template, when one was chosen
};
// Refused, nothing written, when another workstation changed or deleted what
// the window loaded (core::PostingRefused, naming the part that changed);
// `after` receives what the window stands on after the save, once committed.
void saveSettings(db::Connection& c, const Settings& s, core::Basis* after = nullptr);

// What the settings window shows, read in one snapshot with what it stands on:
// the company record's columns it shows or writes (code, name, period, the
// document data; not the identity and contact columns the company window
// writes, nor the document start numbers), the currency row's digits and
// currencies (not the statement's column switches), and the listed VAT rates
// and units (their rows by rate and by name; a unit's factor is the unit
// window's). A rate or unit added elsewhere refuses nothing (the save only
// adds what is missing); one of the list deleted or changed elsewhere does.
struct SettingsShown {
    std::optional<Company> company;
    std::optional<CurrencySettings> currency;
    QList<double> vatRates;
    QStringList units;
    core::Basis basis;
};
SettingsShown readSettings(db::Connection& c);
extern const core::RowGroup SettingsCompanyRow, SettingsCurrencyRow, SettingsRateRow, SettingsUnitRow;
void noteSettings(db::Connection& c, core::Basis& basis, const QList<double>& rates, const QStringList& units);
// Refuses (core::PostingRefused) unless what the window loaded reads as
// noted, naming the first box that reads otherwise by its caption and
// focusing it; a listed rate or unit (of `rates`, `units`) changed or
// deleted names its list.
void requireSettings(db::Connection& c, const core::Basis& basis, const QList<double>& rates = {},
                     const QStringList& units = {});
// The window's own deletes: the basis, when given, notes the rate or unit
// anew (now gone), so the window's later save does not refuse its own delete.
void deleteVatRate(db::Connection& c, double rate, core::Basis* basis = nullptr);
void deleteUnit(db::Connection& c, const QString& unit, core::Basis* basis = nullptr);

// ---- print layouts (Dzyn, Sablonlar) ---------------------------------------------------------------
QStringList layoutNames(db::Connection& c);
// A field of a layout; ID 0 is a row not stored yet. Konum is the column letter and row number ("C9").
struct LayoutRow {
    qint64 ID = 0;
    QString Alan_Adi;
    QString Konum;
    int Durum = 0;
};
// The rows of a layout by field name, their position split as the grid shows it
// (letter, row) with the dialect's text functions.
struct LayoutLine {
    QString ID, Alan_Adi, letter, row, Durum;
};
// With `basis`, the layout's rows and its template are noted there in the
// same read snapshot: the save and the delete of the layout window stand on them.
QList<LayoutLine> layoutLines(db::Connection& c, const QString& layout, core::Basis* basis = nullptr);
// The rows of a layout as stored, in ID order (the order an output fills its
// cells in, so a later row naming the same cell wins). A Null Durum reads as 0.
QList<LayoutRow> layoutRowsById(db::Connection& c, const QString& layout);
// Writes the rows under the layout, and its template when given: new rows
// added, the others updated by ID within the layout; a row that is gone (or
// belongs to another layout) is AppError 3021 and nothing of the save is kept.
// With the window's basis (`shown`), a layout whose rows or template another
// workstation changed since they were listed is refused first
// (core::PostingRefused, nothing written).
void saveLayout(db::Connection& c, const QString& layout, const QList<LayoutRow>& rows,
                const std::optional<QString>& templateName = std::nullopt, const core::Basis* shown = nullptr);
void deleteLayoutRow(db::Connection& c, qint64 id);
// The delete of a row of the listed layout, standing on what was listed.
void deleteLayoutRow(db::Connection& c, const QString& layout, qint64 id, const core::Basis& shown);
// The workbook template of a layout (Sablonlar), without extension; nullopt when none.
std::optional<QString> layoutTemplate(db::Connection& c, const QString& layout);
// The layout's template row: added when the layout has none, else its
// template written only when it differs from the stored one.
void setLayoutTemplate(db::Connection& c, const QString& layout, const QString& templateName);

// ---- the firm's data (Firma_Bilgileri) -------------------------------------------------------------------
struct Firm {
    QString UNVAN, TAMUNVAN, Vergi_No, Vergi_D, Adres, U_Net, icmal_Belge_No, Tel1, Tel2, Fax, Yetki_Belgesi,
        Yetki_No, icmal_Belge, Gen_Mud, Sevkiyat_Sor;
    std::optional<QDate> Yetki_Tarihi;
};
// AppError 3021 when the table has no row.
// With `basis`, the row as the firm window shows it is noted there.
Firm readFirm(db::Connection& c, core::Basis* basis = nullptr);
// With the window's basis (`shown`) the write stands on it: data another
// workstation changed since is refused (core::PostingRefused, naming the box;
// nothing written).
// `after` receives the saved row's basis once committed.
// Only the columns whose value differs from `loaded` (the firm as the window
// gathered it right after the load; without it, the row as stored now, read
// as the window shows it: trimmed, a date it cannot read not set) are written,
// so a stored form the window cannot show is kept until the clerk types over
// it, and an unchanged save writes nothing.
void saveFirm(db::Connection& c, const Firm& f, const core::Basis* shown = nullptr, core::Basis* after = nullptr,
              const Firm* loaded = nullptr);
// The firm as stored, as its window gathers the boxes back: every text
// trimmed but the general manager's.
Firm firmAsShown(const Firm& stored);

// ---- configuration lists ------------------------------------------------------------------------------
// A form name of FORMLAR, added when missing.
void addForm(db::Connection& config, const QString& name);
QStringList cities(db::Connection& config);

// ---- units one by one (BRM), for the unit window ------------------------------------------------------------
// A unit row by its key: the name and kilograms per unit (nullopt: none, as the
// settings window adds its units). ID 0 is a unit not stored yet.
struct UnitRow {
    qint64 ID = 0;
    QString Birim;
    std::optional<double> CARPAN;
};
// Every unit in the table's order, streamed.
void eachUnitRow(db::Connection& c, const std::function<void(const UnitRow&)>& onUnit);
// CARPAN of the first unit of that name (the column's Turkish letter rules);
// nullopt when there is no such unit or its factor is empty.
std::optional<double> unitFactor(db::Connection& c, const QString& unit);
// The unit of an ID as the unit window shows it, and what the window stands on
// (its row: name and factor), read in one snapshot; nullopt when there is none.
std::optional<UnitRow> unitRow(db::Connection& c, qint64 id, core::Basis& basis);
// The unit as the window shows it (core::RecordKind): its note at load and the
// check first inside a save (or, `undone` Delete, a delete), refusing in
// core's wording naming the box that changed ("Birim", "Kg Karşılığı").
const core::RecordKind& unitKind();
extern const core::RowGroup UnitRowGroup;
void noteUnit(db::Connection& c, core::Basis& basis, qint64 id);
void requireUnit(db::Connection& c, const core::Basis& basis, qint64 id, core::Undone undone = core::Undone::Save);
// Stores the unit over the row of its ID, or adds it when ID is 0; returns its
// ID. A unit another workstation deleted or changed since unitRow() noted it in
// `basis` (or one the basis does not hold) is refused: core::PostingRefused,
// nothing written. `after` receives the saved row's basis once committed.
qint64 saveUnitRow(db::Connection& c, const UnitRow& u, const core::Basis& basis = {}, core::Basis* after = nullptr);
// Deletes the unit of an ID; false when there was none.
// With the window's basis (`shown`) the delete stands on it: one another
// workstation deleted meanwhile is false as above; one it changed since the
// load is refused (core::PostingRefused, "Değiştirilmiş (<box>). Silme İşlemi
// Yapılmadı."), nothing deleted; one saved unchanged there is deleted.
bool deleteUnitRow(db::Connection& c, qint64 id, const core::Basis* shown = nullptr);

}  // namespace company::store
