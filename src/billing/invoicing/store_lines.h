#pragma once
// The shipment lines the invoicing window lists: the uninvoiced lines of one
// debtor in a date range, and the debtor of a listed line. Each line is handed
// on as the 18 texts of the window's grid, amounts already in the company's
// patterns (core::formats()).
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/basis.h"

namespace db { class Connection; }

namespace billing::invoicing::store {

// The grid's columns, in the order the reads hand them on.
namespace col {
enum : int {
    SeferNo = 0, Tarih, KarneNo, Plaka, Gonderen, Alici, YuklemeYeri, BosaltmaYeri, Mal, Miktar, Birim,
    Fiyat, TutarYtl, TutarUsd, TutarEuro, KayitNo, ParaBirimi, Mark,
    Count
};
}

// One debtor's account id (Ftr_MID1) and the range of line dates, both ends included.
struct LineFilter {
    QString Ftr_MID1;
    QDate from, to;
};

// The lines of the debtor in the range that are not invoiced (Ftr 0), whose
// revenue posting is live and whose vehicle and goods code exist, ordered by
// goods code and loading place. Streams; the cells may be moved out.
void eachUninvoicedLine(db::Connection& c, const LineFilter& f, const std::function<void(QStringList& cells)>& onLine);

// The statement of eachUninvoicedLine: the four number patterns (price, YTL,
// USD, EURO), then the debtor and the two ISO dates.
extern const char* const UninvoicedLinesSql;

// The lines an invoice number holds (Ftr 1 with that number), whoever their
// parties are, in the list's order and cells.
void eachInvoiceLine(db::Connection& c, const QString& number, const std::function<void(QStringList& cells)>& onLine);

// The listed load lines an invoice stands on: each line by its number (its
// revenue header's Kayit_No, one row). A line re-priced, re-billed or
// invoiced by another desk since it was listed changes its group's stamp.
inline const core::RowGroup ListedLoadLines{QStringLiteral("Sefer_H_Yd"), QStringLiteral("Kayit_No")};

// A list as a window shows it: the rows' cells and the basis of the lines,
// read in one snapshot.
struct ListedLines {
    QList<QStringList> rows;
    core::Basis basis;
};

// eachUninvoicedLine read whole with the lines' basis, in one snapshot.
ListedLines uninvoicedLines(db::Connection& c, const LineFilter& f);

// The short title of the live card that a line (by its Kayit_No) is billed to;
// nullopt when the line or such a card is missing.
std::optional<QString> debtorTitleOfLine(db::Connection& c, qint64 kayitNo);

}  // namespace billing::invoicing::store
