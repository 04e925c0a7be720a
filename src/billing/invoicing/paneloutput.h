#pragma once
// The two outputs of the statement's invoice panel ("Fatura Yazdır" and
// "Detay Ekstre"), without widgets: the panel hands over what it shows, the
// account by its id (the statement's MID1). Each reads the card and the rows
// it needs first, fetches the template (EnsureTemplate), fills the book in
// memory and hands it to the user only when it is whole: a failure throws and
// leaves no file. Nothing is written to the database, and no transaction is
// open meanwhile.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace db { class Connection; }

namespace billing::invoicing {

// What an output did; the panel shows the message of a refusal (panelOutputMessage).
enum class PanelOutput { Shown, NeedsNumber, NoAccount };
// "Lütfen Önce Fatura Seçiniz", "İlgili Hesap Bulunamadı"; "" for Shown.
QString panelOutputMessage(PanelOutput o);

// The panel's invoice as shown: the total boxes in the order YTL, USD, EURO.
struct PanelInvoice {
    QString accountId;    // MID1 of the statement's account
    QString number;       // TxtFtr: only the print's precondition, not printed
    QDate date;
    QString currency;     // "YTL", "USD" or "EURO"
    QString service;
    QString net[3], vat[3], gross[3];
};
// The invoice into the currency's template through the "FATURA" layout.
// NeedsNumber for an empty number (nothing read, nothing opened).
PanelOutput printPanelInvoice(db::Connection& c, const PanelInvoice& in);

// The letter's inputs: the statement's account and period, the panel's number
// and date, the marked rows of the shown list (the list's row index and its
// cells 0 to 12 as shown), the YTL total boxes.
struct PanelLetter {
    QString accountId, accountTitle;
    QDate from, to;
    QString number;
    QDate date;
    QList<std::pair<int, QStringList>> marked;
    QString net, vat, gross;
};
// Which list the letter takes: the international one for the mode "Sevkiyat"
// (blanks around it allowed), the domestic one for any other mode text.
bool letterTakesInternationalList(const QString& modeText);
// The letter into "SevkDty.xls". NoAccount when no live card has the id.
PanelOutput writePanelLetter(db::Connection& c, const PanelLetter& in);

}  // namespace billing::invoicing
