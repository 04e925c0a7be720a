// The list half of the voucher windows: FILTRELE (fill), DZN (layout and the
// fuel consumption), HESAPLA (totals per currency) and the workbook of "Excel".
// One implementation driven by each window's columns. The VAT is merged into
// the rows after DZN on purpose: the totals and the consumption count the
// amounts without VAT (deductible) while the rows show them with it.
#include <vector>

#include "company/templates.h"
#include "core/context.h"
#include "core/formats.h"
#include "core/money.h"
#include "expenses/lists/store.h"
#include "expenses/vouchers/voucherform.h"
#include "masterdata/fleet/store.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/text/format.h"

namespace expenses {

namespace voucherlist {

using Kind = store::VoucherKind;

// Rounds before formatting. The VAT merge and HESAPLA read cells back as numbers, so they add up
// the rounded values the clerk sees.
QString shownIn(double value, const QString& pattern) {
    return text::formatNumber(core::roundToPattern(value, pattern), pattern);
}

// The VAT of one listed voucher, held back while the grid fills and merged in after DZN. The row
// is the grid's own number, 1 being the first below the titles.
struct VatTexts {
    int row = 0;
    QString local, usd, euro;
};

}  // namespace voucherlist

namespace vl = voucherlist;

// Clears the grid, fills it, lets DZN lay it out and total it, then merges the VAT. With asked
// false a fuel list that has no vehicle stays silent, which is how refillList calls it.
void ExpenseVoucherForm::FILTRELE(bool asked) {
    GRID1->Clear();
    // Noted before the plate is looked up, so an unknown plate counts as listed too. The plate
    // box's LostFocus steps compare against it and do not query again for an unchanged text.
    if (CmbPlk) listedPlate_ = CmbPlk->text();
    db::Connection& c = core::companyDb();
    std::optional<qint64> vehicle;
    if (kind() == vl::Kind::Fuel) {
        // Without a vehicle the list is empty under its titles.
        if (CmbPlk->text().isEmpty()) {
            // Runs before the message, so the titles stand and the totals are worked out anew even
            // though no row was read.
            DZN();
            if (asked) ui::msgBox(QStringLiteral("Lütfen Araç Seçimi Yapınız."));
            return;
        }
        vehicle = fleet::store::liveVehicleIdByPlate(c, CmbPlk->text());
        if (!vehicle) {
            DZN();
            if (asked) throw AppError(err::NoCurrentRecord, QStringLiteral("Araç bulunamadı: %1").arg(CmbPlk->text()));
            return;
        }
    } else if (kind() == vl::Kind::Vehicle) {
        vehicle = fleet::store::liveVehicleIdByPlate(c, CmbPlk->text());
        // Leaves without DZN, so neither titles nor totals are written here; refillList runs DZN
        // itself when it finds the first title cell empty.
        if (!vehicle) return;
    }
    std::vector<vl::VatTexts> vats;
    const VoucherDescriptor& d = d_;
    GRID1->setCols(d.columns.size());
    GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
        int row = 0;
        QStringList cells;
        cells.reserve(d.columns.size());
        lists::store::eachListRow(c, kind(), vehicle, DtBas->value(), DtBit->value(), [&](const lists::store::ListRow& r) {
            // Counted up before use: row 0 holds the titles, so the first voucher is row 1, the
            // number its VAT is kept under.
            ++row;
            const QString key = QString::number(r.Kayit_No);
            switch (kind()) {
            case vl::Kind::Fuel:
                // The cell order is relied on by number elsewhere: DZN reads km, litres and the
                // local amount from columns 2, 3 and 4 and fills the last three, 12 to 14, left
                // empty here. Command5Click also picks its columns by number.
                add(r.Evrak_No, r.tarih, r.Km, r.Miktar, r.local, r.usd, r.euro, key, r.currency, r.supplier, r.type,
                    r.description, QString(), QString(), QString());
                break;
            case vl::Kind::Vehicle:
                add(r.tarih, r.type, r.supplier, r.Km, r.local, r.usd, key, r.euro, r.currency, r.description, r.Evrak_No);
                break;
            case vl::Kind::Other:
                add(r.tarih, r.type, r.description, r.local, key, r.usd, r.euro, r.currency, r.Evrak_No);
                break;
            }
            if (r.hasVat) vats.push_back({row, r.vatLocal, r.vatUsd, r.vatEuro});
        });
    });
    // Keeps one blank row under the titles when nothing was found; Command5Click looks at row 1 to
    // tell an empty list.
    if (GRID1->Rows() < 2) GRID1->setRows(2);
    DZN();
    // The VAT merge, row by row after the layout and the totals.
    const core::NumberFormats& f = core::formats();
    for (const vl::VatTexts& v : vats) {
        if (GRID1->TextMatrix(v.row, d.documentColumn).isEmpty() || GRID1->TextMatrix(v.row, d.dateColumn).isEmpty())
            continue;
        // Adds the VAT to the amount already shown: a cell of 100,00 with a VAT of 18,00 becomes
        // 118,00, while the total worked out earlier still counts 100,00.
        const auto merge = [&](int col, const QString& vat, const QString& pattern) {
            const double sum = core::shownNumber(GRID1->TextMatrix(v.row, col)) + core::shownNumber(vat);
            GRID1->setTextMatrix(v.row, col, vl::shownIn(sum, pattern));
        };
        merge(d.localColumn, v.local, f.LocalAmountFormat);
        merge(d.usdColumn, v.usd, f.Currency1AmountFormat);
        merge(d.euroColumn, v.euro, f.Currency2AmountFormat);
    }
}

// Needs the rows in place and the VAT not yet merged, because both the cost per km and the totals
// of HESAPLA are taken from the cells as they stand.
void ExpenseVoucherForm::DZN() {
    const VoucherDescriptor& d = d_;
    QList<ui::GridColumn> columns;
    for (const ListColumn& col : d.columns) columns << ui::GridColumn{col.caption, col.width, col.cells};
    GRID1->setColumns(columns);
    for (int i = 0; i < d.columns.size(); ++i)
        if (d.columns[i].header) GRID1->setColAlignmentFixed(i, *d.columns[i].header);
    if (kind() == vl::Kind::Fuel) {
        // Consumption since the previous purchase (the row below): no sign
        // check; where the km driven is 0 or a cell is no number the three cells stay empty.
        const core::NumberFormats& f = core::formats();
        const QString perLitre = QStringLiteral("###,##0.00");
        // Stops one row short: the last row has no earlier purchase below it to measure from.
        for (int r = 1; r + 1 < GRID1->Rows(); ++r) {
            const auto km = text::parseNumber(GRID1->TextMatrix(r, 2).trimmed());
            const auto before = text::parseNumber(GRID1->TextMatrix(r + 1, 2).trimmed());
            const auto amount = text::parseNumber(GRID1->TextMatrix(r, 4).trimmed());
            const auto litres = text::parseNumber(GRID1->TextMatrix(r, 3).trimmed());
            if (!km || !before || !amount || !litres || *km - *before == 0) continue;
            // With 1250 km above 1000 km, 40 litres and an amount of 200, the distance is 250, the
            // cost 200 / 250 = 0.8 per km and the consumption 40 / 250 = 0.16 litres per km, not
            // per 100 km.
            const double driven = *km - *before;
            GRID1->setTextMatrix(r, 12, text::format(QVariant(driven), {}));
            GRID1->setTextMatrix(r, 13, vl::shownIn(*amount / driven, f.LocalAmountFormat) + QStringLiteral(" YTL"));
            GRID1->setTextMatrix(r, 14, vl::shownIn(*litres / driven, perLitre) + QStringLiteral(" Lt/Km"));
        }
    }
    HESAPLA();
}

// Each row counts in one total at most, chosen by its currency cell; its amounts in the other two
// currency columns are not added, and a row of an unrecognised currency counts nowhere.
void ExpenseVoucherForm::HESAPLA() {
    const VoucherDescriptor& d = d_;
    const core::NumberFormats& f = core::formats();
    // The lower bound of 0 keeps a negative count of decimals from reaching the sum.
    core::MoneySum local(std::max(0, core::decimalsOfPattern(f.LocalAmountFormat)));
    core::MoneySum usd(std::max(0, core::decimalsOfPattern(f.Currency1AmountFormat)));
    core::MoneySum euro(std::max(0, core::decimalsOfPattern(f.Currency2AmountFormat)));
    for (int r = 1; r < GRID1->Rows(); ++r) {
        const QString code = GRID1->TextMatrix(r, d.currencyColumn);
        const auto add = [&](core::MoneySum& sum, int col, const QString& pattern) {
            // Changes the grid as well as the sum: an empty amount in the row's own currency is
            // shown as zero from here on.
            if (GRID1->TextMatrix(r, col).isEmpty()) GRID1->setTextMatrix(r, col, vl::shownIn(0, pattern));
            sum.add(core::shownNumber(GRID1->TextMatrix(r, col)));
        };
        const auto currency = core::storedCurrency(code);
        if (currency == core::Currency::YTL) add(local, d.localColumn, f.LocalAmountFormat);
        else if (currency == core::Currency::USD) add(usd, d.usdColumn, f.Currency1AmountFormat);
        else if (currency == core::Currency::EURO) add(euro, d.euroColumn, f.Currency2AmountFormat);
    }
    TxtYtlDvr->setText(vl::shownIn(local.value(), f.LocalAmountFormat));
    TxtDvz1Dvr->setText(vl::shownIn(usd.value(), f.Currency1AmountFormat));
    TxtDvz2Dvr->setText(vl::shownIn(euro.value(), f.Currency2AmountFormat));
}

// Copies the cells as shown, so the amounts in the workbook include the VAT merged by FILTRELE.
// The sheet's layout is fixed per window by the row offsets and column numbers below.
void ExpenseVoucherForm::Command5Click() {
    // Reads the grid only: no statement or transaction is open meanwhile.
    const QString name = d_.workbook;
    EnsureTemplate(name);
    const bool fuel = kind() == vl::Kind::Fuel;
    // Column 0 is the date in these two windows. In the fuel list it is the document number, and
    // that window goes on without this check.
    if (!fuel && GRID1->TextMatrix(1, 0).isEmpty()) {
        ui::msgBox(QStringLiteral("Kayıt Bulunamadı."));
        return;
    }
    excel::Workbook book = excel::Workbook::open(templatePath(name));
    excel::Sheet sheet = book.sheet(1);
    const auto text = [&](int row, int col, int gridRow, int gridCol) {
        sheet.setText(excel::CellAddress(row, col), GRID1->TextMatrix(gridRow, gridCol));
    };
    const auto number = [&](int row, int col, int gridRow, int gridCol) {
        sheet.setNumber(excel::CellAddress(row, col), core::shownNumber(GRID1->TextMatrix(gridRow, gridCol)));
    };
    const auto date = [&](int row, int col, int gridRow, int gridCol) {
        const auto day = text::parseDate(GRID1->TextMatrix(gridRow, gridCol));
        // Thrown before the workbook is shown, so a bad date ends the export without presenting a
        // half-filled sheet.
        if (!day) throw AppError(err::TypeMismatch, QStringLiteral("Tarih değil: \"%1\"").arg(GRID1->TextMatrix(gridRow, gridCol)));
        sheet.setDate(excel::CellAddress(row, col), *day);
    };
    if (kind() == vl::Kind::Vehicle) {
        sheet.setText("C2", CmbPlk->text());
        sheet.setText("E2", TxtMrk->text());
        sheet.setText("G2", TxtMdl->text());
    }
    for (int i = 1; i < GRID1->Rows(); ++i) {
        switch (kind()) {
        case vl::Kind::Fuel: {
            const int r = i + 2;
            // Leaves out the document number (0), the record key (7), the currency (8) and the
            // consumption cells (12 to 14). Grid column 9, the supplier, thus lands in sheet
            // column 7.
            const int cols[] = {1, 2, 3, 4, 5, 6, 9, 10, 11};
            for (int k = 0; k < 9; ++k) text(r, k + 1, i, cols[k]);
            break;
        }
        case vl::Kind::Vehicle: {
            // Grid row 1 goes to sheet row 5, against row 3 in the fuel workbook.
            const int r = i + 4;
            sheet.setNumber(excel::CellAddress(r, 1), i);
            date(r, 2, i, 0);
            text(r, 3, i, 1);
            text(r, 4, i, 2);
            number(r, 5, i, 3);
            number(r, 6, i, 4);
            number(r, 7, i, 5);
            // Grid column 6 holds the record key, so the euro amount comes from column 7.
            number(r, 8, i, 7);
            text(r, 9, i, 9);
            break;
        }
        case vl::Kind::Other: {
            const int r = i + 4;
            sheet.setNumber(excel::CellAddress(r, 1), i);
            date(r, 2, i, 0);
            text(r, 3, i, 1);
            text(r, 4, i, 2);
            number(r, 5, i, 3);
            // Column 4 is the record key here and is skipped.
            number(r, 6, i, 5);
            number(r, 7, i, 6);
            break;
        }
        }
    }
    excel::showToUser(book, caption());
}

void ExpenseVoucherForm::Command4Click() {
    // The office-suite export needs an automation bridge and templates this
    // installation does not have; the other-expense window's button does nothing.
    if (kind() == vl::Kind::Other) return;
    throw AppError(err::ExternalProgramMissing, QStringLiteral("Open Office bulunamadı."));
}

}  // namespace expenses
