/*
 * Describes, as plain data, the window for a vehicle's expenses; the behaviour comes from
 * ExpenseVoucherForm, to which the constructor hands the descriptor. The kind in it selects the
 * store's rules for saving and deleting, the control names are the ones the store's refusals point
 * to, and the column numbers say where in the list each value stands. The descriptor is built once
 * and is const from then on.
 */
#include "expenses/vouchers/ARACGIDER.h"

const expenses::VoucherDescriptor& ARACGIDER::descriptor() {
    static const expenses::VoucherDescriptor d = [] {
        expenses::VoucherDescriptor d;
        d.code = QStringLiteral("ARACGIDER");
        d.caption = QStringLiteral("Araç Giderleri");
        // With Vehicle the store needs a plate, accepts only expense types of the group "Araç
        // Gideri", and on delete cancels the posting, where the other two kinds delete the
        // voucher's row as well.
        d.kind = expenses::store::VoucherKind::Vehicle;
        d.tabOrder = QStringList{
        "CmbPlk", "TxtTtr", "CmbPrBrm", "DTMsrf", "TxtEvr", "CmbEvrTur",
        "Check2", "CmbKdv", "TxtKdvTtr", "CmbYkt", "CmbAlFrm", "TxtKm",
        "TxtAck", "DtVade", "DtBas", "DtBit", "TxtMrk", "TxtMdl",
        "TxtTon", "GRID1", "BtnKyt", "BtnYeni", "BtnSil", "Command5",
        "Command2", "TxtDvz2Kur", "TxtDvz1Kur", "CmbYer2", "CmbYer1", "TxtDvz2Dvr",
        "TxtDvz1Dvr", "TxtYtlDvr"};
        d.enterChain = {
        {"CmbPlk", "CmbYkt"},
        {"CmbYkt", "CmbAlFrm"},
        {"CmbAlFrm", "TxtKm"},
        {"TxtKm", "TxtAck"},
        {"TxtAck", "TxtEvr"},
        // The paper's type and its VAT before the amount, whose Enter saves.
        {"TxtEvr", "CmbEvrTur"},
        {"CmbEvrTur", "Check2"},
        {"Check2", "TxtTtr"},
        {"TxtTtr", "BtnKyt"}};
        // The store holds its own copy of several of these captions for its refusals (captionsOf
        // and rowKindOf in store.cpp), so a caption changed here must be changed there too, or a
        // message names a box the window does not show.
        d.labels = {
        {"CmbPlk", QStringLiteral("Araç")},
        {"DTMsrf", QStringLiteral("Tarih")},
        {"CmbYkt", QStringLiteral("Yapılan İşlem")},
        {"TxtKm", QStringLiteral("Km.")},
        {"TxtTtr", QStringLiteral("Tutar")},
        {"CmbAlFrm", QStringLiteral("Cari İşlem")},
        {"TxtMrk", QStringLiteral("Marka")},
        {"TxtMdl", QStringLiteral("Model")},
        {"TxtAck", QStringLiteral("Açıklama")},
        {"TxtKdvTtr", QStringLiteral("Kdv Tutarı")},
        {"TxtTon", QStringLiteral("Tonaj")},
        {"TxtEvr", QStringLiteral("Evrak No.")},
        {"CmbEvrTur", QStringLiteral("Evrak Türü")},
        {"DtVade", QStringLiteral("Vade Tarihi")},
        {"CmbYer1", QStringLiteral("Ülke")},
        {"CmbYer2", QStringLiteral("Şehir")},
        {"TxtDvz1Kur", QStringLiteral("Usd Kuru")},
        {"TxtDvz2Kur", QStringLiteral("Euro Kuru")},
        {"DtBas", QStringLiteral("Baş.Tarihi")},
        {"DtBit", QStringLiteral("Bit.Tarihi")}};
        d.columns = {
        {QStringLiteral("Tarih"), 1500, ui::align::CenterTop, ui::align::CenterTop},
        {QStringLiteral("Yapılan İşlemler"), 2000, ui::align::LeftCenter, ui::align::LeftCenter},
        {QStringLiteral("Yapıldığı Yer"), 2000, ui::align::LeftCenter, ui::align::LeftCenter},
        {QStringLiteral("Km."), 1500, ui::align::CenterTop, ui::align::CenterTop},
        {QStringLiteral("Tutar Ytl"), 1500, ui::align::Numbers, ui::align::CenterTop},
        {QStringLiteral("Tutar USD"), 1500, ui::align::Numbers, ui::align::CenterTop},
        {QString(), 0, std::nullopt, std::nullopt},
        {QStringLiteral("Tutar EURO"), 1500, ui::align::Numbers, ui::align::CenterTop},
        {QStringLiteral("Pr.Brm."), 1000, ui::align::LeftCenter, ui::align::CenterTop},
        {QStringLiteral("Açıklama"), 2000, ui::align::LeftCenter, ui::align::CenterTop},
        {QStringLiteral("EvrNo"), 0, std::nullopt, std::nullopt}};
        d.dateColumn = 0;
        d.documentColumn = 10;
        // The key stands in the untitled column of width 0, between the USD and EURO amounts.
        // These numbers count from 0 in d.columns: a column inserted before "Km." would move
        // "Tutar Ytl" from 4 to 5, and each number here except dateColumn would have to go up by
        // one.
        d.keyColumn = 6;
        d.currencyColumn = 8;
        d.localColumn = 4;
        d.usdColumn = 5;
        d.euroColumn = 7;
        d.workbook = QStringLiteral("bakimkartYD.xls");
        return d;
    }();
    return d;
}

ARACGIDER::ARACGIDER() : ExpenseVoucherForm(descriptor()) {}
