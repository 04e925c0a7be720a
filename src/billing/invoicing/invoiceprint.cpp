/*
 * Picks the template for a currency and fills a sheet from the layout rows. Header cells are
 * written while the rows are walked, but the invoice line is only collected, as a column letter
 * for each field and one row number, because those rows may come in any order. A throw part way
 * leaves the cells written so far in the sheet, so a caller shows the book only after a normal
 * return.
 */
#include "billing/invoicing/invoiceprint.h"

#include <QHash>

#include "core/money.h"
#include "core/words.h"
#include "platform/apperror.h"
#include "platform/excel/workbook.h"
#include "platform/text/format.h"

namespace billing::invoicing {

namespace {

bool isLineField(const QString& field) {
    return field == QLatin1String("Stok_Adi") || field == QLatin1String("Miktar") || field == QLatin1String("Birim") ||
           field == QLatin1String("Birim_Fiyat");
}

}  // namespace

QString invoiceTemplateOf(const QString& currency) {
    const auto cur = core::currencyOf(currency);
    // An unknown code leaves here, so it cannot fall through to the YTL template at the end.
    if (!cur) return {};
    switch (*cur) {
    case core::Currency::USD: return QStringLiteral("FtrYdUsd.xls");
    case core::Currency::EURO: return QStringLiteral("FtrYdEuro.xls");
    case core::Currency::YTL: break;
    }
    return QStringLiteral("FATURA.xls");
}

void writeInvoiceLayout(excel::Sheet& sheet, const QList<company::store::LayoutRow>& rows, const InvoicePrint& p) {
    // The card is checked only when a field asks for it, so a layout with no active card field
    // prints without one.
    const auto card = [&]() -> const accounts::store::InvoiceCard& {
        if (!p.card) throw AppError(err::NoCurrentRecord, QStringLiteral("Kayıt yok: \"%1\"").arg(p.account));
        return *p.card;
    };
    // Stays 0 when no Kalemler row comes; a line field in column B would then ask for the cell B0.
    int lineRow = 0;
    QHash<QString, QString> lineColumns;   // field -> column letter; a later row decides
    for (const company::store::LayoutRow& row : rows) {
        const QString& field = row.Alan_Adi;
        // Tested before Durum, so the row number counts even when this row is not active.
        if (field == QLatin1String("Kalemler")) {
            bool ok = false;
            // A short holds at most 32767, so a larger number fails the same way as text does.
            const short n = row.Konum.trimmed().toShort(&ok);
            if (!ok)
                throw AppError(err::TypeMismatch, QStringLiteral("Kalemler satırı okunamadı: \"%1\"").arg(row.Konum));
            lineRow = n;
            continue;
        }
        if (row.Durum != 1) continue;
        if (isLineField(field)) {
            // Only the column letter counts; a position starting with a blank names none.
            lineColumns[field] = row.Konum.left(1).trimmed();
            continue;
        }
        // The address is built only in the branch that uses it, so the position of a field no
        // branch takes is not parsed.
        const auto cell = [&] { return excel::CellAddress(row.Konum); };
        if (field == QLatin1String("TAMUNVAN")) sheet.setText(cell(), card().TAMUNVAN);
        else if (field == QLatin1String("Ftr_Tarihi")) sheet.setDate(cell(), p.date);
        else if (field == QLatin1String("Toplam")) sheet.setNumber(cell(), core::shownNumber(p.net));
        else if (field == QLatin1String("Kdv_Toplam")) sheet.setNumber(cell(), core::shownNumber(p.vat));
        else if (field == QLatin1String("Genel_Toplam")) sheet.setNumber(cell(), core::shownNumber(p.gross));
        else if (field == QLatin1String("Adres")) sheet.setText(cell(), card().Adres);
        else if (field == QLatin1String("Sehir")) {
            // Called only for its throw: the city text comes from p.city, but the field still
            // needs a card.
            card();
            if (!p.city && p.cityRequired) throw AppError(err::NoCurrentRecord, QStringLiteral("Şehir bulunamadı."));
            sheet.setText(cell(), p.city.value_or(QString()));
        } else if (field == QStringLiteral("İlçe")) sheet.setText(cell(), card().Ilce);
        else if (field == QLatin1String("V_Dairesi")) sheet.setText(cell(), card().Vergi_D);
        else if (field == QLatin1String("V_No")) sheet.setText(cell(), card().Vergi_No);
        else if (field == QLatin1String("Plaka") && p.plate) sheet.setText(cell(), *p.plate);
        else if (field == QLatin1String("ToplamMetni"))
            sheet.setText(cell(), core::AmountInWords(core::shownNumber(p.gross), p.currency));
    }
    // One line whatever the invoice holds: the service, 1, "Ad." and the net total.
    const auto write = [&](const char* field, const std::function<void(const excel::CellAddress&)>& put) {
        // A field without an active row, or with a blank column, gives an empty text here and is
        // skipped; column "B" with line row 20 gives the cell B20.
        const QString column = lineColumns.value(QString::fromLatin1(field));
        if (column.isEmpty()) return;
        put(excel::CellAddress(column + QString::number(lineRow)));
    };
    write("Stok_Adi", [&](const excel::CellAddress& a) { sheet.setText(a, p.service.trimmed()); });
    write("Miktar", [&](const excel::CellAddress& a) { sheet.setNumber(a, 1); });
    write("Birim", [&](const excel::CellAddress& a) { sheet.setText(a, QStringLiteral("Ad.")); });
    write("Birim_Fiyat", [&](const excel::CellAddress& a) { sheet.setNumber(a, core::shownNumber(p.net)); });
}

}  // namespace billing::invoicing
