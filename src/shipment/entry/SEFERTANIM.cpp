/*
 * Builds the shipment entry window, a header above four tabs for loads, expenses, advances and
 * fuel, and keeps typed work from being dropped without a question. The constructor places the
 * controls, lends them to the parts Head, Lines, Expenses, Advances and Fuel, and only then wires
 * the handlers. onLoad fills in the rates, the dates and an empty load line, and ends by taking
 * the shown state as the clean one. From then on mayDropUnsaved measures the header against that
 * state and asks before work is thrown away, with UnsavedChanges as the flag for the lines.
 */
#include "shipment/entry/SEFERTANIM.h"

#include <QCloseEvent>
#include <QScopedValueRollback>

#include "core/context.h"
#include "core/dayrates.h"
#include "core/transport.h"
#include "platform/forms/msgbox.h"
#include "shipment/entry/windows.h"

namespace {
// The load, expense and advance currency boxes share this list. "YTL" is also set by its text in
// three places in this file, so a changed spelling here has to be changed there too.
const QStringList kCurrencies{QStringLiteral("YTL"), QStringLiteral("USD"), QStringLiteral("EURO")};

// Adds to what the box already holds and clears nothing, so a second call on the same box would
// show its entries twice. The callers here run once, while the window is being built.
void fillList(ui::ComboBox* combo, const QStringList& items) {
    for (const QString& item : items) combo->addItem(item);
}
}  // namespace

SEFERTANIM::SEFERTANIM() : Form(QStringLiteral("SEFERTANIM")) {
    setCaption(QStringLiteral("Sevkiyat Girişi"));
    setFormSizeResizable(15375, 9960);
    setMinMaxButtons(true, true);
    setBackColor(ui::color(0x00C5E8EB));

    // Placing goes from the outside in: this frame carries the header, the header call places the
    // tab control, and the four page calls after it need that control's pages.
    ui::place(this, {
        {Frames1, "Frames1", "", 0, 0, 15285, 9585},
    });
    placeHeader();
    placeLoadPage(TabKontrol1->page(0));
    placeExpensePage(TabKontrol1->page(1));
    placeAdvancePage(TabKontrol1->page(2));
    placeFuelPage(TabKontrol1->page(3));
    // The parts work on the window's own controls, so a box has one state wherever it is read. The
    // hand-over comes after all placing and before the connect calls at the end, which rely on the
    // parts knowing their controls.
    Head.takeControls({.CmbTasTur = CmbTasTur, .CmbPlk = CmbPlk, .CmbPlk2 = CmbPlk2, .CmbSfr = CmbSfr,
                       .CmbKBilg = CmbKBilg, .TxtIrs = TxtIrs, .TxtKnt = TxtKnt, .TxtKSNo = TxtKSNo,
                       .TxtPozNo = TxtPozNo, .TxtDvz1Kur = TxtDvz1Kur, .TxtDvz2Kur = TxtDvz2Kur, .DtIrs = DtIrs});
    // Command6 is left out of this list on purpose of the flow below: the window handles it
    // itself, as it has to ask the clerk before the editor is emptied.
    Lines.takeControls({.CmbGon = CmbGon, .CmbYuk = CmbYuk, .CmbYukIlce = CmbYukIlce, .CmbAl = CmbAl, .CmbBos = CmbBos,
                        .CmbBosIlce = CmbBosIlce, .CmbGmrk1 = CmbGmrk1, .CmbGmrk2 = CmbGmrk2, .CmbMl = CmbMl,
                        .CmbBrm = CmbBrm, .CmbAraci = CmbAraci, .CmbPr = CmbPr, .TxtYukAdr = TxtYukAdr,
                        .TxtBosAdr = TxtBosAdr, .CmbGmrkAdr1 = CmbGmrkAdr1, .CmbGmrkAdr2 = CmbGmrkAdr2,
                        .TxtMsf = TxtMsf, .TxtMktr = TxtMktr, .TxtMktrKg = TxtMktrKg, .TxtBrmFyt = TxtBrmFyt,
                        .TxtTutar = TxtTutar, .StyleButon4 = StyleButon4, .StyleButon6 = StyleButon6,
                        .Command4 = Command4, .BtnEkle = BtnEkle, .Command1 = Command1, .DTC = DTC, .DTV = DTV,
                        .DtBos = DtBos, .ChkBos = ChkBos, .OpGon = OpGon, .OpAl = OpAl, .OpAr = OpAr,
                        .GRID1 = GRID1, .TxtRow = TxtRow, .TxtAdr1 = TxtAdr1, .TxtAdr2 = TxtAdr2});
    Expenses.takeControls({.DtMsrf = DtMsrf, .DtVade = DtVade, .CmbMasraf = CmbMasraf, .CmbAlFrm = CmbAlFrm,
                           .CmbEvrTur = CmbEvrTur, .CmbYer1 = CmbYer1, .CmbYer2 = CmbYer2, .CmbKdv = CmbKdv,
                           .CmbPrBrm = CmbPrBrm, .CmbOd = CmbOd, .TxtLt = TxtLt, .TxtMsrfTtr = TxtMsrfTtr,
                           .TxtEvrNo = TxtEvrNo, .TxtKm = TxtKm, .TxtKdvTtr = TxtKdvTtr, .Check2 = Check2,
                           .BtnEkleMsrf = BtnEkleMsrf, .StyleButon5 = StyleButon5, .Command2 = Command2,
                           .GRID2 = GRID2, .TxtRow2 = TxtRow2});
    Advances.takeControls({.DTAv = DTAv, .CmbAv = CmbAv, .CmbAvP = CmbAvP, .CmbAvCr = CmbAvCr, .TxtAv = TxtAv,
                           .StyleButon7 = StyleButon7, .StyleButon8 = StyleButon8,
                           .StyleButon12 = StyleButon12, .GRID3 = GRID3, .TxtRow3 = TxtRow3});
    // StyleButon11 is not lent to the part; connectHandlers wires it and passes the click on to
    // Fuel.
    Fuel.takeControls({.Option1 = Option1, .Option2 = Option2, .Option3 = Option3, .Option4 = Option4,
                       .DtPet = DtPet, .CmbPetCr = CmbPetCr, .CmbPet = CmbPet, .CmbDp = CmbDp, .CmbStk = CmbStk,
                       .CmbYktBrm = CmbYktBrm, .TxtPetAck = TxtPetAck, .TxtMktr1 = TxtMktr1, .TxtPetBf = TxtPetBf,
                       .TxtPetTtr = TxtPetTtr, .StyleButon9 = StyleButon9, .StyleButon10 = StyleButon10,
                       .GRID4 = GRID4, .TxtRow4 = TxtRow4});

    // The writing list names the buttons by their controls, so this too has to follow the placing.
    declare({.needs = core::companyOpen,
             .left = 0,
             .top = 0,
             .sendsBackdropBack = true,
             .wheelPaging = true,
             .writing = {BtnKyt, BtnSil, BtnYeni, Command1, BtnEkle, BtnEkleMsrf, Command2, StyleButon8,
                         StyleButon10, StyleButon4, StyleButon6}});
    // Each grid is paired with its own starting row count, so the loop can give all four the same
    // selection mode; a fifth grid would need only one more pair.
    const std::pair<ui::FlexGrid*, int> grids[] = {
        {GRID1, Grid1Rows}, {GRID2, Grid2Rows}, {GRID3, Grid3Rows}, {GRID4, Grid4Rows}};
    for (const auto& [grid, rows] : grids) {
        grid->setRows(rows);
        grid->setFlexSelectionMode(1);   // whole rows
    }
    // The wiring starts after the pages have set their defaults, so the option buttons and
    // currency boxes chosen while placing do not reach the handlers connected from here on.
    // Whatever such a handler would have set has to be set by hand beside the default.
    connectHandlers();
    Fuel.connectFuelOptions();
    Lines.connectLineFields();
    Expenses.connectExpenseFields();
    Expenses.connectExpenseLines();
    Advances.connectAdvances();
    Fuel.connectFuelLines();
    Head.connectHeaderFields();
    Lines.connectLoadLines();
    connectSave();
    connectLoad();
    connectDelete();
    Papers.connectDocuments();
}

void SEFERTANIM::placeHeader() {
    // The three bars in the tab control's caption separate four empty titles, which gives the
    // pages 0 to 3 that the constructor fills; onLoad writes the real titles. The boxes of size
    // zero are never seen: they carry state between the parts, such as TxtRow, which is blank
    // while the load editor holds a new line and filled when a stored one was picked.
    ui::place(Frames1, {
        {BtnKyt,      "BtnKyt",      "Kaydet",   120, 120, 1100, 375},
        {BtnYeni,     "BtnYeni",     "Yeni",    1260, 120, 1100, 375},
        {BtnSil,      "BtnSil",      "Sil",     2400, 120, 1100, 375},
        {StyleButon2, "StyleButon2", "Güzergah", 3540, 120, 1100, 375},
        {StyleButon3, "StyleButon3", "CMR",     4680, 120, 1100, 375},
        {StyleButon1, "StyleButon1", "Raporlar", 5820, 120, 1100, 375},
        {Command3,    "Command3",    "Çıkış",   6960, 120, 1100, 375},
        {LblUsd,      "LblUsd",      "USD",     8400, 180, 500, 255},
        {TxtDvz1Kur,  "TxtDvz1Kur",  "0,0000",  8950, 150, 1300, 315},
        {LblEuro,     "LblEuro",     "EURO",   10400, 180, 600, 255},
        {TxtDvz2Kur,  "TxtDvz2Kur",  "0,0000", 11050, 150, 1300, 315},
        {Frame1,      "Frame1",      "",         120, 600, 15045, 1500},
        {TabKontrol1, "TabKontrol1", "|||",      120, 2160, 15045, 7305},
        {DtSefer,     "DtSefer",     "",           0, 0, 1500, 315},
        {SfrNo,       "SfrNo",       "", 0, 0, 0, 0},
        {TxtRow,      "TxtRow",      "", 0, 0, 0, 0},
        {TxtRow2,     "TxtRow2",     "", 0, 0, 0, 0},
        {TxtRow3,     "TxtRow3",     "", 0, 0, 0, 0},
        {TxtRow4,     "TxtRow4",     "", 0, 0, 0, 0},
        {TxtAdr1,     "TxtAdr1",     "", 0, 0, 0, 0},
        {TxtAdr2,     "TxtAdr2",     "", 0, 0, 0, 0},
    });
    // A hidden carrier of the shipment date; the clerk's visible date is DtIrs in the frame below.
    // Its value is to be read through shownShipmentDate, where the picker's minimum date counts as
    // no date.
    DtSefer->setVisible(false);
    // Lines stored without a shipment date (an earlier build, another tool)
    // show none, and a save stores none until the clerk gives one.
    DtSefer->setSpecialValueText(QStringLiteral(" "));
    // Three rows, 390 apart, with each label 40 lower than its box so that the texts line up:
    // boxes at 300, 690 and 1080, labels at 340, 730 and 1120.
    ui::place(Frame1, {
        {Label1,    "Label1",    "Sevk.No.",         120, 340, 1000, 255},
        {TxtSfrNo,  "TxtSfrNo",  "",                1150, 300, 1800, 315},
        {Label2,    "Label2",    "Plaka",           3100, 340, 800, 255},
        {CmbPlk,    "CmbPlk",    "",                3950, 300, 2400, 315},
        {Label3,    "Label3",    "Konteyner No.",   6500, 340, 1350, 255},
        {TxtKnt,    "TxtKnt",    "",                7900, 300, 2200, 315},
        {Label4,    "Label4",    "Sevk.Tarihi",      120, 730, 1000, 255},
        {DtIrs,     "DtIrs",     "",                1150, 690, 1800, 315},
        {Label5,    "Label5",    "Plaka 2",         3100, 730, 800, 255},
        {CmbPlk2,   "CmbPlk2",   "",                3950, 690, 2400, 315},
        {Label6,    "Label6",    "Seri No.",        6500, 730, 1350, 255},
        {TxtKSNo,   "TxtKSNo",   "",                7900, 690, 2200, 315},
        {Label7,    "Label7",    "Karne No.",      10250, 730, 1150, 255},
        {TxtIrs,    "TxtIrs",    "",               11450, 690, 2650, 315},
        {Command5,  "Command5",  "...",            14150, 690, 450, 315},
        {Label8,    "Label8",    "Poz.No.",          120, 1120, 1000, 255},
        {TxtPozNo,  "TxtPozNo",  "",                1150, 1080, 1800, 315},
        {Label9,    "Label9",    "Şoför",           3100, 1120, 800, 255},
        {CmbSfr,    "CmbSfr",    "",                3950, 1080, 2400, 315},
        {Label10,   "Label10",   "Konteyner Tipi",  6500, 1120, 1350, 255},
        {CmbKBilg,  "CmbKBilg",  "",                7900, 1080, 2200, 315},
        {Label11,   "Label11",   "Taşıma Tür",     10250, 1120, 1150, 255},
        {CmbTasTur, "CmbTasTur", "",               11450, 1080, 3150, 315},
    });
    // headTexts watches these same four boxes. A text box added to the header has to be added
    // there as well, or what is typed in it would be dropped without a question.
    for (ui::TextBox* box : {TxtKnt, TxtKSNo, TxtPozNo, TxtIrs}) box->setMaxLength(20);
    fillList(CmbTasTur, core::transportTypes());
}

void SEFERTANIM::placeLoadPage(QWidget* page) {
    // The frames end at 1740 + 1080 = 2820 and the grid starts at 2900. A taller load frame
    // therefore has to push down the grid, its three buttons and the totals line at 6300 together.
    ui::place(page, {
        {Frame4,  "Frame4",  "Gönderen",    60, 60, 3700, 1620},
        {Frame5,  "Frame5",  "Alıcı",     3820, 60, 3700, 1620},
        {Frame6,  "Frame6",  "Gümrük",    7580, 60, 4400, 1300},
        {Frame10, "Frame10", "",         12040, 60, 2900, 750},
        {Frame9,  "Frame9",  "",         12040, 870, 2900, 750},
        {Frame8,  "Frame8",  "Yük Bilgisi", 60, 1740, 11920, 1080},
        {Frame7,  "Frame7",  "Borçlu",   12040, 1680, 2900, 1140},
        {GRID1,   "GRID1",   "",            60, 2900, 13600, 3300},
        {BtnEkle, "BtnEkle", "Ekle",     13760, 2900, 1200, 375},
        {Command6, "Command6", "Yeni Yük", 13760, 3340, 1200, 375},
        {Command1, "Command1", "Sil",    13760, 3780, 1200, 375},
        {Label12, "Label12", "TOPLAM AĞIRLIK", 7000, 6340, 1700, 255},
        {TxtTpKg, "TxtTpKg", "0",         8750, 6300, 1500, 315},
        {Label13, "Label13", "TUTAR (YTL)", 10400, 6340, 1200, 255},
        {TxtTpTtr, "TxtTpTtr", "0,00",   11650, 6300, 1800, 315},
    });
    ui::place(Frame4, {
        {Label14,     "Label14",     "Ünvanı",     100, 280, 1000, 255},
        {CmbGon,      "CmbGon",      "",          1150, 240, 2450, 315},
        {Label15,     "Label15",     "Çıkış Ülke", 100, 610, 1000, 255},
        {CmbYuk,      "CmbYuk",      "",          1150, 570, 2450, 315},
        {Label16,     "Label16",     "Şehir",      100, 940, 1000, 255},
        {CmbYukIlce,  "CmbYukIlce",  "",          1150, 900, 2450, 315},
        {Label17,     "Label17",     "Yük.Adresi", 100, 1270, 1000, 255},
        {TxtYukAdr,   "TxtYukAdr",   "",          1150, 1230, 1800, 315},
        {StyleButon4, "StyleButon4", "Seç",       3000, 1230, 600, 315},
    });
    // The receiver's frame repeats the coordinates of the sender's frame, so the two read as a
    // pair; a row moved in one has to be moved in the other.
    ui::place(Frame5, {
        {Label18,     "Label18",     "Ünvanı",     100, 280, 1000, 255},
        {CmbAl,       "CmbAl",       "",          1150, 240, 2450, 315},
        {Label19,     "Label19",     "Varış Ülke", 100, 610, 1000, 255},
        {CmbBos,      "CmbBos",      "",          1150, 570, 2450, 315},
        {Label20,     "Label20",     "Şehir",      100, 940, 1000, 255},
        {CmbBosIlce,  "CmbBosIlce",  "",          1150, 900, 2450, 315},
        {Label21,     "Label21",     "Boş.Adresi", 100, 1270, 1000, 255},
        {TxtBosAdr,   "TxtBosAdr",   "",          1150, 1230, 1800, 315},
        {StyleButon6, "StyleButon6", "Seç",       3000, 1230, 600, 315},
    });
    // Two halves of one layout, departure on the left and arrival on the right, with the right
    // half shifted by 2150: labels at 100 and 2250, boxes at 800 and 2950.
    ui::place(Frame6, {
        {Label22,     "Label22",     "Çıkış",    100, 280, 650, 255},
        {CmbGmrk1,    "CmbGmrk1",    "",         800, 240, 1350, 315},
        {Label23,     "Label23",     "Adresi",   100, 610, 650, 255},
        {CmbGmrkAdr1, "CmbGmrkAdr1", "",         800, 570, 1350, 315},
        {Label24,     "Label24",     "Ç.Tarih",  100, 940, 650, 255},
        {DTC,         "DTC",         "",         800, 900, 1350, 315},
        {Label25,     "Label25",     "Varış",   2250, 280, 650, 255},
        {CmbGmrk2,    "CmbGmrk2",    "",        2950, 240, 1350, 315},
        {Label26,     "Label26",     "Adresi",  2250, 610, 650, 255},
        {CmbGmrkAdr2, "CmbGmrkAdr2", "",        2950, 570, 1350, 315},
        {Label27,     "Label27",     "V.Tarih", 2250, 940, 650, 255},
        {DTV,         "DTV",         "",        2950, 900, 1350, 315},
    });
    // The "TANIMSIZ" text and the delivery date have the same place and size. The date is placed
    // later and so lies on top: showing it covers the text, hiding it uncovers the text, and the
    // text itself never has to be switched.
    ui::place(Frame10, {
        {ChkBos,      "ChkBos",      "Teslim Tarihi", 100, 280, 1350, 255},
        {TxtTanimsiz, "TxtTanimsiz", "TANIMSIZ",     1500, 240, 1300, 315},
        {DtBos,       "DtBos",       "",             1500, 240, 1300, 315},
    });
    // The box only shows a word, so it takes neither typing nor focus, and the Tab key passes over
    // it.
    TxtTanimsiz->setLocked(true);
    TxtTanimsiz->setFocusPolicy(Qt::NoFocus);
    // Hidden to match the unticked ChkBos, since its click handler is not connected yet.
    DtBos->setVisible(false);
    ui::place(Frame9, {
        {Label28, "Label28", "Mesafe", 100, 340, 800, 255},
        {TxtMsf,  "TxtMsf",  "",      1000, 300, 1500, 315},
    });
    ui::place(Frame8, {
        {Label29,   "Label29",   "Yük Cinsi",     100, 340, 850, 255},
        {CmbMl,     "CmbMl",     "",             1000, 300, 3400, 315},
        {Command4,  "Command4",  "Yük Listesi",  4450, 300, 1200, 315},
        {Label30,   "Label30",   "Miktar",       5750, 340, 700, 255},
        {TxtMktr,   "TxtMktr",   "",             6450, 300, 1000, 315},
        {Label31,   "Label31",   "Birim",        7550, 340, 600, 255},
        {CmbBrm,    "CmbBrm",    "",             8150, 300, 1100, 315},
        {Label32,   "Label32",   "Miktar (Kg.)", 9350, 340, 1100, 255},
        {TxtMktrKg, "TxtMktrKg", "",            10450, 300, 1300, 315},
        {Label33,   "Label33",   "B.Fiyat",       100, 700, 850, 255},
        {TxtBrmFyt, "TxtBrmFyt", "",             1000, 660, 1400, 315},
        {Label34,   "Label34",   "P.Birim",      2500, 700, 750, 255},
        {CmbPr,     "CmbPr",     "",             3300, 660, 1000, 315},
        {Label35,   "Label35",   "Tutar",        4400, 700, 600, 255},
        {TxtTutar,  "TxtTutar",  "",             5000, 660, 1600, 315},
    });
    // Unlike the expense and advance currency boxes, this one gets its "YTL" in onLoad and not
    // here.
    fillList(CmbPr, kCurrencies);
    ui::place(Frame7, {
        {OpGon,    "OpGon",    "Gönderen ",    100, 260, 1350, 255},
        {OpAl,     "OpAl",     "Alıcı",       1500, 260, 1200, 255},
        {OpAr,     "OpAr",     "Aracı Firma",  100, 540, 1500, 255},
        {CmbAraci, "CmbAraci", "",             100, 780, 2700, 315},
    });
    // No debtor option is set at this point, so the intermediary's box starts closed.
    CmbAraci->setEnabled(false);
}

void SEFERTANIM::placeExpensePage(QWidget* page) {
    // The page has a total for each currency because the rows carry their own, and amounts in
    // different currencies cannot be added up in one box.
    ui::place(page, {
        {Frame2,   "Frame2",   "Masraflar",   60, 60, 14880, 1800},
        {GRID2,    "GRID2",    "",            60, 1950, 14880, 4100},
        {Label36,  "Label36",  "TUTAR (YTL)",  4000, 6190, 1200, 255},
        {TxtMsYtl, "TxtMsYtl", "0,00",         5250, 6150, 1500, 315},
        {Label37,  "Label37",  "TUTAR (USD)",  6900, 6190, 1200, 255},
        {TxtMsUsd, "TxtMsUsd", "0,00",         8150, 6150, 1500, 315},
        {Label38,  "Label38",  "TUTAR (EURO)", 9800, 6190, 1300, 255},
        {TxtMsEuro, "TxtMsEuro", "0,00",      11150, 6150, 1500, 315},
    });
    // Four rows, 360 apart: boxes at 260, 620, 980 and 1340, labels 40 lower. The buttons stand at
    // 1300 beside the last row, and with their height of 375 they end at 1675, inside the frame's
    // 1800.
    ui::place(Frame2, {
        {Label39,     "Label39",     "Evrak Tarihi",  100, 300, 1150, 255},
        {DtMsrf,      "DtMsrf",      "",             1250, 260, 1400, 315},
        {Label40,     "Label40",     "Masraf Cinsi", 2700, 300, 1250, 255},
        {CmbMasraf,   "CmbMasraf",   "",             3950, 260, 3000, 315},
        {Label41,     "Label41",     "Miktar",       7100, 300, 700, 255},
        {TxtLt,       "TxtLt",       "",             7850, 260, 1200, 315},
        {Label42,     "Label42",     "Tutar",        9200, 300, 600, 255},
        {TxtMsrfTtr,  "TxtMsrfTtr",  "",             9850, 260, 1500, 315},
        {Label43,     "Label43",     "P.Brm.",      11500, 300, 700, 255},
        {CmbPrBrm,    "CmbPrBrm",    "",            12250, 260, 1000, 315},
        {Label44,     "Label44",     "Vade Tarihi",   100, 660, 1150, 255},
        {DtVade,      "DtVade",      "",             1250, 620, 1400, 315},
        {Label45,     "Label45",     "Cari Hesap",   2700, 660, 1250, 255},
        {CmbAlFrm,    "CmbAlFrm",    "",             3950, 620, 3000, 315},
        {Label46,     "Label46",     "Evr.No.",      7100, 660, 750, 255},
        {TxtEvrNo,    "TxtEvrNo",    "",             7850, 620, 1200, 315},
        {Label47,     "Label47",     "Evr.Türü",     9200, 660, 850, 255},
        {CmbEvrTur,   "CmbEvrTur",   "",            10050, 620, 2600, 315},
        {Check2,      "Check2",      "KDV",         12800, 660, 800, 255},
        {Label48,     "Label48",     "Ülke",          100, 1020, 1150, 255},
        {CmbYer1,     "CmbYer1",     "",             1250, 980, 1400, 315},
        {Label49,     "Label49",     "Km",           2700, 1020, 1250, 255},
        {TxtKm,       "TxtKm",       "",             3950, 980, 1200, 315},
        {Label50,     "Label50",     "KDV",          7100, 1020, 700, 255},
        {CmbKdv,      "CmbKdv",      "18",           7850, 980, 1200, 315},
        {Label51,     "Label51",     "KDV Tutarı",   9200, 1020, 1050, 255},
        {TxtKdvTtr,   "TxtKdvTtr",   "",            10250, 980, 1500, 315},
        {Label76,     "Label76",     "Şehir",         100, 1380, 1150, 255},
        {CmbYer2,     "CmbYer2",     "",             1250, 1340, 1400, 315},
        {Label77,     "Label77",     "Ödeme Yeri",   2700, 1380, 1250, 255},
        {CmbOd,       "CmbOd",       "",             3950, 1340, 1500, 315},
        {BtnEkleMsrf, "BtnEkleMsrf", "Ekle",         9200, 1300, 1100, 375},
        {StyleButon5, "StyleButon5", "Yeni Masraf", 10400, 1300, 1300, 375},
        {Command2,    "Command2",    "Sil",         11800, 1300, 1000, 375},
    });
    fillList(CmbPrBrm, kCurrencies);
    // Set by text, so it has to be one of the entries filled in just above.
    CmbPrBrm->setText(QStringLiteral("YTL"));
    fillList(CmbOd, {QStringLiteral("KASA"), QStringLiteral("AVANS"), QStringLiteral("CARİ")});
    CmbOd->setText(QStringLiteral("KASA"));
    // Both VAT boxes start closed together. CmbKdv shows 18 even while closed, so its text alone
    // does not tell that an expense carries VAT.
    CmbKdv->setEnabled(false);
    TxtKdvTtr->setEnabled(false);
}

void SEFERTANIM::placeAdvancePage(QWidget* page) {
    // The lower part is a table of totals: a row for each currency, 370 apart from 5050, and four
    // columns, 1700 apart from 1200. The box names follow the rows, with no ending for YTL, then
    // Usd and Eur, so a new column needs three boxes.
    ui::place(page, {
        {Label52,     "Label52",     "İşlem Tarihi",   60, 160, 1100, 255},
        {DTAv,        "DTAv",        "",             1200, 120, 1400, 315},
        {Label53,     "Label53",     "İşlem Türü",   2750, 160, 1000, 255},
        {CmbAv,       "CmbAv",       "",             3800, 120, 1300, 315},
        {Label54,     "Label54",     "Tutar",        5250, 160, 600, 255},
        {TxtAv,       "TxtAv",       "0,00",         5900, 120, 1500, 315},
        {CmbAvP,      "CmbAvP",      "",             7450, 120, 1000, 315},
        {Label55,     "Label55",     "Cari Hesap",     60, 560, 1100, 255},
        {CmbAvCr,     "CmbAvCr",     "",             1200, 520, 3900, 315},
        {Label56,     "Label56",     "Açıklama",     5250, 560, 900, 255},
        {TxtAvAck,    "TxtAvAck",    "",             6200, 520, 3000, 315},
        {StyleButon7, "StyleButon7", "Ekle",         9400, 490, 1100, 375},
        {StyleButon12, "StyleButon12", "Yeni",      10600, 490, 1100, 375},
        {StyleButon8, "StyleButon8", "Sil",         11800, 490, 1100, 375},
        {GRID3,       "GRID3",       "",               60, 950, 14880, 3700},
        {Label57,     "Label57",     "MASRAFLAR",    1200, 4760, 1600, 255},
        {Label58,     "Label58",     "AVANS TUTAR",  2900, 4760, 1600, 255},
        {Label59,     "Label59",     "AVANS İADE",   4600, 4760, 1600, 255},
        {Label60,     "Label60",     "KALAN AVANS",  6300, 4760, 1600, 255},
        {Label61,     "Label61",     "YTL",            60, 5090, 1000, 255},
        {TxtAvMsrf,   "TxtAvMsrf",   "0,00",         1200, 5050, 1600, 315},
        {TxtTpAv,     "TxtTpAv",     "0,00",         2900, 5050, 1600, 315},
        {TxtTpAvA,    "TxtTpAvA",    "0,00",         4600, 5050, 1600, 315},
        {TxtFark,     "TxtFark",     "0,00",         6300, 5050, 1600, 315},
        {Label62,     "Label62",     "USD",            60, 5460, 1000, 255},
        {TxtAvMsrfUsd, "TxtAvMsrfUsd", "0,00",       1200, 5420, 1600, 315},
        {TxtTpAvUsd,  "TxtTpAvUsd",  "0,00",         2900, 5420, 1600, 315},
        {TxtTpAvAUsd, "TxtTpAvAUsd", "0,00",         4600, 5420, 1600, 315},
        {TxtFarkUsd,  "TxtFarkUsd",  "0,00",         6300, 5420, 1600, 315},
        {Label63,     "Label63",     "EURO",           60, 5830, 1000, 255},
        {TxtAvMsrfEur, "TxtAvMsrfEur", "0,00",       1200, 5790, 1600, 315},
        {TxtTpAvEur,  "TxtTpAvEur",  "0,00",         2900, 5790, 1600, 315},
        {TxtTpAvAEur, "TxtTpAvAEur", "0,00",         4600, 5790, 1600, 315},
        {TxtFarkEur,  "TxtFarkEur",  "0,00",         6300, 5790, 1600, 315},
    });
    fillList(CmbAv, {QStringLiteral("AVANS"), QStringLiteral("İADE")});
    // A fresh page stands on a paid-out advance in YTL; a return has to be chosen by the clerk.
    CmbAv->setText(QStringLiteral("AVANS"));
    fillList(CmbAvP, kCurrencies);
    CmbAvP->setText(QStringLiteral("YTL"));
}

void SEFERTANIM::placeFuelPage(QWidget* page) {
    // Frames9 is placed first because it is the parent of the entry fields, and it holds in turn
    // Frames2 and Frames3 for the two pairs of options.
    ui::place(page, {
        {Frames9, "Frames9", "",           60, 60, 14880, 2150},
        {GRID4,   "GRID4",   "",           60, 2300, 14880, 3600},
        {Label64, "Label64", "YAKIT TOPLAMI", 6000, 6040, 1500, 255},
        {TxtPet,  "TxtPet",  "0,00",        7550, 6000, 1500, 315},
        {Label65, "Label65", "TOPLAM TUTAR", 9300, 6040, 1400, 255},
        {TxtPetTp, "TxtPetTp", "0,00",     10750, 6000, 1800, 315},
    });
    ui::place(Frames9, {
        {Frames2,     "Frames2",     "",              100, 200, 2600, 850},
        {Frames3,     "Frames3",     "",              100, 1100, 2600, 850},
        {Label66,     "Label66",     "Tarih",        2900, 280, 1200, 255},
        {DtPet,       "DtPet",       "",             4150, 240, 1500, 315},
        {Label67,     "Label67",     "Cari Hesap",   2900, 640, 1200, 255},
        {CmbPetCr,    "CmbPetCr",    "",             4150, 600, 2400, 315},
        {Label68,     "Label68",     "Petrol Firması", 2900, 1000, 1200, 255},
        {CmbPet,      "CmbPet",      "",             4150, 960, 2400, 315},
        {Label69,     "Label69",     "Depo",         2900, 1360, 1200, 255},
        {CmbDp,       "CmbDp",       "",             4150, 1320, 2400, 315},
        {Label70,     "Label70",     "Yakıt",        6800, 280, 800, 255},
        {CmbStk,      "CmbStk",      "",             7650, 240, 2400, 315},
        {Label71,     "Label71",     "Açıklama",     6800, 640, 800, 255},
        {TxtPetAck,   "TxtPetAck",   "",             7650, 600, 2400, 315},
        {Label72,     "Label72",     "Miktar",      10250, 280, 800, 255},
        {TxtMktr1,    "TxtMktr1",    "0",           11100, 240, 1300, 315},
        {Label73,     "Label73",     "Birim",       10250, 640, 800, 255},
        {CmbYktBrm,   "CmbYktBrm",   "",            11100, 600, 1300, 315},
        {Label74,     "Label74",     "B.Fiyat",     10250, 1000, 800, 255},
        {TxtPetBf,    "TxtPetBf",    "0,00",        11100, 960, 1300, 315},
        {Label75,     "Label75",     "Tutar",       10250, 1360, 800, 255},
        {TxtPetTtr,   "TxtPetTtr",   "0,00",        11100, 1320, 1300, 315},
        {StyleButon9, "StyleButon9", "Ekle",        10250, 1700, 1100, 375},
        {StyleButon11, "StyleButon11", "Yeni",      11450, 1700, 1100, 375},
        {StyleButon10, "StyleButon10", "Sil",       12650, 1700, 1100, 375},
    });
    // The two choices, where the fuel comes from and whose vehicle takes it, sit in separate
    // frames so that each pair keeps a selection of its own. In one common frame, choosing Option1
    // would clear Option3.
    ui::place(Frames2, {
        {Option3, "Option3", "Firmadan",   100, 360, 1150, 255},
        {Option2, "Option2", "Depodan",   1350, 360, 1150, 255},
    });
    ui::place(Frames3, {
        {Option1, "Option1", "Firma Aracı", 100, 360, 1300, 255},
        {Option4, "Option4", "Dış Araç",  1450, 360, 1100, 255},
    });
    // Firmadan and Firma Aracı when the window opens; the account box waits for "Dış Araç".
    Option3->setValue(true);
    Option1->setValue(true);
    // Done by hand because the fuel options are not connected yet: setting Option1 above does not
    // close the account box by itself.
    CmbPetCr->setEnabled(false);
}

// Wires the buttons that the window answers itself; the parts connect their own fields and lines
// after this, from the constructor.
void SEFERTANIM::connectHandlers() {
    Command3->onClick = [this] { Command3Click(); };
    BtnYeni->onClick = [this] { BtnYeniClick(); };
    Command6->onClick = [this] { Command6Click(); };
    StyleButon11->onClick = [this] { Fuel.StyleButon11Click(); };
    // "Güzergah": the route picker, reached by its code.
    StyleButon2->onClick = [] { ui::forms().open(QStringLiteral("GUZERGAHLIST")); };
    // Only the visibility follows the tick here. The date keeps its value while hidden, so code
    // that reads DtBos has to look at ChkBos as well to know whether a delivery date is meant.
    ChkBos->onClick = [this] {
        DtBos->setVisible(ChkBos->value() == 1);
    };
}

// Two conditions have to hold: the form is not read-only and the save button is enabled. Disabling
// BtnKyt for another reason therefore also withdraws full rights from whatever asks here.
bool SEFERTANIM::fullRights() const { return !readOnly() && BtnKyt->isEnabled(); }

void SEFERTANIM::setDateByProgram(ui::DatePicker* picker, const QDate& day) {
    // The flag is up while setValue runs, so a handler called from within it can tell the
    // program's date from the clerk's. The guard puts back the previous value and not simply
    // false, so a nested call does not lower the flag too early, and an exception does not leave
    // it up.
    QScopedValueRollback guard(programDate_, true);
    picker->setValue(day);
    // A dispatch date the program writes is none the clerk would lose.
    if (picker == DtIrs) Head.noteShownDay();
}

// Goes through setDateByProgram so that the work date is not taken for a date the clerk entered.
void SEFERTANIM::setWorkDate(ui::DatePicker* picker) { setDateByProgram(picker, ui::WorkDate()); }

std::optional<QDate> SEFERTANIM::shownShipmentDate() const {
    const QDate day = DtSefer->value();
    // The minimum date is the picker's way of being empty. If the minimum is day D, D itself gives
    // nullopt and D + 1 is returned as a real date; callers have to handle the empty result and
    // not put a day in its place.
    if (!day.isValid() || day <= DtSefer->minimumDate()) return std::nullopt;
    return day;
}

void SEFERTANIM::onLoad() {
    UnsavedChanges = 0;
    CmbPr->setText(QStringLiteral("YTL"));
    // The dashboard's rates as they stand now; later changes there stay there.
    if (const std::optional<core::DayRates> day = core::dayRates()) {
        // Without rates for the day both boxes are left as they are, which is "0,0000" in a newly
        // built window.
        TxtDvz1Kur->setText(day->usd);
        TxtDvz2Kur->setText(day->euro);
    }
    // The order has to match the pages as the constructor filled them: loads 0, expenses 1,
    // advances 2, fuel 3. The loop below runs over the titles, so a further title needs a further
    // page.
    const QStringList captions{QStringLiteral("Yükleme Bilgisi"), QStringLiteral("Masraf Bilgisi"),
                               QStringLiteral("Avans Bilgisi"), QStringLiteral("Yakıt Takibi")};
    for (int i = 0; i < captions.size(); ++i) TabKontrol1->setTabText(i, captions[i]);
    TabKontrol1->setTab(0);
    // A company database that cannot be opened ends the load here.
    core::companyDb();
    // The hidden DtSefer gets the work date too, so a new shipment starts with a date instead of
    // the empty minimum. For DtIrs the same call also has Head note the day as shown.
    for (ui::DatePicker* d : {DtSefer, DtIrs, DtMsrf, DtBos, DtVade, DTAv, DtPet, DTC, DTV}) setWorkDate(d);
    GRD1DZN();
    GRD2DZN();
    GRD3DZN();
    GRD4DZN();
    setFormSizeResizable(15375, 9960);
    raise();
    // The same reset that "Yeni Yük" ends with, here without a question because the clerk has
    // typed nothing yet.
    YENYUK();
    // The window opens where "Yeni" leaves the clerk: on the carnet, whose Enter leads on.
    TxtIrs->setFocus();
    // Has to stay last: the steps above change boxes and dates, and the state noted here is the
    // one later changes are measured against. A box filled after this call would look like the
    // clerk's typing and bring up the question on an untouched window.
    nothingUnsaved();
}

// An empty list is skipped, as it has not been filled yet and has nothing outdated to show.
void SEFERTANIM::onActivate() {
    // Back from a card that saved goods or units: the lists already filled take
    // them in now, as the focus may already sit in one of them.
    if (CmbMl->listCount() > 0) Lines.fillGoodsList();
    // Tested apart from the goods, since one list can be filled while the other is still empty.
    if (CmbBrm->listCount() > 0) Lines.fillUnitList();
}

// All five questions are worded so that "Evet" gives up the unsaved work and "Hayır" keeps it. The
// callers act on Yes alone, so a text turned the other way round would throw work away on "Hayır".
const QString SEFERTANIM::CloseQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Çıkış İşlemi Yapıyorsunuz. Çıkış İşlemi Yapılsın mı?");
const QString SEFERTANIM::NewQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Yeni Kayıt İşlemi Yapıyorsunuz. Yeni Kayıt İşlemi Yapılsın mı?");
// For a line that is not in the grid: agreeing loses everything typed in the editor.
const QString SEFERTANIM::NewLineQuestion =
    QStringLiteral("Yazılan Yük Satırı Eklenmedi. Yük Satırı Silinip Yeni Yük Satırına Geçilsin mi?");
// For a stored line picked into the editor: agreeing loses the change, while the row in the grid
// stays.
const QString SEFERTANIM::LineChangeQuestion =
    QStringLiteral("Yük Satırında Yapılan Değişiklikler Eklenmedi. Değişiklikler Bırakılıp Yeni Yük Satırına Geçilsin mi?");
const QString SEFERTANIM::LoadQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Başka Bir Sefer Açıyorsunuz. Sefer Açılsın mı?");

// The rates are not among them: a loaded shipment brings its own, and the
// dashboard's stand for a new one.
QStringList SEFERTANIM::headTexts() const {
    // Compared as a whole list with ShownHead, so the order matters only in being the same each
    // time. Since texts are compared and not keystrokes, a container number changed from "A1" to
    // "A12" and back to "A1" counts as unchanged.
    QStringList texts;
    for (const ui::TextBox* box : {TxtIrs, TxtKnt, TxtKSNo, TxtPozNo}) texts << box->text();
    // The boxes are read by their text and not by their position, so a list filled again in
    // another order does not count as a change.
    for (const ui::ComboBox* box : {CmbTasTur, CmbPlk, CmbPlk2, CmbSfr, CmbKBilg}) texts << box->text();
    return texts;
}

// Makes the present state the clean one, so the boxes have to show their final values before it is
// called. It does not touch the load editor: a line typed there and not added still counts as
// unsaved afterwards.
void SEFERTANIM::nothingUnsaved() {
    UnsavedChanges = 0;
    ShownHead = headTexts();
    Head.noteShownDayAndRates();
}

// The lines, the header's boxes, its dispatch date and rates, and a load line
// typed into the editor and not added.
bool SEFERTANIM::mayDropUnsaved(const QString& question) {
    // One of the four signs is enough. The flag has to be raised by whoever changes the lines,
    // while the other three are worked out at this moment, so typing in the header needs no
    // handler to mark it.
    const bool unsaved = UnsavedChanges == 1 || headTexts() != ShownHead || Head.dayOrRatesChanged() ||
                         Lines.editorHoldsTyping();
    // With nothing unsaved the answer is true and no message appears. Otherwise only an explicit
    // Yes allows the drop; any other answer keeps the work.
    return !unsaved || ui::msgBox(question, ui::Buttons::YesNo) == ui::Answer::Yes;
}

void SEFERTANIM::Command3Click() {
    if (!mayDropUnsaved(CloseQuestion)) return;
    // The last statement on purpose of safety in order: the window may be gone once it is
    // unloaded, so no member should be used after this.
    ui::forms().unload<SEFERTANIM>();
}

void SEFERTANIM::Command6Click() {
    // "Yeni Yük" empties the editor: a line typed there and not added is
    // dropped only when the clerk agrees; a stored line picked into it keeps
    // its row, only the change is dropped, and the question says so. "Hayır"
    // leaves the line as typed and the clerk typing on in the box typed in
    // (a space on "Yeni Yük" would ask again).
    if (Lines.editorHoldsTyping()) {
        // Noted before the message box opens, because the box takes the focus and the place of the
        // caret could not be found afterwards.
        const ui::KeptCaret kept = typingSpot_.keep();
        // A filled TxtRow means a stored row was picked. With "3" in it the clerk is asked about
        // the change to that row; with "" or only spaces, about losing a new line.
        const bool picked = !Lines.controls().TxtRow->text().trimmed().isEmpty();
        if (ui::msgBox(picked ? LineChangeQuestion : NewLineQuestion, ui::Buttons::YesNo) != ui::Answer::Yes) {
            ui::restoreCaret(kept);
            return;
        }
    }
    // Reached when the editor held no typing or the clerk agreed to drop it. Rows already in the
    // grids and the header are not part of the question, so mayDropUnsaved is not used here.
    YENYUK();
}

// The question is asked only while the form is loaded; otherwise the close goes straight to the
// base class.
void SEFERTANIM::closeEvent(QCloseEvent* e) {
    // The title bar's close button asks as "Çıkış" does.
    if (isLoaded() && !mayDropUnsaved(CloseQuestion)) {
        // Ignoring the event makes Qt keep the window open, and the return keeps the base class
        // from doing its closing work for a window that stays.
        e->ignore();
        return;
    }
    ui::Form::closeEvent(e);
}

