/*
 * Describes the window for fuel bought for a vehicle and gives it to ExpenseVoucherForm through
 * the constructor. Beyond the boxes of a vehicle expense it has litres and a shipment number, and
 * its supplier box is TxtAlFrm instead of CmbAlFrm, a name the store also uses to point a refusal
 * at the box. Its list adds distance and consumption columns after the voucher's own values.
 */
#include "expenses/vouchers/YAKITALIM.h"

const expenses::VoucherDescriptor& YAKITALIM::descriptor() {
    // The lambda runs on the first call only; later calls return the same object, which lives
    // until the program ends.
    static const expenses::VoucherDescriptor d = [] {
        expenses::VoucherDescriptor d;
        d.code = QStringLiteral("YAKITALIM");
        d.caption = QStringLiteral("Yakıt Alımı");
        // With Fuel the store accepts only expense types of the group "Yakıt Gideri" and also
        // reads litres and the shipment. An empty shipment box or 0 means no shipment, 12.5 is
        // refused, and a whole number above 0 must be an existing shipment.
        d.kind = expenses::store::VoucherKind::Fuel;
        d.tabOrder = QStringList{
        "CmbPlk", "DTMsrf", "CmbYkt", "TxtLt", "TxtTtr", "CmbPrBrm",
        "TxtAlFrm", "SfrNo", "TxtKm", "TxtAck", "Check2", "CmbKdv",
        "TxtKdvTtr", "TxtEvr", "CmbEvrTur", "DtBas", "DtBit", "BtnKyt",
        "BtnYeni", "BtnSil", "Command5", "Command6", "GRID1", "DtVade",
        "TxtDvz1Kur", "TxtDvz2Kur", "CmbYer1", "CmbYer2", "TxtDvz2Dvr", "TxtDvz1Dvr",
        "TxtYtlDvr"};
        // Each pair is a box and the one Enter leads to, so a box taken out must be bridged:
        // without TxtLt, CmbYkt would have to lead to TxtTtr. The date, currency and VAT rate
        // boxes are in the tab order only.
        d.enterChain = {
        {"CmbPlk", "CmbYkt"},
        {"CmbYkt", "TxtLt"},
        {"TxtLt", "TxtTtr"},
        {"TxtTtr", "TxtAlFrm"},
        {"TxtAlFrm", "TxtAck"},
        {"TxtAck", "TxtEvr"},
        // The paper's type and its VAT before the shipment and the km, whose
        // Enter saves.
        {"TxtEvr", "CmbEvrTur"},
        {"CmbEvrTur", "Check2"},
        {"Check2", "SfrNo"},
        {"SfrNo", "TxtKm"},
        {"TxtKm", "BtnKyt"}};
        d.labels = {
        {"CmbPlk", QStringLiteral("Araç")},
        {"DTMsrf", QStringLiteral("Tarih")},
        {"CmbYkt", QStringLiteral("Yakıt Türü")},
        {"TxtLt", QStringLiteral("Litre")},
        {"TxtTtr", QStringLiteral("Tutar")},
        {"TxtAlFrm", QStringLiteral("Alınan Firma")},
        {"SfrNo", QStringLiteral("Sefer No.")},
        {"TxtKm", QStringLiteral("Km.")},
        {"TxtAck", QStringLiteral("Açıklama")},
        {"TxtKdvTtr", QStringLiteral("Kdv Tutarı")},
        {"TxtEvr", QStringLiteral("Evrak No.")},
        {"CmbEvrTur", QStringLiteral("Evrak Türü")},
        {"DtVade", QStringLiteral("Vade")},
        {"CmbYer1", QStringLiteral("Ülke")},
        {"CmbYer2", QStringLiteral("Şehir")},
        {"TxtDvz1Kur", QStringLiteral("Usd Kuru")},
        {"TxtDvz2Kur", QStringLiteral("Euro Kuru")},
        {"DtBas", QStringLiteral("Liste Başlangıç Tarihi")},
        {"DtBit", QStringLiteral("Liste Bitiş Tarihi")}};
        d.columns = {
        {QStringLiteral("Evrak No."), 1200, ui::align::CenterTop, ui::align::CenterTop},
        {QStringLiteral("Tarih"), 1200, ui::align::CenterTop, ui::align::CenterTop},
        {QStringLiteral("Son Km."), 1200, ui::align::Numbers, ui::align::CenterTop},
        {QStringLiteral("Litre"), 1200, ui::align::Numbers, ui::align::CenterTop},
        {QStringLiteral("Tutar Ytl"), 1200, ui::align::Numbers, ui::align::LeftCenter},
        {QStringLiteral("Tutar USD"), 1200, ui::align::Numbers, ui::align::LeftCenter},
        {QStringLiteral("Tutar EURO"), 1200, ui::align::Numbers, ui::align::LeftCenter},
        {QStringLiteral("KytNo"), 0, std::nullopt, std::nullopt},
        {QStringLiteral("Pr.Brm."), 1200, ui::align::CenterTop, ui::align::CenterTop},
        {QStringLiteral("Alınan Firma"), 1000, ui::align::LeftCenter, std::nullopt},
        {QStringLiteral("Yakıt Türü"), 2000, ui::align::LeftCenter, std::nullopt},
        {QStringLiteral("Açıklama"), 1500, ui::align::LeftCenter, std::nullopt},
        {QStringLiteral("Yapılan Km."), 2000, ui::align::Numbers, std::nullopt},
        {QStringLiteral("Ytl./Km."), 1500, ui::align::Numbers, std::nullopt},
        {QStringLiteral("Lt./Km."), 1500, ui::align::Numbers, std::nullopt}};
        // Positions in d.columns, counted from 0. Here the document number is a visible column and
        // comes first, which puts the date at 1, while in the other two windows the date is 0 and
        // the document number is the last column, of width 0. The numbers can't be copied between
        // the descriptors.
        d.dateColumn = 1;
        d.documentColumn = 0;
        d.keyColumn = 7;
        d.currencyColumn = 8;
        d.localColumn = 4;
        d.usdColumn = 5;
        d.euroColumn = 6;
        d.workbook = QStringLiteral("ikmalYD.xls");
        return d;
    }();
    return d;
}

YAKITALIM::YAKITALIM() : ExpenseVoucherForm(descriptor()) {}
