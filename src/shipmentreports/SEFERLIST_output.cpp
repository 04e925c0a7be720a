// "Excel": the listed rows into the SefListYD workbook, one grid row a sheet
// row from row 4, columns A to S. The book is built in memory from the grid
// alone and saved and opened only once it is complete, so a failure leaves
// no file behind; nothing of the database is open meanwhile.
#include "shipmentreports/SEFERLIST.h"
#include "core/money.h"

#include "company/templates.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/text/format.h"

namespace {

enum class ShipmentListCell { Text, Number, Date };

// Sheet columns A to S are grid columns 0 to 18; the container type (19) stays out.
constexpr ShipmentListCell kShipmentListCells[] = {
    ShipmentListCell::Date,   ShipmentListCell::Text,   ShipmentListCell::Text,   ShipmentListCell::Text,
    ShipmentListCell::Text,   ShipmentListCell::Text,   ShipmentListCell::Text,   ShipmentListCell::Text,
    ShipmentListCell::Number, ShipmentListCell::Number, ShipmentListCell::Text,   ShipmentListCell::Number,
    ShipmentListCell::Number, ShipmentListCell::Number, ShipmentListCell::Text,   ShipmentListCell::Text,
    ShipmentListCell::Text,   ShipmentListCell::Text,   ShipmentListCell::Text,
};
constexpr int kShipmentListFirstSheetRow = 4;

// One grid cell into its sheet cell. An empty number or date cell stays empty
// (a zero price without decimals shows as nothing); a text that cannot be
// read as one stops the export.
void writeShipmentListCell(excel::Sheet& sheet, int row, int column, ShipmentListCell kind, const QString& s) {
    const excel::CellAddress cell(row, column + 1);
    if (kind == ShipmentListCell::Text) {
        sheet.setText(cell, s);
        return;
    }
    if (s.trimmed().isEmpty()) return;
    if (kind == ShipmentListCell::Number) {
        sheet.setNumber(cell, core::shownNumber(s));
    } else {
        const auto d = text::parseDate(s);
        if (!d) throw AppError(err::TypeMismatch, QStringLiteral("Tarih okunamadı: %1").arg(s));
        sheet.setDate(cell, *d);
    }
}

}  // namespace

void SEFERLIST::exportToExcel()
{
    ui::trap([&] {
        const QString name = QStringLiteral("SefListYD.xls");
        EnsureTemplate(name);
        if (GRID1->Rows() < 2 || GRID1->TextMatrix(1, 0).isEmpty()) {
            ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
            return;
        }
        excel::Workbook book = excel::Workbook::open(templatePath(name));
        excel::Sheet sheet = book.sheet(1);
        const int rows = GRID1->Rows();
        const int columns = std::min<int>(GRID1->Cols(), int(std::size(kShipmentListCells)));
        for (int i = 1; i < rows; ++i) {
            const int r = i + kShipmentListFirstSheetRow - 1;
            // The row below takes this row's look before this one is filled.
            if (i + 1 < rows && !GRID1->TextMatrix(i + 1, 1).isEmpty()) sheet.copyRows(r, r, r + 1);
            for (int col = 0; col < columns; ++col)
                writeShipmentListCell(sheet, r, col, kShipmentListCells[col], GRID1->TextMatrix(i, col));
        }
        sheet.unmerge(excel::RangeAddress::rows(rows + kShipmentListFirstSheetRow - 1,
                                                rows + kShipmentListFirstSheetRow - 1));
        excel::showToUser(book, QStringLiteral("Sevkiyat Listesi"));
    });
}
