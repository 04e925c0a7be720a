/*
 * Fills a grid with the contracts the store finds for the search text and hands the chosen one to
 * the contract window. The constructor builds a picker over the grid and the search box; onLoad
 * starts its first fill, and a pick comes back through pick(). Nothing is returned to a caller:
 * the contract window receives the ID in KytId and loads the record itself.
 */
#include "documents/carnets/YDSOZLESMELIST.h"

#include "core/context.h"
#include "documents/carnets/YDTASIMASOZLESMESI.h"
#include "documents/carnets/store_contracts.h"
#include "platform/forms/basics.h"

YDSOZLESMELIST::YDSOZLESMELIST() : Form(QStringLiteral("YDSOZLESMELIST"))
{
    setCaption(QStringLiteral("Yurt Dışı Sözleşme Listesi"));
    setBackColor(ui::windowBackground());
    setFormSize(7695, 4245);
    ui::place(this, {
        {GRID1, "GRID1", QString(), 120, 120, 7335, 3255},
        {TxtAra, "TxtAra", QString(), 120, 3360, 7335, 375},
    });
    declare({.needs = core::companyOpen, .left = 60, .top = 345, .sendsBackdropBack = true, .wheelPaging = true});
    using ui::align::CenterCenter;
    using ui::align::LeftCenter;
    // The columns stand in the order of the values given to add below. The ID column has width 0,
    // yet pick() reads it from column 0.
    picker_ = std::make_unique<ui::Picker>(
        GRID1, TxtAra,
        QList<ui::GridColumn>{{QStringLiteral("ID"), 0, CenterCenter},
                              {QStringLiteral("Tarih"), 1300, CenterCenter},
                              {QStringLiteral("Döküman No."), 1300, CenterCenter},
                              {QStringLiteral("From"), 2000, LeftCenter},
                              {QStringLiteral("To"), 2000, LeftCenter}},
        [](const QString& search, const ui::Picker::AddRow& add) {
            documents::carnets::store::eachContract(core::companyDb(), search,
                                                    [&](const documents::carnets::store::ContractRow& k) {
                                                        add(k.ID, k.tarih, k.Dok_No, k.From_, k.To);
                                                    });
        },
        [this](int row, ui::Picker::By) { return pick(row); });
}

void YDSOZLESMELIST::onLoad() { picker_->load(); }

// Row 0 or a row past the end gives an empty ID, so false is returned and no window is touched.
// KytId is filled before Enter is posted, because the Enter handler reads it.
bool YDSOZLESMELIST::pick(int row)
{
    const QString id = row > 0 && row < GRID1->Rows() ? GRID1->TextMatrix(row, 0) : QString();
    auto* contracts = ui::forms().find<YDTASIMASOZLESMESI>();
    if (id.isEmpty() || !contracts) return false;
    contracts->KytId->setText(id);
    contracts->showWindow();
    contracts->KytId->setFocus(Qt::OtherFocusReason);
    ui::postKey(contracts->KytId, Qt::Key_Return);
    return true;
}
