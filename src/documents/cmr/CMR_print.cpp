// "Excel" of the CMR window: the note on screen into CMRYD.xls at the cells of
// the print layout "CMR". The layout decides which field goes where; the 49
// field names and the box behind each are fixed here. The layout is read whole
// before the book is touched, so no statement is open while the template is
// fetched or the book is filled, saved and opened.
#include <QHash>
#include <QString>

#include "company/store.h"
#include "company/templates.h"
#include "core/context.h"
#include "documents/cmr/datebox.h"
#include "documents/cmr/CMR.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"

void CMR::printNote()
{
    // Every printed box by its field name, trimmed; the date goes as a date of its own.
    const QString dateField = QStringLiteral("Duz_Trh");
    const auto t = [](const QString& s) { return s.trimmed(); };
    const QHash<QString, QString> texts{
        {QStringLiteral("Cmr_No"), t(TxtCmrNo->text())},
        {QStringLiteral("Gonderen"), t(CmbGndAd->text())},
        {QStringLiteral("Gonderen_Adr"), t(TxtGndAdr->text())},
        {QStringLiteral("Gonderen_Sehir"), t(TxtGndIl->text())},
        {QStringLiteral("Gonderen_Ulke"), t(TxtGndUlke->text())},
        {QStringLiteral("Alici"), t(CmbAlcAd->text())},
        {QStringLiteral("Alici_Adr"), t(TxtAlcAdr->text())},
        {QStringLiteral("Alici_Sehir"), t(TxtAlcIl->text())},
        {QStringLiteral("Alici_Ulke"), t(TxtAlcUlke->text())},
        {QStringLiteral("Frm2"), t(CmbFrm2->text())},
        {QStringLiteral("Frm2Adres"), t(TxtFrm2->text())},
        {QStringLiteral("Frm2Sehir"), t(TxtFrm2Il->text())},
        {QStringLiteral("Frm2Ulke"), t(TxtFrm2Ulke->text())},
        {QStringLiteral("Yuk_Adr"), t(TxtYukYeri->text())},
        {QStringLiteral("Bos_Adr"), t(TxtBosYeri->text())},
        {QStringLiteral("Ek_Bel1"), t(TxtEk1->text())},
        {QStringLiteral("Ek_Bel2"), t(TxtEk2->text())},
        {QStringLiteral("Ek_Bel3"), t(TxtEk3->text())},
        {QStringLiteral("Plaka"), t(CmbPlk->text())},
        {QStringLiteral("Yuk_Agr"), t(TxtAgr->text())},
        {QStringLiteral("Yuk1"), t(TxtYuk1->text())},
        {QStringLiteral("Yuk2"), t(TxtYuk2->text())},
        {QStringLiteral("Yuk3"), t(TxtYuk3->text())},
        {QStringLiteral("Yuk4"), t(TxtYuk4->text())},
        {QStringLiteral("Yuk5"), t(TxtYuk5->text())},
        {QStringLiteral("Yuk1_Ist"), t(TxtIst1->text())},
        {QStringLiteral("Yuk2_Ist"), t(TxtIst2->text())},
        {QStringLiteral("Yuk3_Ist"), t(TxtIst3->text())},
        {QStringLiteral("Yuk4_Ist"), t(TxtIst4->text())},
        {QStringLiteral("Yuk5_Ist"), t(TxtIst5->text())},
        {QStringLiteral("Yuk1_Brt"), t(TxtBrt1->text())},
        {QStringLiteral("Yuk2_Brt"), t(TxtBrt2->text())},
        {QStringLiteral("Yuk3_Brt"), t(TxtBrt3->text())},
        {QStringLiteral("Yuk4_Brt"), t(TxtBrt4->text())},
        {QStringLiteral("Yuk5_Brt"), t(TxtBrt5->text())},
        {QStringLiteral("Yuk1_Hcm"), t(TxtHcm1->text())},
        {QStringLiteral("Yuk2_Hcm"), t(TxtHcm2->text())},
        {QStringLiteral("Yuk3_Hcm"), t(TxtHcm3->text())},
        {QStringLiteral("Yuk4_Hcm"), t(TxtHcm4->text())},
        {QStringLiteral("Yuk5_Hcm"), t(TxtHcm5->text())},
        {QStringLiteral("Tal1"), t(TxtGndTal1->text())},
        {QStringLiteral("Tal2"), t(TxtGndTal2->text())},
        {QStringLiteral("Tal3"), t(TxtGndTal3->text())},
        {QStringLiteral("Tal4"), t(TxtGndTal4->text())},
        {QStringLiteral("Tal5"), t(TxtGndTal5->text())},
        {QStringLiteral("Duz_Yer"), t(TxtDYeri->text())},
        {QStringLiteral("Sts"), t(TxtSts->text())},
        {QStringLiteral("Karne_No"), t(TxtKrn->text())},
    };
    const std::optional<QDate> date = documents::dateShown(DtDTrh);

    const QString name = QStringLiteral("CMRYD.xls");
    EnsureTemplate(name);
    const QList<company::store::LayoutRow> rows =
        company::store::layoutRowsById(core::companyDb(), QStringLiteral("CMR"));

    excel::Workbook book = excel::Workbook::open(templatePath(name));
    excel::Sheet sheet = book.sheet(1);
    for (const company::store::LayoutRow& row : rows) {
        if (row.Durum != 1) continue;
        // Field names compare exactly: letter case and blanks count.
        if (row.Alan_Adi == dateField) {
            // A note without a date prints none.
            if (date)
                sheet.setDate(excel::CellAddress(row.Konum), *date);
            else
                sheet.setText(excel::CellAddress(row.Konum), QString());
        } else if (const auto it = texts.constFind(row.Alan_Adi); it != texts.constEnd()) {
            sheet.setText(excel::CellAddress(row.Konum), *it);
        }
    }
    excel::showToUser(book, QStringLiteral("CMR"));
}
