#pragma once
// The shipment's own rows: Sefer_H_Yd (one row per load line, the shipment
// being the rows of one Sefer_No) and Sefer_Kur (the rates a shipment was saved
// with), and what the entry window and the save ask of them. Writes run in one
// transaction, joining the caller's, and throw AppError.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <QSet>
#include <QStringList>

namespace core { class Basis; }
namespace db { class Connection; class Row; }

namespace shipment::store {

// ---- load lines (Sefer_H_Yd) ------------------------------------------------------------
// One load line with the header columns repeated on it. Dates that are not set
// (an empty delivery date, an unset customs date) are nullopt and stored as Null.
struct LoadLine {
    qint64 Kayit_No = 0;   // the line's revenue header
    int Grupaj = 0;
    std::optional<QDate> tarih;
    qint64 Sefer_No = 0;
    QString Mal_Kodu;
    double Miktar = 0;
    QString Brm;
    double MiktarKG = 0;
    double B_Fiyat = 0, Tutar_Ytl = 0, Tutar_Usd = 0, Tutar_Euro = 0;
    QString islem_Dvz;
    QString Ftr_MID1, Gond, Alici;
    QString Yuk_Yeri, Bos_Yeri;   // Plk_Kod codes
    qint64 Arac_No = 0, Arac_No2 = 0;
    QString Yuk_ilce, Bos_ilce;   // city names
    double MESAFE = 0;
    qint64 Sofor_Kod = 0;
    QString BORCLU;               // "G", "A" or "R"
    std::optional<QDate> irs_Tarih;
    QString irs_No;
    int Tasima_Tur = 0;
    std::optional<QDate> Bos_Tarihi;
    QString K_No, KS_No, K_Bilgisi, Poz_No;
    QString Gmrk1, Gmrk1Adr;
    std::optional<QDate> Gmrk1Trh;
    QString GMRK2, Gmrk2Adr;
    std::optional<QDate> Gmrk2Trh;
    qint64 Yuk_Adr = 0, Bos_Adr = 0;
    // Written by invoicing only; a save of the line never touches them.
    int Ftr = 0;
    QString Ftr_No;
    std::optional<QDate> Ftr_Tarih;
};

// The number a new shipment takes: the highest Sefer_No of the load lines,
// trip expenses, advances and rates plus 1, 1 for the first.
qint64 nextShipmentNumber(db::Connection& c);
// Writes the line under its Kayit_No: rewritten in place when the row exists
// (its invoice columns kept), added otherwise.
void saveLoadLine(db::Connection& c, const LoadLine& line);
// The lines of a shipment in the order they were entered (by Kayit_No).
void eachLoadLine(db::Connection& c, qint64 seferNo, const std::function<void(const LoadLine&)>& onLine);
std::optional<LoadLine> loadLine(db::Connection& c, qint64 kayitNo);

// ---- shipment rates (Sefer_Kur) ------------------------------------------------------------
struct Rates {
    qint64 Sefer_No = 0;
    double Usd_Kur = 0, Euro_Kur = 0;
};
// One row per shipment: added on the first save, overwritten by later ones.
void saveRates(db::Connection& c, const Rates& r);
std::optional<Rates> rates(db::Connection& c, qint64 seferNo);

// ---- removing a load line -----------------------------------------------------------------

// The invoice flag (Ftr) of a saved line as the table reads it: 1 for anything
// but 0 (another tool's -1 too), else 0; nullopt when no line has that number.
std::optional<int> invoiceFlag(db::Connection& c, qint64 kayitNo);

enum class LineRemoval { Removed, Invoiced };
// Takes a load line out of its shipment, in one transaction joining the
// caller's: a saved line (kayitNo set) loses its Sefer_H_Yd row and its revenue
// header (Kayit, deleted outright); when the lines that remain make no groupage
// and the shipment is saved (seferNo set), its rows get Grupaj 0. An invoiced
// line (Ftr 1) is refused with nothing written. With the window's basis
// (`shown`), the removal stands on it (core::BasisWrite, its own
// transaction, or joining the caller's): it requires it unchanged and holding
// the line (core::PostingChangedElsewhere otherwise, nothing written). What the
// shown basis becomes (the line forgotten, the shipment's lines noted again as
// written) goes to `after` once this transaction is committed: the caller
// takes it as its basis only when its own outermost commit has gone through,
// so a commit that fails leaves the window's basis as it was.
LineRemoval removeLoadLine(db::Connection& c, std::optional<qint64> kayitNo, std::optional<qint64> seferNo,
                           bool groupageRemains, const core::Basis* shown = nullptr, core::Basis* after = nullptr);

// Whether the goods texts of a shipment's lines, in grid order (an empty text
// ends them), make a groupage: a text beginning with "90", or one that is not
// empty and differs from the first. Texts are compared whole, untrimmed.
bool isGroupage(const QStringList& goodsTexts);

// ---- the save -----------------------------------------------------------------------------

// Whether any load line carries this shipment number.
bool shipmentExists(db::Connection& c, qint64 seferNo);

// The first line of a shipment whose goods code names goods, for the save's
// closing message; nullopt when none does.
struct GoodsLine {
    int Grupaj = 0;
    QString Mal_Kodu, Mal_Bilgisi;
};
std::optional<GoodsLine> firstLineWithGoods(db::Connection& c, qint64 seferNo);

// The Kayit_No of every load line of a shipment.
QSet<qint64> loadLineNumbers(db::Connection& c, qint64 seferNo);

// Moves a load line to another Kayit_No (its revenue header was stored anew).
void renumberLoadLine(db::Connection& c, qint64 from, qint64 to);

}  // namespace shipment::store
