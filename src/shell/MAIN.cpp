/*
 * Builds the dashboard and connects its buttons, rate boxes and bare surface to the rest of the
 * program. The constructor places the labels, boxes and frames first, then buildShortcuts fills
 * the frames from one row description per button, each carrying the opening that shell::openModule
 * runs on a click. The text of the two rate boxes is what other windows work with: onLoad
 * publishes it, later edits publish it again, and onUnload withdraws it.
 */
#include "shell/MAIN.h"

#include "core/dayrates.h"
#include "platform/forms/basics.h"
#include "platform/text/format.h"
#include "session/rights.h"
#include "shell/openers.h"
#include "shell/rates.h"

namespace {

using shell::ModuleButton;
using T = rights::Treatment;
using A = rights::Afterwards;

// The spelling differs between the lists (SIL in Upper, Sil_ in Users), so they cannot be merged;
// each row must pass the names that belong to its own window.
const QStringList Std{"BtnKyt", "BtnSil", "BtnYeni"};
const QStringList Upper{"KAYDET", "SIL", "YENI"};
const QStringList Users{"KAYDET", "Sil_", "YENI", "DC"};

// Button rows of one frame stand 480 twips apart from 720 down.
constexpr int rowTop(int row) { return 720 + 480 * (row - 1); }

}  // namespace

MAIN::MAIN() : Form("MAIN") {
    setCaption(QStringLiteral("Anaform"));
    // No border and no title bar: the user can neither move nor close the dashboard.
    setBorderStyle(ui::BorderStyle::None);
    declare({.backdrop = true});
    setFormSize(15195, 10095);
    setBackColor(ui::windowBackground());
    // Placing fills the member pointers, so nothing below may touch a label, box or frame before
    // this call.
    ui::place(this, {
        {Label1, "Label1", "Kuvel Uluslararası Dravonik 3.0", 720, 120, 4935, 375},
        {Label4, "Label4", "", 720, 480, 7815, 375},
        {StyleButon4, "StyleButon4", "Kurları Yenile", 10800, 120, 1215, 255},
        {StyleButon5, "StyleButon5", "Kurları Kaydet", 12240, 120, 1215, 255},
        {Label2, "Label2", "Usd Kuru", 10800, 600, 1215, 255},
        {TxtDvz1Kur, "TxtDvz1Kur", "0,0000", 12000, 480, 1455, 315},
        {Label3, "Label3", "Euro Kuru", 10800, 960, 1215, 255},
        {TxtDvz2Kur, "TxtDvz2Kur", "0,0000", 12000, 840, 1455, 315},
        {Frame1, "Frame1", "İŞLEMLER", 720, 1320, 4095, 6135},
        {Frame2, "Frame2", "TANIMLAR", 5040, 1320, 4095, 6135},
        {Frame3, "Frame3", "RAPORLAR", 9360, 1320, 4095, 6135},
    });
    const QColor grey(128, 128, 128);
    Label1->setForeColor(grey);
    Label4->setForeColor(grey);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    Label4->setFont(f);

    // Command15 is still null until this call has created the buttons, so its key handler can only
    // be set afterwards.
    buildShortcuts();
    // The button's one-argument notification (its key press; the key is not read) keeps the dashboard at the back.
    Command15->onKeyPress = [this](int&) { sendToBack(); };

    StyleButon4->onClick = [] { RefreshExchangeRates(); };
    StyleButon5->onClick = [] { shell::SaveTypedRates(); };
    for (ui::TextBox* box : {TxtDvz1Kur, TxtDvz2Kur}) {
        // Either box publishes both rates, so the pair stays together. A change made before the
        // window is loaded publishes nothing; onLoad makes up for it with its own publishRates
        // call.
        box->onChange = [this] {
            if (isLoaded()) publishRates();
        };
        // The handler captures the pointer by value: the loop variable is gone by the time the box
        // loses the focus.
        box->onLostFocus = [box] {
            // Leaving a box shows the typed rate in the rate pattern; text that is no
            // number brings the page's (or the stored) rates back instead. Nothing is stored.
            if (const auto v = text::parseNumber(box->text()))
                box->setText(text::formatNumber(*v, core::RatePattern));
            else
                RefreshExchangeRates();
        };
    }
}

// Each row becomes a ModuleButton that names the member to fill, and placeButtons creates the
// button and sets its click. The frames must already have been placed.
void MAIN::buildShortcuts() {
    // The module whose rights are checked comes before the window to open, the reverse of
    // shell::opening, which takes the window first. Both are plain strings, so swapping them
    // compiles without complaint and shows only where the two differ, as for Command13. A row has
    // no rate gate unless its last argument says true.
    const auto row = [](ui::Button*& member, const char* name, const char* caption, int r, const char* module,
                        const char* window, T t, QStringList switched, A after, bool rateGate = false) {
        // The row number counts from 1: row 10 gives a top of 720 + 480 * 9 = 5040, and a button
        // 495 high then ends at 5535, inside the frame's 6135. The member goes in as a reference,
        // so placeButtons writes the new button straight into this form's field.
        return ModuleButton{member, name, QString::fromUtf8(caption), rowTop(r),
                            shell::opening(window, module, t, std::move(switched), after), rateGate};
    };
    // ModuleButton holds a reference and so can be copied but not assigned; only the opening
    // inside the copy is replaced.
    const auto cari = [](ModuleButton b) {
        b.opening = shell::closingAccountListOnRefusal(b.opening);
        return b;
    };
    // Command1 is the only row here behind the rate gate: a click on it goes no further unless the
    // rates pass the check. StyleButon11 spells out its list because it needs the Users names
    // without DC.
    shell::placeButtons(Frame1, {
        row(StyleButon8, "StyleButon8", "Karne Tanımları", 1, "KARNETANIM", "KARNETANIM", T::LockNewRecord, Std, A::ToBack),
        row(Command1, "Command1", "Sevkiyat Girişi", 2, "SEFERTANIM", "SEFERTANIM", T::Lock, Std, A::ToBack, true),
        row(Command3, "Command3", "Sevkiyat Listesi", 3, "SEFERLIST", "SEFERLIST", T::ShowEnter, {}, A::ToBack),
        cari(row(Command4, "Command4", "Cari", 4, "CARIHESAPEKSTRESI", "CARIHESAPEKSTRESI", T::ShowEnter, {},
                 A::ToBack)),
        row(Command14, "Command14", "Yakıt Alım", 5, "YAKITALIM", "YAKITALIM", T::LockNewRecord, Std, A::ToBack),
        row(Command15, "Command15", "Araç Giderleri", 6, "ARACGIDER", "ARACGIDER", T::LockNewRecord, Std, A::ToBack),
        row(Command16, "Command16", "Diğer Giderler", 7, "GENELGIDER", "GENELGIDER", T::LockNewRecord, Std, A::ToBack),
        row(StyleButon11, "StyleButon11", "Form Dizaynları", 8, "FORMDIZAYN", "FORMDIZAYN", T::Lock,
            {"KAYDET", "Sil_", "YENI"}, A::Stays),
        row(StyleButon13, "StyleButon13", "Şablon Güncellemeleri", 9, "SABLONYENILE", "SABLONYENILE", T::Show, {},
            A::Stays),
    });
    // StyleButon10 is the other row with the rate gate; the remaining definition windows open
    // whatever the rate boxes hold.
    shell::placeButtons(Frame2, {
        row(Command6, "Command6", "Firma Tanımları", 1, "SIRKETBILGILERI", "SIRKETBILGILERI", T::LockEnter, {"KAYDET"},
            A::ToBack),
        row(Command7, "Command7", "Müşteri Tanımları", 2, "CARIKART", "CARIKART", T::LockNewRecord, Upper, A::ToBack),
        row(Command8, "Command8", "Şoför Tanımları", 3, "SOFORTANIM", "SOFORTANIM", T::LockNewRecord, Std, A::ToBack),
        row(Command9, "Command9", "Araç Tanımları", 4, "ARACTANIM", "ARACTANIM", T::LockNewRecord, Std, A::ToBack),
        row(Command10, "Command10", "Mal Tanımları", 5, "MALTANIM", "MALTANIM", T::LockNewRecord, Std, A::ToBack),
        row(Command11, "Command11", "Masraf Tanımları", 6, "MASRAFTANIM", "MASRAFTANIM", T::LockNewRecord, Std,
            A::ToBack),
        row(Command12, "Command12", "Birim Tanımları", 7, "BRMTANIM", "BRMTANIM", T::LockNewRecord, Std, A::ToBack),
        row(StyleButon10, "StyleButon10", "Hizmet Tanımları", 8, "HIZMETTANIM", "HIZMETTANIM", T::Lock, Upper,
            A::ToBack, true),
        row(Command17, "Command17", "Kullanıcı Tanımları", 9, "KULLANICILAR", "KULLANICILAR", T::LockNewRecord, Users,
            A::ToBack),
        // The city window is guarded by the shipment entry's rights.
        row(Command13, "Command13", "Şehirler", 10, "SEFERTANIM", "SEHIRLER", T::LockEnter, {"BtnKyt", "BtnDzn"},
            A::ToBack),
    });
    // StyleButon6 alone asks for WatchListToFront instead of sending the dashboard to the back.
    // Rows with T::Show or T::ShowEnter pass an empty list, the Lock treatments name what they
    // switch.
    shell::placeButtons(Frame3, {
        row(Command20, "Command20", "Taşıma Sözleşmesi", 1, "YDTASIMASOZLESMESI", "YDTASIMASOZLESMESI", T::LockEnter,
            {"BtnKyt", "BtnSil"}, A::ToBack),
        row(Command5, "Command5", "İcmal", 2, "ICMAL", "ICMAL", T::ShowEnter, {}, A::ToBack),
        row(StyleButon1, "StyleButon1", "Gelir Gider Tablosu", 3, "GELIRGIDER", "GELIRGIDER", T::Show, {}, A::ToBack),
        row(StyleButon3, "StyleButon3", "CMR", 4, "CMR", "CMR", T::LockEnter, {"BtnKyt", "BtnSil"}, A::ToBack),
        row(StyleButon6, "StyleButon6", "Belge Kontrolü", 5, "BELGEKONTROL", "BELGEKONTROL", T::Show, {},
            A::WatchListToFront),
        row(StyleButon7, "StyleButon7", "AVIS", 6, "AVIS", "AVIS", T::LockEnter, {"BtnKyt", "BtnSil"}, A::ToBack),
        row(StyleButon9, "StyleButon9", "Müşteri Listesi", 7, "MUSTERILIST", "MUSTERILIST", T::Show, {}, A::ToBack),
        row(StyleButon12, "StyleButon12", "Sevk Ekstresi", 8, "SEVKEKSTRE", "SEVKEKSTRE", T::Show, {}, A::ToBack),
    });
}

// Windows take the day's rates from what the boxes show, as they show it,
// while the dashboard is loaded.
void MAIN::publishRates() {
    // The rates travel as text, not as numbers, so a window asking in the middle of typing can
    // receive a half-entered rate and has to cope with it.
    core::publishDayRates(core::DayRates{TxtDvz1Kur->text(), TxtDvz2Kur->text()});
}

// A cancelled unload leaves the dashboard open, so its rates must stay published. Otherwise the
// empty optional withdraws them, and no window goes on using the rates of a closed dashboard.
void MAIN::onUnload(bool& cancel) {
    if (!cancel) core::publishDayRates(std::nullopt);
}

// Publishing comes first so that the starting text of the boxes, 0,0000 from the constructor, is
// available even when the refresh changes neither box.
void MAIN::onLoad() {
    publishRates();
    // The page is fetched synchronously, so no earlier request can still be pending here.
    RefreshExchangeRates();
}

// Presses on the frames and controls stay theirs: only the bare surface sends the dashboard back.
void MAIN::onMouseDown(int, int, int, int) { sendToBack(); }
void MAIN::onClick() { sendToBack(); }
void MAIN::onDblClick() { sendToBack(); }
