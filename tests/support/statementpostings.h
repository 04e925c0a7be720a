#pragma once
// The live entries of a document as an accountant reads them: the entry's
// transaction type, the debited and credited accounts (class.group.id), the
// currency and rate, the amounts in YTL, USD and EURO, the unit price and the
// VAT rate, and the document type. Tests of invoice saves compare these
// rather than raw rows; amounts agree to a millionth.
#include <QList>
#include <cmath>
#include <QString>
#include <ostream>

#include "postedentry.h"

namespace testpostings {

// islem_Kod of an invoice's two entries.
constexpr int Sale = 2, Vat = 3;

struct BookedEntry {
    int type = 0;
    QString debit, credit;
    QString currency;
    double rate = 0;
    double ytl = 0, usd = 0, euro = 0;
    double unitPrice = 0;
    double vatRate = 0;
    int documentType = 0;   // Evrak_Kodu: 1 an invoice

    bool operator==(const BookedEntry& o) const {
        const auto same = [](double a, double b) { return std::abs(a - b) < 1e-6; };
        return type == o.type && debit == o.debit && credit == o.credit && currency == o.currency &&
               same(rate, o.rate) && same(ytl, o.ytl) && same(usd, o.usd) && same(euro, o.euro) &&
               same(unitPrice, o.unitPrice) && same(vatRate, o.vatRate) && documentType == o.documentType;
    }
};

inline void PrintTo(const BookedEntry& e, std::ostream* os) {
    *os << "{type " << e.type << ", " << e.debit.toStdString() << " / " << e.credit.toStdString() << ", "
        << e.currency.toStdString() << " @" << e.rate << ", YTL " << e.ytl << ", USD " << e.usd << ", EURO "
        << e.euro << ", unit " << e.unitPrice << ", VAT " << e.vatRate << "%, document type " << e.documentType << "}";
}

// The live entries carrying the document number, in the order they were
// made: the entries of testposted::livePostingsOfNumber, seen as above.
inline QList<BookedEntry> bookedEntries(db::Connection& c, const QString& number) {
    const auto account = [](const core::PostingAccount& a) {
        return QStringLiteral("%1.%2.%3").arg(a.cls).arg(a.group, a.id);
    };
    const auto amount = [](double v) { return std::isnan(v) ? 0.0 : v; };   // a Null amount as 0
    QList<BookedEntry> out;
    for (const testposted::PostedEntry& p : testposted::livePostingsOfNumber(c, number))
        out << BookedEntry{.type = p.transactionType,
                           .debit = account(p.debit),
                           .credit = account(p.credit),
                           .currency = p.currency,
                           .rate = amount(p.rate),
                           .ytl = amount(p.local),
                           .usd = amount(p.usd),
                           .euro = amount(p.euro),
                           .unitPrice = amount(p.unitPrice),
                           .vatRate = amount(p.vatRate),
                           .documentType = p.documentType};
    return out;
}

}  // namespace testpostings
