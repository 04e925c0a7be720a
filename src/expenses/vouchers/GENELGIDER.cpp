/*
 * Describes the window for expenses that belong to no vehicle, and passes that description to
 * ExpenseVoucherForm, which does the work. It has no plate, odometer, country or city box, so the
 * tab order, the captions and the list leave them out. What the store asks of such a voucher
 * follows from its kind, and the Enter chain works together with a flag that keeps Enter from
 * saving.
 */
#include "expenses/vouchers/GENELGIDER.h"

const expenses::VoucherDescriptor& GENELGIDER::descriptor() {
    static const expenses::VoucherDescriptor d = [] {
        expenses::VoucherDescriptor d;
        d.code = QStringLiteral("GENELGIDER");
        d.caption = QStringLiteral("Diğer Masraflar");
        // With Other the store looks up no vehicle, stores a km of 0 and leaves the places of an
        // edited row as they are. It accepts expense types outside the groups "Araç Gideri" and
        // "Yakıt Gideri", and posts VAT by the tick alone, whatever the rate box holds.
        d.kind = expenses::store::VoucherKind::Other;
        d.tabOrder = QStringList{
        "DTMsrf", "CmbYkt", "TxtAck", "TxtTtr", "CmbPrBrm", "DtVade",
        "CmbAlFrm", "Check2", "CmbKdv", "TxtKdvTtr", "TxtEvr", "CmbEvrTur",
        "DtBas", "DtBit", "GRID1", "BtnKyt", "BtnSil", "BtnYeni",
        "Command5", "Command2", "TxtDvz1Kur", "TxtDvz2Kur", "TxtYtlDvr", "TxtDvz1Dvr",
        "TxtDvz2Dvr"};
        // Down each column as the boxes stand: the type and its description,
        // the paper (its number, type and account), then the money (the
        // amount, its currency, the VAT tick). Enter there rests on "Kaydet",
        // which the next Enter presses: no box's Enter saves in this window.
        d.enterChain = {
        {"CmbYkt", "TxtAck"},
        {"TxtAck", "TxtEvr"},
        {"TxtEvr", "CmbEvrTur"},
        {"CmbEvrTur", "CmbAlFrm"},
        {"CmbAlFrm", "TxtTtr"},
        {"TxtTtr", "CmbPrBrm"},
        {"CmbPrBrm", "Check2"},
        {"Check2", "BtnKyt"}};
        // The chain ends on BtnKyt just as in the vehicle and fuel windows, so the chain alone
        // does not tell them apart; this flag does.
        d.enterSaves = false;
        d.labels = {
        {"DTMsrf", QStringLiteral("Tarih")},
        {"CmbYkt", QStringLiteral("Masraf Türü Seçiniz")},
        {"TxtTtr", QStringLiteral("Tutar")},
        {"CmbAlFrm", QStringLiteral("Cari Adı")},
        {"TxtAck", QStringLiteral("Açıklama")},
        {"TxtKdvTtr", QStringLiteral("Kdv Tutarı")},
        {"TxtEvr", QStringLiteral("Evrak No.")},
        {"CmbEvrTur", QStringLiteral("Evrak Türü")},
        {"DtVade", QStringLiteral("Vade Tarihi")},
        {"TxtDvz1Kur", QStringLiteral("Usd Kuru")},
        {"TxtDvz2Kur", QStringLiteral("Euro Kuru")},
        {"DtBas", QStringLiteral("Liste Başlangıç Tarihi")},
        {"DtBit", QStringLiteral("Liste Bitiş Tarihi")}};
        d.columns = {
        {QStringLiteral("Tarih"), 1500, ui::align::CenterTop, ui::align::CenterTop},
        {QStringLiteral("Masraf Tanımı"), 4200, ui::align::LeftCenter, ui::align::LeftCenter},
        {QStringLiteral("Açıklama"), 2000, ui::align::LeftCenter, ui::align::LeftCenter},
        {QStringLiteral("Tutar Ytl"), 1500, ui::align::Numbers, ui::align::CenterTop},
        {QStringLiteral("KytNo"), 0, std::nullopt, std::nullopt},
        {QStringLiteral("Tutar USD"), 1500, ui::align::Numbers, ui::align::CenterTop},
        {QStringLiteral("Tutar EURO"), 1500, ui::align::Numbers, ui::align::CenterTop},
        {QStringLiteral("Pr.Brm."), 1000, ui::align::CenterTop, ui::align::CenterTop},
        {QStringLiteral("EvrNo"), 0, std::nullopt, std::nullopt}};
        d.dateColumn = 0;
        d.documentColumn = 8;
        // The key column, of width 0, stands between the local amount (3) and the USD amount (5),
        // so the three amounts are not neighbours and each needs its own number.
        d.keyColumn = 4;
        d.currencyColumn = 7;
        d.localColumn = 3;
        d.usdColumn = 5;
        d.euroColumn = 6;
        d.workbook = QStringLiteral("GiderDkmYD.xls");
        return d;
    }();
    return d;
}

// The base is constructed first, so descriptor() has to be static: no GENELGIDER object exists yet
// when it is called.
GENELGIDER::GENELGIDER() : ExpenseVoucherForm(descriptor()) {}
