#include "statements/CARIHESAPEKSTRESI.h"

#include <QPalette>
#include <QStyle>
#include <QTimer>

#include "core/context.h"
#include "core/dialect.h"
#include "masterdata/accounts/CARIKART.h"
#include "masterdata/accounts/store.h"
#include "platform/forms/basics.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/db/tablechanges.h"
#include "platform/forms/trap.h"
#include "statements/CARIEKSTRE.h"
#include "statements/opening.h"
#include "statements/statementfit.h"

namespace acs = accounts::store;

namespace {

// A filter box's value as the search takes it: apostrophes made blanks, trimmed.
QString filterValue(const ui::TextBox* box) { return core::SqlQuote(box->text()).trimmed(); }

// The list of a read: the rows, or the caption row over one empty row. A read
// that fails keeps the rows the grid had; the layout stands either way. Whether
// the read came to its end.
bool fillAccountList(CARIHESAPEKSTRESI& w, const std::function<void(const acs::AccountListRow&)>& read)
{
    ui::FlexGrid* g = w.GRID1;
    w.GRDDZN();   // a grid takes only as many cells of a row as it has columns
    bool whole = false;
    ui::trap([&] {
        whole = g->fill([&](const ui::FlexGrid::RowSink& add) { read([&](QStringList& cells) { add(cells); }); });
        if (g->Rows() < 2) {
            g->Clear();
            g->setRows(2);
        }
    });
    w.GRDDZN();
    return whole;
}

}  // namespace

CARIHESAPEKSTRESI::CARIHESAPEKSTRESI() : Form(QStringLiteral("CARIHESAPEKSTRESI"))
{
    setCaption(QStringLiteral("Cari Hesap Listesi"));
    setBackColor(ui::windowBackground());
    // The load fits the window to the main window; this is its size before that.
    setFormSize(12400, 8000);
    ui::place(this, {
        {YENIKART, "YENIKART", QStringLiteral("Cari Hesaplar"), 120, 240, 2055, 495},
        {CIK, "CIK", QStringLiteral("Çıkış"), 2280, 240, 2055, 495},
        {BtnHelp, "BtnHelp", QStringLiteral("Yardım"), 4440, 240, 2055, 495},
        {Label1, "Label1", QStringLiteral("Cari Hesap Adı"), 120, 960, 5295, 255},
        {CmbCrHsAd, "CmbCrHsAd", QString(), 120, 1320, 5295, 360},
        {Label7, "Label7", QStringLiteral("Cari Hesap Adı Bul"), 5640, 1080, 3015, 255},
        {TxtHspAd, "TxtHspAd", QString(), 5640, 1320, 3015, 360},
        {Label2, "Label2", QStringLiteral("Ana Hesap"), 8760, 1080, 975, 255},
        {TxtA_Hs, "TxtA_Hs", QString(), 8760, 1320, 975, 360},
        {Label3, "Label3", QStringLiteral("Grup"), 9840, 1080, 615, 255},
        {TxtGrp, "TxtGrp", QString(), 9840, 1320, 615, 360},
        {Label4, "Label4", QStringLiteral("Cari Kod"), 10560, 1080, 975, 255},
        {TxtCrKod, "TxtCrKod", QString(), 10560, 1320, 975, 360},
        {BtnAra, "BtnAra", QString(), 11640, 1260, 495, 375},
        {GRID1, "GRID1", QString(), 120, 1800, 12000, 5400},
    });
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true});

    QFont bold = font();
    bold.setBold(true);
    for (QWidget* w : {static_cast<QWidget*>(YENIKART), static_cast<QWidget*>(CIK), static_cast<QWidget*>(BtnHelp),
                       static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4)})
        w->setFont(bold);
    QPalette red = YENIKART->palette();
    red.setColor(QPalette::ButtonText, ui::color(255));
    YENIKART->setPalette(red);
    BtnAra->setIcon(BtnAra->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BtnAra->setToolTip(QStringLiteral("Ara"));
    TxtA_Hs->setMaxLength(3);
    TxtGrp->setMaxLength(2);
    TxtCrKod->setMaxLength(3);
    CmbCrHsAd->setSorted(true);

    CIK->onClick = [this] { unload(); };
    BtnAra->onClick = [this] { search(); };
    YENIKART->onClick = [] {
        ui::trap([] { statements::openAccountCard([](CARIKART& card) { card.YENIClick(); }); });
    };
    GRID1->onDblClick = [this] { handOver(); };

    // Filled boxes move on by themselves: a whole class to the group, a whole group to the id.
    TxtA_Hs->onChange = [this] {
        if (TxtA_Hs->text().size() == 3) TxtGrp->setFocus(Qt::OtherFocusReason);
    };
    TxtA_Hs->onKeyPress = [this](int& ascii) {
        if (ascii != 13) return;
        ascii = 0;
        TxtGrp->setFocus(Qt::OtherFocusReason);
    };
    TxtGrp->onChange = [this] {
        if (TxtGrp->text().size() == 2) TxtCrKod->setFocus(Qt::OtherFocusReason);
    };
    TxtGrp->onKeyPress = [this](int& ascii) {
        if (ascii == 8 && TxtGrp->text().size() == 1) {
            ascii = 0;
            TxtGrp->setText(QString());
            TxtA_Hs->setFocus(Qt::OtherFocusReason);
        } else if (ascii == 13) {
            ascii = 0;
            TxtCrKod->setFocus(Qt::OtherFocusReason);
        }
    };
    TxtCrKod->onKeyPress = [this](int& ascii) {
        if (ascii == 8 && TxtCrKod->text().size() == 1) {
            ascii = 0;
            TxtCrKod->setText(QString());
            TxtGrp->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The key that finds two characters here searches with the text it leaves.
        if (TxtCrKod->text().size() == 2 || ascii == 13) {
            if (ascii == 13) ascii = 0;
            QTimer::singleShot(0, this, [this] { search(); });
        }
    };

    CmbCrHsAd->onClick = [this] { listTitle(); };
    CmbCrHsAd->onKeyPress = [this](int& ascii) {
        if (ascii != 13 || CmbCrHsAd->text().trimmed().isEmpty()) return;
        ascii = 0;
        listTitle();
        if (chooseTitleRow()) handOver();
    };
}

void CARIHESAPEKSTRESI::onLoad()
{
    FitAccountListToWindow(*this);
    bringToFront();
}

CARIHESAPEKSTRESI::TableWrites CARIHESAPEKSTRESI::tableWrites()
{
    return {db::tableChanges(QStringLiteral("Hesaplar")), db::tableChanges(QStringLiteral("Ana_Hesaplar"))};
}

void CARIHESAPEKSTRESI::onActivate()
{
    const TableWrites now = tableWrites();
    // A read of the titles ended by a newer activation or a closed window ends this one.
    if (titlesAt_ != now && !fillTitles()) return;
    CmbCrHsAd->setText(QString());
    FitAccountListToWindow(*this);
    if (wholeListAt_ != now) listAll();
    CmbCrHsAd->setFocus(Qt::OtherFocusReason);
}

bool CARIHESAPEKSTRESI::fillTitles()
{
    const TableWrites at = tableWrites();
    titlesAt_.reset();
    bool ended = false;
    ui::trap([&] {
        CmbCrHsAd->setText(QString());
        // 20,000 titles on a large company: read with the events let through
        // and put into the box in one go at the end, sorted once.
        ended = !CmbCrHsAd->fill([](const ui::ComboBox::TextSink& add) {
            acs::eachLiveCardTitle(core::companyDb(), add);
        });
        if (!ended) titlesAt_ = at;
    });
    return !ended;
}

void CARIHESAPEKSTRESI::GRDDZN()
{
    ui::trap([this] {
        using ui::align::CenterTop;
        using ui::align::LeftCenter;
        GRID1->setColumns({
            {QStringLiteral("Ana Hsp."), 1200, CenterTop},
            {QStringLiteral("Grup Kd."), 1200, CenterTop},
            {QStringLiteral("Hesap Kd."), 1200, CenterTop},
            {QStringLiteral("Hesap Adı"), 3000, LeftCenter},
            {QStringLiteral("Tel No.1"), 2200, CenterTop},
            {QStringLiteral("Tel No.2"), 2200, CenterTop},
            {QStringLiteral("Fax No"), 2200, CenterTop},
            {QStringLiteral("Grup"), 2400, CenterTop},
        });
        for (int col : {0, 1, 2, 3, 7}) GRID1->setColAlignmentFixed(col, LeftCenter);
        for (int col : {4, 5, 6}) GRID1->setColAlignmentFixed(col, CenterTop);
    });
}

void CARIHESAPEKSTRESI::listAll()
{
    const TableWrites at = tableWrites();
    wholeListAt_.reset();
    if (fillAccountList(*this, [](const acs::AccountListRow& row) {
            acs::eachListedStatementAccount(core::companyDb(), {}, row);
        }))
        wholeListAt_ = at;
}

void CARIHESAPEKSTRESI::search()
{
    wholeListAt_.reset();
    const acs::AccountListFilter f{filterValue(TxtA_Hs), filterValue(TxtGrp), filterValue(TxtCrKod),
                                   filterValue(TxtHspAd)};
    fillAccountList(*this, [&f](const acs::AccountListRow& row) {
        acs::eachListedStatementAccount(core::companyDb(), f, row);
    });
}

void CARIHESAPEKSTRESI::listTitle()
{
    wholeListAt_.reset();
    const QString part = core::SqlQuote(CmbCrHsAd->text().trimmed());
    fillAccountList(*this, [&part](const acs::AccountListRow& row) {
        acs::eachStatementAccountByTitle(core::companyDb(), part, row);
    });
}

bool CARIHESAPEKSTRESI::chooseTitleRow()
{
    // The title query finds every title that contains the text: "FİRMA 2" also
    // finds "FİRMA 21", in no set order. The account whose title is the one
    // chosen goes; a text that is only part of titles takes the first row. A
    // title several live cards have (branches of one firm) names none of them:
    // the clerk is told so and chooses the row on the list (a double click),
    // the focus on its first card; the Enter typed on is not taken for a choice.
    const QString chosen = CmbCrHsAd->text().trimmed();
    int first = 0;
    for (int row = 1; row < GRID1->Rows() && first == 0; ++row)
        if (GRID1->TextMatrix(row, 3).trimmed() == chosen) first = row;
    if (first > 0) {
        GRID1->setRow(first);
        const std::vector<acs::TitledCard> cards = acs::liveCardsOfTitle(core::companyDb(), chosen);
        if (cards.size() > 1) {
            ui::msgBox(acs::sharedTitleRefusal(chosen, cards, QStringLiteral("Hesap Adı")));
            GRID1->setFocus(Qt::OtherFocusReason);
            return false;
        }
        return true;
    }
    if (GRID1->Rows() > 1) GRID1->setRow(1);
    return true;
}

void CARIHESAPEKSTRESI::handOver()
{
    ui::trap([this] {
        const int row = GRID1->Row();
        if (row < 1 || row >= GRID1->Rows() || GRID1->TextMatrix(row, 0).trimmed().isEmpty()) return;
        const QString cls = GRID1->TextMatrix(row, 0), group = GRID1->TextMatrix(row, 1),
                      id = GRID1->TextMatrix(row, 2), title = GRID1->TextMatrix(row, 3);
        CARIEKSTRE* w = ui::forms().get<CARIEKSTRE>();
        if (!w) return;
        // Another account's statement drops the lines ticked and the invoice
        // typed there: asked first; "Hayır" brings the statement forward as it is.
        if (w->TxtGrp->text() != group || w->TxtHsp->text() != id) {
            if (!w->mayOpenAnother()) {
                w->showWindow();
                w->bringToFront();
                return;
            }
            w->setUnsavedEdits(false);
        }
        w->TxtAhs->setText(cls);
        w->TxtGrp->setText(group);
        w->TxtHsp->setText(id);
        w->TxtHspAd->setText(title);
        w->showWindow();
        w->TxtHsp->setFocus(Qt::OtherFocusReason);
        ui::postKey(w->TxtHsp, Qt::Key_Return);
        w->bringToFront();
    });
}
