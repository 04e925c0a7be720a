#pragma once
// The statement window as the account picker opens it, on postings made
// through the ledger's procedures (past the door: cards the tests name need
// no card row, and rates need not convert).
#include <QDate>
#include <QStringList>
#include <optional>
#include <ostream>

#include "core/context.h"
#include "core/ledger.h"
#include "platform/forms/forms.h"
#include "statements/CARIEKSTRE.h"
#include "support/ledger.h"
#include "support/platform/keys.h"
#include "support/windows/windowtest.h"

inline const core::PostingAccount kCustomer{120, QStringLiteral("01"), QStringLiteral("0001")};
inline const core::PostingAccount kOtherCustomer{120, QStringLiteral("01"), QStringLiteral("0002")};
inline const core::PostingAccount kCash{100, QStringLiteral("01"), QStringLiteral("001")};

class StatementTest : public WindowTest {
protected:
    StatementTest() {
        logIn();
        postingGuard.allowSeparatePostings();
        // The account list stands in for the picker: it is the active window when a pick arrives.
        registerStandIn<1>(QStringLiteral("CARIHESAPEKSTRESI"));
        registerStandIn<2>(QStringLiteral("KASAISLEM"));
    }
    db::Connection& c() { return company(QStringLiteral("TEST")); }

    // One money line with the account on the debit side (+) or the credit side (-).
    struct Line {
        QDate date;
        bool debit = true;
        double ytl = 0;
        core::Currency cur = core::Currency::YTL;
        double fx = 0;   // USD or EURO amount
        QString doc = QStringLiteral("F1");
        int docType = 1;
        QString text = QStringLiteral("Fatura");
        double rate = 0;
        std::optional<QDate> due = {};
        core::PostingAccount account = kCustomer;
    };
    qint64 post(const Line& l) {
        core::Posting p;
        p.date = l.date;
        p.debit = l.debit ? l.account : kCash;
        p.credit = l.debit ? kCash : l.account;
        p.documentType = l.docType;
        p.documentNumber = l.doc;
        p.transactionType = 2;
        p.description = l.text;
        p.currency = l.cur;
        p.rate = l.rate;
        p.dueDate = l.due;
        p.amountLocal = l.ytl;
        if (l.cur == core::Currency::USD) p.amountCurrency1 = l.fx;
        if (l.cur == core::Currency::EURO) p.amountCurrency2 = l.fx;
        return testledger::seededMoneyLine(c(), p);
    }

    // As the account picker hands a pick over: the four boxes written (the
    // first write loads the window), the window shown, the focus into TxtHsp,
    // one Enter sent, the window brought to the front.
    CARIEKSTRE* pick(const core::PostingAccount& a = kCustomer, const QString& title = QStringLiteral("MÜŞTERİ A")) {
        if (ui::Form* picker = ui::forms().open(QStringLiteral("CARIHESAPEKSTRESI"))) picker->showWindow();
        keys::settle();
        CARIEKSTRE* w = ui::forms().get<CARIEKSTRE>();
        if (!w) return nullptr;
        w->TxtAhs->setText(QString::number(a.cls));
        w->TxtGrp->setText(a.group);
        w->TxtHsp->setText(a.id);
        w->TxtHspAd->setText(title);
        w->showWindow();
        w->TxtHsp->setFocus();
        ui::postKey(nullptr, Qt::Key_Return);
        w->bringToFront();
        keys::settle();
        return ui::forms().find<CARIEKSTRE>();
    }

    // The shown columns of the statement's lines: date | number | type | text |
    // mark | YTL | USD | EURO | rate | currency | due.
    static QStringList lines(CARIEKSTRE* w) {
        QStringList out;
        for (int r = 1; r < w->GRID1->Rows(); ++r) {
            QStringList cells;
            for (int col = 2; col < qMin(13, w->GRID1->Cols()); ++col) cells << w->GRID1->TextMatrix(r, col);
            out << cells.join(u'|');
        }
        return out;
    }
    // The nine boxes: carry-over, period, total of YTL, then of USD, then of EURO.
    static QStringList boxes(CARIEKSTRE* w) {
        QStringList out;
        for (ui::TextBox* b : {w->TxtYtlDvr, w->TxtYtlDnm, w->TxtYtlTplm, w->TxtDvz1Dvr, w->TxtDvz1Dnm,
                               w->TxtDvz1Tplm, w->TxtDvz2Dvr, w->TxtDvz2Dnm, w->TxtDvz2Tplm})
            out << b->text();
        return out;
    }
    // The per-user views of the company connection.
    QStringList views() {
        QStringList out;
        c().each(QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'view' ORDER BY name"), {},
                 [&](const db::Row& r) { out << r.text(0); });
        return out;
    }
};
