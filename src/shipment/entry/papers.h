#pragma once
// The transport papers of the shipment entry window: "CMR" hands the selected
// load line to the CMR window, "Raporlar" opens the notice chooser, whose
// "Gönder" runs one of the notices (AVIS, arrival and departure). The window
// owns it and hooks it in from its constructor; it works on the window's
// controls.
class SEFERTANIM;
namespace ui { class Form; }

namespace shipment::entry {

class TransportPapers {
public:
    explicit TransportPapers(SEFERTANIM& window) : w(window) {}
    // Hooked in by the window's constructor.
    void connectDocuments();

    // "Raporlar": the notice chooser RPR, whose "Gönder" runs one of the four below.
    void StyleButon1Click();
    // "CMR": the selected load line into the CMR window, under the rights of "CMR".
    void StyleButon3Click();
    // The open CMR window filled from the load line in the editor and the header.
    void CMRGONDER();
    // The AVIS window opened under the rights of "AVIS" and filled from the shipment.
    void GONDAVIS();
    // The notices into their templates, each run its own file shown to the user:
    // every load line ("AVIS.xls"), arrival ("Vrsihb.xls"), departure ("Cksihb.xls").
    void TOPLUAVIS();
    void VRSIHB();
    void CKSIHB();

private:
    void fillAvis(ui::Form* avis);
    void writeNotice(bool arrival);
    // The notice, or the message that a party's title names several cards.
    void noticeOrRefusal(bool arrival);

    SEFERTANIM& w;
};

}  // namespace shipment::entry
