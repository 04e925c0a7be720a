#include "statements/CARIEKSTRE.h"

#include <QPalette>
#include <array>
#include <optional>
#include <QStyle>

#include "company/store.h"
#include "core/context.h"
#include "core/dayrates.h"
#include "core/formats.h"
#include "core/money.h"
#include "core/views.h"
#include "masterdata/accounts/itemstore.h"
#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/db/pagecache.h"
#include "platform/db/tablechanges.h"
#include "platform/forms/basics.h"
#include "platform/forms/fit.h"
#include "platform/forms/combobox.h"
#include "platform/forms/forms.h"
#include "platform/forms/trap.h"
#include "platform/text/format.h"
#include "statements/statementfit.h"

namespace st = statements::store;

namespace {

const QString kEkstre = QStringLiteral("Ekstre");
const QString kSevkiyat = QStringLiteral("Sevkiyat");
// A tab writes its mode word behind ten blanks; every reader trims it.
const QString kModeLead = QStringLiteral("          ");
constexpr quint32 kActiveTab = 255;     // red
constexpr quint32 kOtherTab = 33023;    // orange
constexpr quint32 kCreditLine = 255;    // red

void setCaptionColour(ui::Button* b, quint32 colour)
{
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, ui::color(colour));
    b->setPalette(p);
}

// The account boxes are grey and take no typing: only the picker writes them.
void makeAccountBox(ui::TextBox* b)
{
    b->setLocked(true);
    QPalette p = b->palette();
    p.setColor(QPalette::Base, ui::color(QStringLiteral("&H8000000F&")));
    b->setPalette(p);
}

// A rate of the dashboard in the panel's pattern; a text that is no number stays as it is.
QString panelRate(const QString& dashboardText)
{
    const auto n = text::parseNumber(dashboardText.trimmed());
    return n ? text::formatNumber(*n, core::RatePattern) : dashboardText;
}

// Decimals an amount of the pattern is summed with.
int sumDecimals(const QString& pattern)
{
    const int d = core::decimalsOfPattern(pattern);
    return d < 0 ? 6 : d;
}

// An amount text of a box or cell as a number; blank is 0, anything else that
// is no number is a type mismatch.
double amountOf(const QString& text) { return core::shownNumberOr(text, 0); }

// What the current tab was last listed for: the account, the period and how
// often the tables the two lists read had been written in this process. An
// activation lists again only when one of them moved, so a pick, a changed
// period or a posting made in another window shows on returning, and a mere
// return reads nothing (a statement is a long read at volume).
struct ListedFor {
    QString mode, group, id;
    QDate start, end;
    std::array<quint64, 4> writes{};
    bool operator==(const ListedFor&) const = default;
};

std::optional<ListedFor>& lastListing()
{
    static std::optional<ListedFor> listed;
    return listed;
}

ListedFor listingOf(const CARIEKSTRE& w)
{
    ListedFor l{w.mode(), w.TxtGrp->text(), w.TxtHsp->text(), w.DtBas->value(), w.DtBit->value(), {}};
    const char* tables[] = {"Kayit", "Cari_H", "Stok_H", "Sefer_H_Yd"};
    for (size_t i = 0; i < l.writes.size(); ++i) l.writes[i] = db::tableChanges(QString::fromLatin1(tables[i]));
    return l;
}

statements::InvoicingPanelFactory& invoicingPanelFactory()
{
    static statements::InvoicingPanelFactory factory;
    return factory;
}

}  // namespace

void statements::setInvoicingPanelFactory(InvoicingPanelFactory factory)
{
    invoicingPanelFactory() = std::move(factory);
}

std::unique_ptr<statements::InvoicingPanel> statements::makeInvoicingPanel(CARIEKSTRE& window)
{
    return invoicingPanelFactory() ? invoicingPanelFactory()(window) : nullptr;
}

CARIEKSTRE::CARIEKSTRE() : Form(QStringLiteral("CARIEKSTRE"))
{
    setCaption(QStringLiteral("Cari Ekstre ve Sevkiyat Detayları"));
    setBackColor(ui::windowBackground());
    // The load fits the window to the main window; this is its size before that.
    setFormSize(15000, 10500);
    placeControls();
    styleControls();
    connectHandlers();
}

// The controls where the statement shows them, the invoicing panel, and what the window declares.
void CARIEKSTRE::placeControls()
{
    ui::place(this, {
        {Label1, "Label1", QStringLiteral("Hesap Kodu"), 120, 150, 1095, 255},
        {TxtAhs, "TxtAhs", QString(), 1320, 120, 615, 315},
        {TxtGrp, "TxtGrp", QString(), 1965, 120, 495, 315},
        {TxtHsp, "TxtHsp", QString(), 2490, 120, 855, 315},
        {Label2, "Label2", QStringLiteral("Hesap Adı"), 120, 540, 1095, 255},
        {TxtHspAd, "TxtHspAd", QString(), 1320, 510, 2520, 315},
        {Label3, "Label3", QStringLiteral("Başlangıç Tarihi"), 120, 960, 1455, 255},
        {DtBas, "DtBas", QString(), 1620, 930, 1455, 315},
        {Label4, "Label4", QStringLiteral("Bitiş Tarihi"), 3240, 960, 1095, 255},
        {DtBit, "DtBit", QString(), 4380, 930, 1455, 315},
        {StyleButon10, "StyleButon10", QStringLiteral("Tahsilat"), 3960, 390, 1815, 495},
        {BtnYzdr, "BtnYzdr", QStringLiteral("Yazdır"), 5880, 390, 1815, 495},
        {YENIKART, "YENIKART", QStringLiteral("Cari Bilgileri"), 7800, 390, 1815, 495},
        {CIK, "CIK", QStringLiteral("Çıkış"), 11520, 390, 1455, 495},
        // The invoice panel first, then the tab frame at the same place in front of it.
        {Frames2, "Frames2", QString(), 120, 1440, 14500, 8400},
        {Tb1, "Tb1", QString(), 120, 1440, 14500, 8400},
        {OpShwDvz1, "OpShwDvz1", QStringLiteral("USD Sütunu"), 9600, 1350, 1815, 255},
        {OpShwDvz2, "OpShwDvz2", QStringLiteral("EURO Sütunu"), 9600, 1710, 1815, 255},
        {BtnAra, "BtnAra", QString(), 11520, 1590, 495, 375},
    });
    ui::place(Tb1, {
        {StyleButon1, "StyleButon1", QStringLiteral("Ekstre"), 120, 120, 1455, 375},
        {StyleButon6, "StyleButon6", QStringLiteral("Sevkiyatlar"), 1560, 120, 1455, 375},
        {StyleButon8, "StyleButon8", QStringLiteral("Sevkiyatlar"), 3000, 120, 1455, 375},
        {BtnFtr, "BtnFtr", QStringLiteral("Faturalandır"), 4560, 120, 1455, 375},
        {TxtDrm, "TxtDrm", kEkstre, 6120, 120, 7280, 315},
        {GRID6, "GRID6", QString(), 120, 600, 14250, 5400},
        {GRID1, "GRID1", QString(), 120, 600, 14250, 5400},
        {LblYtl, "LblYtl", QStringLiteral("YTL"), 8300, 6100, 1095, 255},
        {LblUsd, "LblUsd", QStringLiteral("USD"), 9700, 6100, 1095, 255},
        {LblEuro, "LblEuro", QStringLiteral("EURO"), 11100, 6100, 1095, 255},
        {LblDvrBky, "LblDvrBky", QStringLiteral("DEVİR BAKİYE"), 6300, 6500, 1935, 255},
        {LblDonBky, "LblDonBky", QStringLiteral("DÖNEM BAKİYE"), 6300, 6850, 1935, 255},
        {LblGenBky, "LblGenBky", QStringLiteral("GENEL TOPLAM"), 6300, 7200, 1935, 255},
        {TxtYtlDvr, "TxtYtlDvr", QString(), 8300, 6380, 1335, 315},
        {TxtYtlDnm, "TxtYtlDnm", QString(), 8300, 6730, 1335, 315},
        {TxtYtlTplm, "TxtYtlTplm", QString(), 8300, 7080, 1335, 315},
        {TxtDvz1Dvr, "TxtDvz1Dvr", QString(), 9700, 6380, 1335, 315},
        {TxtDvz1Dnm, "TxtDvz1Dnm", QString(), 9700, 6730, 1335, 315},
        {TxtDvz1Tplm, "TxtDvz1Tplm", QString(), 9700, 7080, 1335, 315},
        {TxtDvz2Dvr, "TxtDvz2Dvr", QString(), 11100, 6380, 1335, 315},
        {TxtDvz2Dnm, "TxtDvz2Dnm", QString(), 11100, 6730, 1335, 315},
        {TxtDvz2Tplm, "TxtDvz2Tplm", QString(), 11100, 7080, 1335, 315},
    });
    ui::place(Frames2, {
        {Label5, "Label5", QStringLiteral("USD Kuru"), 120, 390, 1215, 255},
        {TxtDvzKur, "TxtDvzKur", QString(), 1440, 360, 1335, 315},
        {Label6, "Label6", QStringLiteral("EURO Kuru"), 120, 750, 1215, 255},
        {TxtDvz2Kur, "TxtDvz2Kur", QString(), 1440, 720, 1335, 315},
        {Label7, "Label7", QStringLiteral("Hizmet"), 3000, 390, 1095, 255},
        {Cmbİcr, "Cmbİcr", QString(), 4200, 360, 3000, 315},
        {Label8, "Label8", QStringLiteral("Fatura Tarihi"), 3000, 750, 1215, 255},
        {DtFtr, "DtFtr", QString(), 4200, 720, 1455, 315},
        {Label9, "Label9", QStringLiteral("Vade Tarihi"), 5760, 750, 1095, 255},
        {DtVade, "DtVade", QString(), 6900, 720, 1455, 315},
    });
    Cmbİcr->setObjectName(QStringLiteral("Cmbİcr"));   // the table takes names as Latin-1
    invoicing_ = statements::makeInvoicingPanel(*this);
    declare({.needs = core::companyOpen, .sendsBackdropBack = true, .wheelPaging = true});
}

// The account and total boxes, the strip over the tabs and the first tab shown.
void CARIEKSTRE::styleControls()
{
    for (ui::TextBox* b : {TxtAhs, TxtGrp, TxtHsp, TxtHspAd}) makeAccountBox(b);
    for (ui::TextBox* b : {TxtYtlDvr, TxtYtlDnm, TxtYtlTplm, TxtDvz1Dvr, TxtDvz1Dnm, TxtDvz1Tplm, TxtDvz2Dvr,
                           TxtDvz2Dnm, TxtDvz2Tplm}) {
        b->setLocked(true);
        b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The switches and the search lie over the tab frame's top strip.
    for (QWidget* w : {static_cast<QWidget*>(OpShwDvz1), static_cast<QWidget*>(OpShwDvz2),
                       static_cast<QWidget*>(BtnAra)})
        w->raise();
    BtnAra->setIcon(BtnAra->style()->standardIcon(QStyle::SP_BrowserReload));
    BtnAra->setToolTip(QStringLiteral("Listele"));
    CIK->setToolTip(QStringLiteral("Modülden Çıkmak için Tıklayınız"));
    StyleButon8->setVisible(false);
    BtnFtr->setEnabled(false);
    GRID6->setVisible(false);
    setCaptionColour(StyleButon1, kActiveTab);
    setCaptionColour(StyleButon6, kOtherTab);
}

// The account box, the service list, the tabs, the search, printing and the switches.
void CARIEKSTRE::connectHandlers()
{
    TxtHsp->onKeyPress = [](int& ascii) {
        // The picker sends Enter after it filled the boxes; the activation lists.
        if (ascii == 13) ascii = 0;
    };
    CIK->onClick = [this] { unload(); };
    Cmbİcr->onGotFocus = [this] {
        if (!serviceNamesDue_) return;
        serviceNamesDue_ = false;
        const QString typed = Cmbİcr->text();
        for (const QString& name : accounts::store::liveServiceItemNames(core::companyDb())) Cmbİcr->addItem(name);
        Cmbİcr->setText(typed);
    };
    StyleButon1->onClick = [this] { showEkstre(); };
    StyleButon6->onClick = [this] { showSevkiyat(); };
    BtnAra->onClick = [this] {
        const QString m = mode();
        if (m == kEkstre) FILTRELE();
        else if (m == kSevkiyat && mayListAgain()) {
            listShipments();
            lastListing() = listingOf(*this);
        }
    };
    BtnYzdr->onClick = [] { ui::forms().open(QStringLiteral("CARIEKSTREYAZDIR")); };
    OpShwDvz1->onClick = [this] { switchChanged(OpShwDvz1, QStringLiteral("Shw_Dvz1")); };
    OpShwDvz2->onClick = [this] { switchChanged(OpShwDvz2, QStringLiteral("Shw_Dvz2")); };
    connectDrillDown();
}

void CARIEKSTRE::listShipments()
{
    if (invoicing_) invoicing_->listShipments();
}

QString CARIEKSTRE::mode() const { return TxtDrm->text().trimmed(); }

st::StatementAccount CARIEKSTRE::account() const
{
    return {TxtGrp->text(), TxtHsp->text(), DtBas->value(), DtBit->value()};
}

const QString CARIEKSTRE::ListQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Listeyi Yeniden Alıyorsunuz. Liste Yeniden Alınsın mı?");
const QString CARIEKSTRE::OpenQuestion =
    QStringLiteral("Değişiklikleri Kaydetmeden Başka Bir Hesap Açıyorsunuz. Hesap Açılsın mı?");

void CARIEKSTRE::onLoad()
{
    lastListing().reset();
    FitStatementToWindow(*this);
    if (const auto rates = core::dayRates()) {
        TxtDvzKur->setText(panelRate(rates->usd));
        TxtDvz2Kur->setText(panelRate(rates->euro));
    }
    db::Connection& c = core::companyDb();
    // Views another opening left behind are replaced, not in the way.
    core::ViewPrefix() = QStringLiteral("EKS");
    st::dropViews(c);

    bool yearOk = false;
    const int year = core::session().WorkingYear.trimmed().toInt(&yearOk);
    if (!yearOk) throw AppError(err::TypeMismatch, QStringLiteral("Çalışma yılı geçersiz: %1").arg(core::session().WorkingYear));
    DtBas->setValue(QDate(year, 1, 1));
    DtBit->setValue(QDate(year, 12, 31));

    core::ViewPrefix() = QStringLiteral("EKS");
    st::makeDocumentKeyView(c);

    // Setting the switches from the settings is no change of the settings.
    const company::store::StatementColumns shown = company::store::statementColumns(c);
    loadingSwitches_ = true;
    OpShwDvz1->setValue(shown.usd ? 1 : 0);
    OpShwDvz2->setValue(shown.euro ? 1 : 0);
    loadingSwitches_ = false;

    // The service names are read when the box first takes the focus (its list
    // is seen only from there): read here, a walk of every stock item, they
    // held the statement's opening with nothing answered.
    Cmbİcr->clearList();
    serviceNamesDue_ = true;
    const QDate workDate = ui::WorkDate();
    DtFtr->setValue(workDate);
    DtVade->setValue(workDate);

    bringToFront();
    Tb1->raise();
    GRID1->raise();
    for (QWidget* w : {static_cast<QWidget*>(OpShwDvz1), static_cast<QWidget*>(OpShwDvz2),
                       static_cast<QWidget*>(BtnAra)})
        w->raise();
}

void CARIEKSTRE::onActivate()
{
    const ListedFor now = listingOf(*this);
    if (lastListing() == now) return;
    // Ticked lines and a typed invoice stay when the clerk says so: the list
    // then stays as it is until it is read again ("Ara", the tab) or something
    // moves once more.
    if (mode() == kSevkiyat && !mayListAgain()) {
        lastListing() = now;
        return;
    }
    lastListing().reset();
    // A view 2 that cannot be made for this account stops here: a view of that
    // name left from elsewhere must never be listed under this title.
    core::ViewPrefix() = QStringLiteral("EKS");
    st::makeAccountView(core::companyDb(), TxtGrp->text(), TxtHsp->text());
    const QString m = mode();
    if (m == kEkstre) FILTRELE();
    else if (m == kSevkiyat) {
        listShipments();
        lastListing() = listingOf(*this);
    }
}

void CARIEKSTRE::onUnload(bool&)
{
    lastListing().reset();
    // Another window may have set its own prefix since; these views are EKS.
    ui::ignoreErrors([] {
        core::ViewPrefix() = QStringLiteral("EKS");
        st::dropViews(core::companyDb());
    });
}

struct CARIEKSTRE::Tally {
    explicit Tally(const st::AmountPatterns& p)
        : period{core::MoneySum(sumDecimals(p.local)), core::MoneySum(sumDecimals(p.usd)),
                 core::MoneySum(sumDecimals(p.euro))} {}
    // A line as the grid gets it: a credit line ("-") is noted by its row, and
    // a line with a mark adds its amount in its currency to the period.
    void take(const QStringList& cells) {
        ++rows;
        const QString mark = cells.value(st::col::BA);
        if (mark == u"-") creditRows.push_back(rows);
        if (mark != u"+" && mark != u"-") return;
        const QString currency = cells.value(st::col::ParaBirimi);
        static const std::array<QString, 3> codes{QStringLiteral("YTL"), QStringLiteral("USD"),
                                                  QStringLiteral("EURO")};
        static constexpr std::array<int, 3> amountCols{st::col::TutarYtl, st::col::TutarUsd, st::col::TutarEuro};
        for (int cur = 0; cur < 3; ++cur) {
            if (currency != codes[cur]) continue;
            // Summing ends at an amount that is no number; the boxes then say so after the read.
            if (failure) return;
            try {
                const double n = core::shownNumber(cells.value(amountCols[cur]));
                period[cur].add(mark == u"+" ? n : -n);
            } catch (const AppError& e) {
                failure = e;
            }
        }
    }
    int rows = 0;
    std::vector<int> creditRows;
    std::array<core::MoneySum, 3> period;
    std::optional<AppError> failure;
    st::CarryOverSums carry;
};

void CARIEKSTRE::FILTRELE()
{
    ui::trap([this] {
        db::Connection& c = core::companyDb();
        const st::StatementAccount a = account();
        const st::AmountPatterns p = st::currentPatterns();
        core::ViewPrefix() = QStringLiteral("EKS");
        GRD1DZN();
        // The credit lines and the period's sums are taken as the lines come,
        // and the carry-over summed after the last, while the read still lets
        // the events through: passes after it would freeze the window. A read
        // ended early (Esc, a newer one, the window closed) leaves the
        // balances of the last whole listing, and the next activation lists again.
        Tally tally(p);
        // The account's lines are read once: the page cache keeps none of them.
        const db::PageCacheCap streamed(c);
        if (!GRID1->fill([&](const ui::FlexGrid::RowSink& add) {
                st::eachStatementLine(c, a, p, [&](QStringList& cells) {
                    tally.take(cells);
                    add(cells);
                });
                tally.carry = st::carryOverSums(c, a, p);
            })) {
            lastListing().reset();
            return;
        }
        if (GRID1->Rows() < 2) GRID1->setRows(2);
        GRD1DZN();
        GRD1HSP(tally);
        lastListing() = listingOf(*this);
    });
}

void CARIEKSTRE::GRD1DZN()
{
    ui::trap([this] {
        using ui::align::CenterTop;
        using ui::align::LeftCenter;
        using ui::align::Numbers;
        const int usd = OpShwDvz1->value() == 1 ? 1200 : 0;
        const int euro = OpShwDvz2->value() == 1 ? 1200 : 0;
        GRID1->setColumns({
            {QStringLiteral("Kayit No."), 0, CenterTop},
            {QStringLiteral("Evrak Kodu"), 0, CenterTop},
            {QStringLiteral("Tarih"), 1200, CenterTop},
            {QStringLiteral("Evrak No."), 1200, CenterTop},
            {QStringLiteral("Evrak Türü"), 2000, LeftCenter},
            {QStringLiteral("Açıklama"), 2000, LeftCenter},
            {QStringLiteral("BA"), 600, CenterTop},
            {QStringLiteral("Tutar (YTL)"), 1200, Numbers},
            {QStringLiteral("Tutar (USD)"), usd, Numbers},
            {QStringLiteral("Tutar (EURO)"), euro, Numbers},
            {QStringLiteral("Döviz Kuru"), 1200, Numbers},
            {QStringLiteral("Para Birimi"), 1000, CenterTop},
            {QStringLiteral("Vade Tarihi"), 1200, CenterTop},
        });
        // Amount and rate headers stand left, over right-aligned figures.
        for (int col = st::col::TutarYtl; col <= st::col::Kur; ++col) GRID1->setColAlignmentFixed(col, LeftCenter);
        // The description takes the width the other columns leave.
        GRID1->setFillColumns({st::col::Aciklama});
    });
}

void CARIEKSTRE::GRD1HSP(Tally& t)
{
    ui::trap([&] {
        const st::AmountPatterns p = st::currentPatterns();
        const std::array<QString, 3> patterns{p.local, p.usd, p.euro};
        // The credit lines are coloured where they stand; the current cell
        // ends on the first line, in the last coloured column when any was.
        const QColor credit = ui::color(kCreditLine);
        for (const int r : t.creditRows) GRID1->setCellsForeColor(r, st::col::BA, st::col::TutarEuro, credit);
        if (GRID1->Rows() > 1) GRID1->setRow(1);
        if (!t.creditRows.empty()) GRID1->setCol(st::col::TutarEuro);
        if (t.failure) throw *t.failure;
        std::array<core::MoneySum, 3>& period = t.period;

        const std::array<ui::TextBox*, 3> periodBoxes{TxtYtlDnm, TxtDvz1Dnm, TxtDvz2Dnm};
        const std::array<ui::TextBox*, 3> carryBoxes{TxtYtlDvr, TxtDvz1Dvr, TxtDvz2Dvr};
        const std::array<ui::TextBox*, 3> totalBoxes{TxtYtlTplm, TxtDvz1Tplm, TxtDvz2Tplm};
        for (int cur = 0; cur < 3; ++cur)
            periodBoxes[cur]->setText(text::formatNumber(period[cur].value(), patterns[cur]));

        const st::CarryOverSums& sums = t.carry;
        st::StatementBalances kept;
        for (int cur = 0; cur < 3; ++cur) {
            const double carry = amountOf(sums.debit[cur]) - amountOf(sums.credit[cur]);
            QString carryText = text::formatNumber(carry, patterns[cur]);
            if (carryText.isEmpty()) carryText = QStringLiteral("0,00");
            carryBoxes[cur]->setText(carryText);
            const double total = (core::MoneySum(sumDecimals(patterns[cur]))
                                      .add(amountOf(periodBoxes[cur]->text()))
                                      .add(amountOf(carryBoxes[cur]->text())))
                                     .value();
            totalBoxes[cur]->setText(text::formatNumber(total, patterns[cur]));
            kept.carryOver[cur] = amountOf(carryBoxes[cur]->text());
            kept.period[cur] = amountOf(periodBoxes[cur]->text());
            kept.total[cur] = amountOf(totalBoxes[cur]->text());
        }
        Balances = kept;
    });
}

void CARIEKSTRE::showEkstre()
{
    TxtDrm->setText(kModeLead + kEkstre);
    LblDvrBky->setCaption(QStringLiteral("DEVİR BAKİYE"));
    LblDonBky->setCaption(QStringLiteral("DÖNEM BAKİYE"));
    LblGenBky->setCaption(QStringLiteral("GENEL TOPLAM"));
    FILTRELE();
    setCaptionColour(StyleButon1, kActiveTab);
    setCaptionColour(StyleButon6, kOtherTab);
    BtnFtr->setEnabled(false);
    BtnYzdr->setEnabled(true);
    GRID1->setVisible(true);
    GRID1->raise();
}

void CARIEKSTRE::invoicePanelInFront(bool front)
{
    if (front) Frames2->raise();
    else Frames2->lower();
    for (QWidget* w : {static_cast<QWidget*>(OpShwDvz1), static_cast<QWidget*>(OpShwDvz2),
                       static_cast<QWidget*>(BtnAra)})
        w->setVisible(!front);
}

void CARIEKSTRE::showSevkiyat()
{
    invoicePanelInFront(false);
    BtnFtr->setEnabled(true);
    TxtDrm->setText(kModeLead + kSevkiyat);
    setCaptionColour(StyleButon1, kOtherTab);
    setCaptionColour(StyleButon6, kActiveTab);
    const QString zero = text::formatNumber(0, st::currentPatterns().local);
    for (ui::TextBox* b : {TxtYtlDvr, TxtYtlDnm, TxtYtlTplm}) b->setText(zero);
    // The list on screen first: only a grid on screen reads with the events let
    // through (Esc ends the read), and its layout after the read knows its free
    // width for the cut cells. Filled hidden, a long list read whole with no
    // answer to any key.
    // Asked before the list shows: "Hayır" shows the ticked lines as they were.
    const bool listing = mayListAgain();
    GRID1->lower();
    GRID6->setVisible(true);
    GRID6->raise();
    if (!listing) {
        if (invoicing_) invoicing_->showTotals();
        lastListing() = listingOf(*this);
        return;
    }
    listShipments();
    lastListing() = listingOf(*this);
}

void CARIEKSTRE::switchChanged(ui::CheckBox* box, const QString& column)
{
    if (loadingSwitches_) return;
    company::store::saveStatementColumn(core::companyDb(), column, box->value() == 1);
    if (mode() == kEkstre) GRD1DZN();
}
