// The shipment on screen handed to the transport papers: "CMR" and the AVIS
// notice fill the CMR and AVIS windows, "Raporlar" offers the notices, and the
// Toplu Avis, arrival and departure notices are written into their templates.
//
// The document windows come after the shipment, so they are reached by their
// code names and their boxes by the names they publish (CMR.h, AVIS.h); this
// folder includes nothing of theirs. Every read (cards, delivery addresses, the
// company record) ends before a window or a book is written, so a failed read
// leaves both as they were; the notices write no table and hold no statement
// while the template is fetched or the book written, saved or opened.
#include <QLatin1String>
#include <optional>

#include "company/store.h"
#include "company/templates.h"
#include "core/context.h"
#include "core/money.h"
#include "masterdata/accounts/heldbox.h"
#include "masterdata/accounts/store.h"
#include "masterdata/codes/store_addresses.h"
#include "platform/apperror.h"
#include "platform/excel/output.h"
#include "platform/excel/workbook.h"
#include "platform/forms/basics.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "session/rights.h"
#include "shipment/columns.h"
#include "shipment/entry/SEFERTANIM.h"

using shipment::entry::TransportPapers;

namespace {
namespace handoff {

namespace grid1 = shipment::columns::grid1;

// A named control of another window, of the kind asked for. A box the window
// does not have (renamed there) is an error, never a silent gap in the note.
template <class T>
T* control(ui::Form* w, const char* name) {
    auto* c = dynamic_cast<T*>(w->findChild<QWidget*>(QLatin1String(name)));
    if (!c)
        throw AppError(err::ItemNotFound,
                       QStringLiteral("%1 penceresinde %2 bulunamadı").arg(w->codeName(), QLatin1String(name)));
    return c;
}

// Writes a box, combo or memo of another window as the program writes: its
// change step runs, no completion.
void writeBox(ui::Form* w, const char* name, const QString& text) {
    QWidget* c = w->findChild<QWidget*>(QLatin1String(name));
    if (auto* b = dynamic_cast<ui::TextBox*>(c)) return b->setText(text);
    if (auto* b = dynamic_cast<ui::ComboBox*>(c)) return b->setText(text);
    if (auto* b = dynamic_cast<ui::MemoBox*>(c)) return b->setText(text);
    throw AppError(err::ItemNotFound,
                   QStringLiteral("%1 penceresinde %2 bulunamadı").arg(w->codeName(), QLatin1String(name)));
}

// A window that shows a stored record is first cleared by its own "Yeni", so the
// shipment's note is saved as a new record instead of over the one on screen.
// False when the record stays: the user kept its unsaved changes, and the
// hand-off must write nothing into it, or a later save would overwrite it.
bool startNewRecord(ui::Form* w, const char* keyBox) {
    ui::TextBox* key = control<ui::TextBox>(w, keyBox);
    if (key->text().trimmed().isEmpty()) return true;
    control<ui::Button>(w, "BtnYeni")->press();
    return key->text().trimmed().isEmpty();
}

// The delivery address a hidden address box names: empty, "0" or no whole
// number is none (no row has such an ID).
std::optional<codes::store::AddressShown> chosenAddress(db::Connection& c, const QString& idText) {
    const QString id = idText.trimmed();
    if (id.isEmpty() || id == QLatin1String("0")) return std::nullopt;
    bool whole = false;
    const qint64 key = id.toLongLong(&whole);
    if (!whole) return std::nullopt;
    return codes::store::addressById(c, key);
}

// The rows of the Toplu Avis: each load line's cells with the addresses read for it.
struct BulkLine {
    QStringList cells;
    QString senderAddress, receiverAddress, unloadAddress, unloadCode;
};

// What an arrival or departure notice writes, all read before the book opens.
struct NoticeData {
    QString senderTitle, senderContact, receiverTitle, address;
    double weight = 0;
    company::store::Company company;
};

}  // namespace handoff
}  // namespace

void TransportPapers::connectDocuments() {
    w.StyleButon1->onClick = [this] { StyleButon1Click(); };
    w.StyleButon3->onClick = [this] { StyleButon3Click(); };
}

namespace {

// A party's title that several live cards have, held by none: the message
// naming their codes, shown instead of the paper.
struct SharedTitle {
    QString message;
};

// The card a party box names (shipment::entry::cardkeys::cardOfBox), read for
// paper: its full title, address and contact. A title several live cards have,
// held by none, is refused naming their codes (SharedTitle).
std::optional<accounts::store::CardTitleAndAddress> paperCardOfBox(db::Connection& c, const ui::ComboBox* box,
                                                                   const QString& where) {
    const auto named = shipment::entry::cardkeys::cardOfBox(box, where);
    if (!named.sharedTitle.isEmpty()) throw SharedTitle{named.sharedTitle};
    if (!named.id) return std::nullopt;
    return accounts::store::liveCardAddressOf(c, *named.id);
}

}  // namespace

void TransportPapers::StyleButon1Click() { ui::forms().open(QStringLiteral("RPR")); }

void TransportPapers::StyleButon3Click() {
    if (w.TxtRow->text().trimmed().isEmpty()) {
        ui::msgBox(QStringLiteral("Lütfen Önce bir yükleme işlemi seçiniz."));
        return;
    }
    rights::Opening o;
    o.windowCode = QStringLiteral("CMR");
    o.moduleCode = QStringLiteral("CMR");
    o.treatment = rights::Treatment::Lock;
    o.switched = {QStringLiteral("BtnKyt"), QStringLiteral("BtnSil")};
    o.afterwards = rights::Afterwards::ToBack;
    o.afterShown = [this](ui::Form*, int) { CMRGONDER(); };
    OpenWithRights(o);
}

void TransportPapers::CMRGONDER() {
    using namespace handoff;
    ui::Form* cmr = ui::forms().findLoaded(QStringLiteral("CMR"));
    if (!cmr) return;
    db::Connection& c = core::companyDb();
    std::optional<accounts::store::CardTitleAndAddress> sender, receiver;
    try {
        sender = paperCardOfBox(c, w.CmbGon, QStringLiteral("Gönderen"));
        receiver = paperCardOfBox(c, w.CmbAl, QStringLiteral("Alıcı"));
    } catch (const SharedTitle& shared) {
        ui::msgBox(shared.message);
        return;
    }
    const auto loading = chosenAddress(c, w.TxtAdr1->text());
    const auto unloading = chosenAddress(c, w.TxtAdr2->text());

    if (!startNewRecord(cmr, "TxtNo")) return;
    // A name that is no live card (typed by hand) leaves its address boxes as they are.
    if (sender) {
        writeBox(cmr, "TxtGndAdr", sender->Adres.value_or(QString()));
        writeBox(cmr, "TxtYukYeri", sender->Adres.value_or(QString()));
    }
    if (receiver) {
        writeBox(cmr, "TxtAlcAdr", receiver->Adres.value_or(QString()));
        writeBox(cmr, "TxtBosYeri", receiver->Adres.value_or(QString()));
    }
    if (loading) writeBox(cmr, "TxtYukYeri", loading->Adres);
    if (unloading) writeBox(cmr, "TxtBosYeri", unloading->Adres);
    writeBox(cmr, "TxtKrn", w.TxtIrs->text());
    writeBox(cmr, "CmbGndAd", w.CmbGon->text());
    writeBox(cmr, "CmbAlcAd", w.CmbAl->text());
    writeBox(cmr, "TxtGndIl", w.CmbYukIlce->text());
    writeBox(cmr, "TxtAlcIl", w.CmbBosIlce->text());
    writeBox(cmr, "TxtGndUlke", w.CmbYuk->text());
    writeBox(cmr, "TxtAlcUlke", w.CmbBos->text());
    writeBox(cmr, "CmbPlk", w.CmbPlk->text());
    writeBox(cmr, "TxtAgr", w.TxtMktrKg->text());
    control<ui::DatePicker>(cmr, "DtDTrh")->setValue(w.DtIrs->value());
}

void TransportPapers::GONDAVIS() {
    ui::trap([this] {
        rights::Opening o;
        o.windowCode = QStringLiteral("AVIS");
        o.moduleCode = QStringLiteral("AVIS");
        o.treatment = rights::Treatment::LockEnter;
        o.switched = {QStringLiteral("BtnKyt"), QStringLiteral("BtnSil")};
        o.afterwards = rights::Afterwards::ToBack;
        o.afterShown = [this](ui::Form* avis, int) { fillAvis(avis); };
        OpenWithRights(o);
    });
}

void TransportPapers::fillAvis(ui::Form* avis) {
    using namespace handoff;
    const auto unloading = chosenAddress(core::companyDb(), w.TxtAdr2->text());

    if (!startNewRecord(avis, "TxtKyt")) return;
    if (unloading) writeBox(avis, "TxtAbl", unloading->Adres);
    writeBox(avis, "TxtZl", w.CmbGmrk1->text() + u' ' + w.CmbGmrkAdr1->text());
    writeBox(avis, "CmbFrm", w.CmbGon->text().trimmed());
    writeBox(avis, "CmbTo", w.CmbAl->text().trimmed());
    // The parties' boxes hold the cards the shipment's boxes name: the notice
    // prints those, never another branch of their title.
    for (const auto& [from, to] : {std::pair{w.CmbGon, "CmbFrm"}, std::pair{w.CmbAl, "CmbTo"}}) {
        ui::ComboBox* box = control<ui::ComboBox>(avis, to);
        const auto named = shipment::entry::cardkeys::cardOfBox(from, QString());
        accounts::heldbox::hold(box, box->text(), named.id.value_or(QString()));
    }
    control<ui::DatePicker>(avis, "DtDatum")->setValue(w.DtIrs->value());
    writeBox(avis, "TxtBrt", w.TxtTpKg->text().trimmed());
    writeBox(avis, "CmbPlk", w.CmbPlk->text());
    writeBox(avis, "TxtWr", w.TxtTpTtr->text().trimmed());
    writeBox(avis, "TxtStd", w.CmbYukIlce->text().trimmed());
}

void TransportPapers::TOPLUAVIS() {
    ui::trap([this] {
        using namespace handoff;
        const QString name = QStringLiteral("AVIS.xls");
        EnsureTemplate(name);
        std::vector<BulkLine> lines;
        try {
            db::Connection& c = core::companyDb();
            // The card each line holds; a title several live cards have, held
            // by none (typed anew), is refused naming the line.
            const auto addressOf = [&](int row, int column, const QString& where) {
                const auto named = shipment::entry::cardkeys::cardOfCell(
                    w, w.GRID1, row, column, QStringLiteral("%1. Yük Satırı, %2").arg(row).arg(where));
                if (!named.sharedTitle.isEmpty()) throw SharedTitle{named.sharedTitle};
                const auto card = named.id ? accounts::store::liveCardAddressOf(c, *named.id) : std::nullopt;
                return card ? card->Adres.value_or(QString()) : QString();
            };
            for (int r = 1; r < w.GRID1->Rows() && !w.GRID1->TextMatrix(r, grid1::Sender).isEmpty(); ++r) {
                BulkLine l;
                for (int col = 0; col < w.GRID1->Cols(); ++col) l.cells << w.GRID1->TextMatrix(r, col);
                while (l.cells.size() < grid1::Count) l.cells << QString();
                l.senderAddress = addressOf(r, grid1::Sender, QStringLiteral("Gönderen"));
                l.receiverAddress = addressOf(r, grid1::Receiver, QStringLiteral("Alıcı"));
                l.unloadAddress = l.receiverAddress;
                if (const auto chosen = chosenAddress(c, l.cells[grid1::UnloadAddress])) {
                    l.unloadAddress = chosen->Adres;
                    l.unloadCode = chosen->Adr_Kd;
                }
                lines.push_back(std::move(l));
            }
        } catch (const SharedTitle& shared) {
            ui::msgBox(shared.message);
            return;
        }

        excel::Workbook book = excel::Workbook::open(templatePath(name));
        excel::Sheet s = book.sheet(1);
        const auto put = [&](const QString& cell, const QString& text) { s.setText(excel::CellAddress(cell), text); };
        put(QStringLiteral("B3"), w.CmbPlk->text().trimmed());
        put(QStringLiteral("B4"), w.TxtIrs->text().trimmed());
        put(QStringLiteral("B5"), w.TxtSfrNo->text().trimmed());
        s.setDate(excel::CellAddress(QStringLiteral("D4")), w.DtIrs->value());
        put(QStringLiteral("D5"), w.CmbSfr->text().trimmed());
        const QString sep = QStringLiteral(" / ");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const BulkLine& l = lines[i];
            const auto& g = l.cells;
            const QString row = QString::number(9 + i);
            s.setNumber(excel::CellAddress(QLatin1String("A") + row), double(i + 1));
            put(QLatin1String("B") + row, g[grid1::Sender] + sep + l.senderAddress + u' ' + g[grid1::LoadCity] + u' ' +
                                              g[grid1::LoadPlace]);
            put(QLatin1String("C") + row, sep + g[grid1::Weight] + QStringLiteral(" KG."));
            put(QLatin1String("D") + row, g[grid1::Receiver] + sep + l.receiverAddress + u' ' + g[grid1::UnloadCity] +
                                              u' ' + g[grid1::UnloadPlace]);
            if (!g[grid1::ExitCustoms].isEmpty())
                put(QLatin1String("E") + row, g[grid1::ExitCustoms] + sep + g[grid1::ExitCustomsAddress]);
            if (!g[grid1::ArrivalCustoms].isEmpty())
                put(QLatin1String("F") + row, g[grid1::ArrivalCustoms] + sep + g[grid1::ArrivalCustomsAddress]);
            put(QLatin1String("G") + row, g[grid1::Receiver] + sep + l.unloadCode + u' ' + l.unloadAddress + u' ' +
                                              g[grid1::UnloadCity] + u' ' + g[grid1::UnloadPlace]);
        }
        excel::showToUser(book, QStringLiteral("Toplu Avis"));
    });
}

void TransportPapers::VRSIHB() { ui::trap([this] { noticeOrRefusal(true); }); }

void TransportPapers::CKSIHB() { ui::trap([this] { noticeOrRefusal(false); }); }

void TransportPapers::noticeOrRefusal(bool arrival) {
    try {
        writeNotice(arrival);
    } catch (const SharedTitle& shared) {
        ui::msgBox(shared.message);
    }
}

void TransportPapers::writeNotice(bool arrival) {
    using namespace handoff;
    const QString name = arrival ? QStringLiteral("Vrsihb.xls") : QStringLiteral("Cksihb.xls");
    EnsureTemplate(name);
    NoticeData d;
    {
        db::Connection& c = core::companyDb();
        const QString senderName = w.CmbGon->text().trimmed();
        const auto sender = paperCardOfBox(c, w.CmbGon, QStringLiteral("Gönderen"));
        if (!sender)
            throw AppError(err::NoCurrentRecord, QStringLiteral("Gönderen cari kartı bulunamadı: %1").arg(senderName));
        const QString receiverName = w.CmbAl->text().trimmed();
        const auto receiver = paperCardOfBox(c, w.CmbAl, QStringLiteral("Alıcı"));
        if (!receiver)
            throw AppError(err::NoCurrentRecord, QStringLiteral("Alıcı cari kartı bulunamadı: %1").arg(receiverName));
        d.senderTitle = sender->TAMUNVAN.value_or(QString());
        d.senderContact = sender->YETKILI.value_or(QString());
        d.receiverTitle = receiver->TAMUNVAN.value_or(QString());
        d.address = receiver->Adres.value_or(QString());
        if (const auto chosen = chosenAddress(c, w.TxtAdr2->text())) d.address = chosen->Adres;
        const auto record = company::store::readCompany(c);
        if (!record) throw AppError(err::NoCurrentRecord, QStringLiteral("Şirket kaydı bulunamadı"));
        d.company = *record;
    }
    d.weight = core::shownNumber(w.TxtTpKg->text());
    const QDate today = ui::WorkDate();

    excel::Workbook book = excel::Workbook::open(templatePath(name));
    excel::Sheet s = book.sheet(1);
    const auto at = [](const char* cell) { return excel::CellAddress(cell); };
    const auto put = [&](const char* cell, const QString& text) { s.setText(at(cell), text); };
    put("B4", d.senderTitle);
    put("B5", d.senderContact);
    s.setDate(at("G4"), today);
    put("E15", d.senderTitle);
    put("E16", d.receiverTitle);
    put("E17", w.CmbPlk->text());
    if (arrival) {
        if (w.ChkBos->value() == 1) s.setDate(at("E18"), w.DtBos->value());
    } else {
        s.setDate(at("E18"), w.DTC->value());
    }
    put("E19", w.CmbGmrk1->text());
    if (arrival) put("E20", w.CmbGmrk2->text());
    put(arrival ? "E21" : "E20", d.address);
    s.setNumber(at(arrival ? "E24" : "E23"), d.weight);
    const char* const companyCells[2][5] = {{"A29", "A30", "A31", "A32", "A33"}, {"A44", "A45", "A46", "A47", "A48"}};
    const QString companyBlock[5] = {d.company.SIRKETAD, d.company.Adres, d.company.il, d.company.Tel1, d.company.Fax};
    for (int i = 0; i < 5; ++i) put(companyCells[arrival ? 1 : 0][i], companyBlock[i]);
    excel::showToUser(book, arrival ? QStringLiteral("Varış İhbarnamesi") : QStringLiteral("Çıkış İhbarnamesi"));
}
