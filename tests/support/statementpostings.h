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

#include "platform/db/db.h"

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

// The live entries carrying the document number, in the order they were made.
inline QList<BookedEntry> bookedEntries(db::Connection& c, const QString& number) {
    QList<BookedEntry> out;
    c.each(QStringLiteral("SELECT k.islem_Kod, k.B_Hs || '.' || k.B_Gr || '.' || k.B_MID, "
                          "k.A_Hs || '.' || k.A_Gr || '.' || k.A_MID, h.islem_Dvz, h.Doviz_Kuru, h.Tutar_Ytl, "
                          "h.Tutar_Dvz1, h.Tutar_Dvz2, h.B_Fiyat, h.KDV, k.Evrak_Kodu FROM Kayit k "
                          "JOIN Cari_H h ON h.Kayit_No = k.Kayit_No WHERE k.Evrak_No = ? AND k.Sil = 0 "
                          "ORDER BY k.Kayit_No"),
           {number}, [&](const db::Row& r) {
               BookedEntry e;
               e.type = int(r.integer(0));
               e.debit = r.text(1);
               e.credit = r.text(2);
               e.currency = r.text(3);
               e.rate = r.number(4);
               e.ytl = r.number(5);
               e.usd = r.number(6);
               e.euro = r.number(7);
               e.unitPrice = r.number(8);
               e.vatRate = r.number(9);
               e.documentType = int(r.integer(10));
               out << e;
           });
    return out;
}

}  // namespace testpostings
