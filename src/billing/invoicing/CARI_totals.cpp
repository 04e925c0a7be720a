// HESAPLA: the marked lines' amounts in the invoice currency, into the nine boxes.
#include "billing/invoicing/CARI.h"

#include "billing/invoicing/store_lines.h"
#include "billing/invoicing/totals.h"
#include "core/formats.h"
#include "core/money.h"
#include "platform/text/format.h"

void CARI::HESAPLA() {
    namespace col = billing::invoicing::store::col;
    const auto currency = core::currencyOf(CmbPr->text());
    struct Column {
        int gridColumn;
        QString pattern;
        ui::TextBox *net, *vat, *gross;
    };
    const core::NumberFormats& f = core::formats();
    const Column columns[] = {
        {col::TutarYtl, f.LocalAmountFormat, TxtTplm, TxtKdv, TxtgTplm},
        {col::TutarUsd, f.Currency1AmountFormat, TxtTplmUsd, TxtKdvUsd, TxtgTplmUsd},
        {col::TutarEuro, f.Currency2AmountFormat, TxtTplmEuro, TxtKdvEuro, TxtgTplmEuro},
    };
    for (const Column& k : columns)
        for (ui::TextBox* box : {k.net, k.vat, k.gross}) box->setText(QStringLiteral("0,00"));
    if (!currency) return;
    const Column& k = columns[int(*currency)];
    // Added in minor units, as every total over many amounts.
    const int decimals = std::max(0, core::decimalsOfPattern(k.pattern));
    core::MoneySum sum(decimals);
    for (int row = 1; row < GRID1->Rows(); ++row)
        if (isMarked(row))
            if (const auto v = text::parseNumber(GRID1->TextMatrix(row, k.gridColumn))) sum.add(*v);
    const auto rate = text::parseNumber(CmbKdv->text().trimmed());
    const auto t = billing::invoicing::invoiceTotals(sum.value(), rate, OpKdvD->value(), k.pattern);
    k.net->setText(t.net);
    k.vat->setText(t.vat);
    k.gross->setText(t.gross);
    showLocalEquivalents();
}

void CARI::showLocalEquivalents() {
    // A USD or EURO invoice shows its YTL figures at the invoice's rate, as its
    // two postings carry them: the net and the VAT each converted, the gross
    // their sum as shown.
    const auto currency = core::currencyOf(CmbPr->text());
    if (!currency || *currency == core::Currency::YTL) return;
    const bool usd = *currency == core::Currency::USD;
    const auto rate = text::parseNumber((usd ? TxtDvzKur : TxtDvz2Kur)->text().trimmed());
    const auto net = text::parseNumber((usd ? TxtTplmUsd : TxtTplmEuro)->text().trimmed());
    const auto vat = text::parseNumber((usd ? TxtKdvUsd : TxtKdvEuro)->text().trimmed());
    const QString& local = core::formats().LocalAmountFormat;
    const auto shown = [&](double v) { return text::formatNumber(core::roundToPattern(v, local), local); };
    if (!rate || !net || !vat) {
        for (ui::TextBox* box : {TxtTplm, TxtKdv, TxtgTplm}) box->setText(QStringLiteral("0,00"));
        return;
    }
    TxtTplm->setText(shown(*net * *rate));
    TxtKdv->setText(shown(*vat * *rate));
    TxtgTplm->setText(shown(text::parseNumber(TxtTplm->text()).value_or(0) + text::parseNumber(TxtKdv->text()).value_or(0)));
}
