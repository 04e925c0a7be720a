// The invoice list's print panel: "Gönder" writes the rows the list shows into
// "FtrListYD.xls" (the range in B3 and B4, one row per invoice from row 7) and
// prints or shows it; "Yzc.Kaydet" remembers the printer for the user. The
// book is read from the window first and saved only when whole: a cell that
// does not read as its kind stops the export and leaves no file. No
// transaction is open while the template is fetched, filled or printed.
#include "billing/invoicing/FATURALIST.h"

#include "billing/invoicing/store_list.h"
#include "company/templates.h"
#include "core/money.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/text/format.h"
#include "statements/store.h"

namespace {

namespace listcol = billing::invoicing::store::listcol;
constexpr int kFirstListRow = 7;

QDate listDate(const QString& shown) {
    if (const auto d = text::parseDate(shown.trimmed())) return *d;
    throw AppError(err::TypeMismatch, QStringLiteral("Tür uyuşmazlığı: \"%1\"").arg(shown));
}

}  // namespace

void FATURALIST::exportList() {
    // Everything the book needs, read from the window before anything else.
    const QDate from = DtBas->value(), to = DtBit->value();
    const bool toPrinter = OpYzdr->value();
    const QString printer = CmbYzc->text().trimmed();
    QList<QStringList> rows;
    for (int r = 1; r < GRID1->Rows(); ++r) {
        QStringList cells;
        bool blank = true;
        for (int c = 0; c < listcol::Count; ++c) {
            cells << GRID1->TextMatrix(r, c);
            if (!cells.last().trimmed().isEmpty()) blank = false;
        }
        // The one empty row of an empty list is no invoice.
        if (!blank) rows << cells;
    }

    const QString name = QStringLiteral("FtrListYD.xls");
    EnsureTemplate(name);
    excel::Workbook book = excel::Workbook::open(templatePath(name));
    excel::Sheet sheet = book.sheet(1);
    sheet.setDate("B3", from);
    sheet.setDate("B4", to);
    enum class Kind { Text, Number, Date };
    const struct {
        int column;
        Kind kind;
    } map[] = {{listcol::Tarih, Kind::Date},       {listcol::EvrakNo, Kind::Text},   {listcol::EvrakTuru, Kind::Text},
               {listcol::HesapAdi, Kind::Text},    {listcol::Aciklama, Kind::Text},  {listcol::BA, Kind::Text},
               {listcol::TutarYtl, Kind::Number},  {listcol::TutarUsd, Kind::Number},
               {listcol::TutarEuro, Kind::Number}, {listcol::DovizKuru, Kind::Number},
               {listcol::ParaBirimi, Kind::Text},  {listcol::Vade, Kind::Date}};
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList& cells = rows[i];
        for (int m = 0; m < int(std::size(map)); ++m) {
            const excel::CellAddress at(kFirstListRow + i, m + 1);
            const QString& shown = cells[map[m].column];
            switch (map[m].kind) {
            case Kind::Text: sheet.setText(at, shown); break;
            case Kind::Number: sheet.setNumber(at, core::shownNumber(shown)); break;
            case Kind::Date:
                // An invoice without a due date leaves its cell empty.
                if (!shown.trimmed().isEmpty()) sheet.setDate(at, listDate(shown));
                break;
            }
        }
    }
    if (toPrinter)
        excel::printToPrinter(book, printer, QStringLiteral("Fatura Listesi"));
    else
        excel::showToUser(book, QStringLiteral("Fatura Listesi"));
}

void FATURALIST::savePrinter() {
    // Allowed under read-only rights too: it is the user's own choice, not company data.
    statements::store::saveRememberedPrinter(PrinterKey, CmbYzc->text().trimmed());
}
