// Load lines as another tool or an earlier build stored them read in the
// invoicing lists as the shipment entry reads them: a goods code or debtor id
// with a blank after it is that code, and the invoice flag is a flag (anything
// but 0 is invoiced, another tool's -1 too). So such a line is listed and
// invoiced, and a line marked -1 is one of its invoice's lines and is taken off
// it with the invoice.
#include "billing/invoicing/store_lines.h"
#include "invoicingfixture.h"

using namespace invoicingfixture;
namespace invstore = billing::invoicing::store;

namespace {

QStringList keysOf(const QList<QStringList>& rows) {
    QStringList out;
    for (const QStringList& r : rows) out << r.value(invstore::col::KayitNo).trimmed();
    out.sort();
    return out;
}

}  // namespace

TEST_F(InvoiceOfTwoLines, ALineStoredInAnotherFormIsListedAndInvoicedAsTheShipmentReadsIt) {
    // a: its goods code with a trailing blank; b: its debtor id with one.
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Mal_Kodu = '20001 ' WHERE Kayit_No = ?"), {a});
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr_MID1 = '0001 ' WHERE Kayit_No = ?"), {b});
    // c and d: invoiced by another tool as -1 and 2, d's number with a blank after it.
    const qint64 c = store(line("0001", kDay, 300));
    const qint64 d = store(line("0001", kDay, 200));
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = -1, Ftr_No = 'F-9' WHERE Kayit_No = ?"), {c});
    db().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Ftr = 2, Ftr_No = 'F-9 ' WHERE Kayit_No = ?"), {d});

    const invstore::LineFilter july{QStringLiteral("0001"), QDate(2009, 7, 1), QDate(2009, 7, 31)};
    const invstore::ListedLines listed = invstore::uninvoicedLines(db(), july);
    EXPECT_EQ(keysOf(listed.rows), (QStringList{QString::number(a), QString::number(b)}));
    for (const QStringList& row : listed.rows) EXPECT_EQ(row.value(invstore::col::Mal), QStringLiteral("TEKSTİL"));
    // The debtor typed with blanks around lists the same lines.
    EXPECT_EQ(keysOf(invstore::uninvoicedLines(db(), {QStringLiteral(" 0001 "), july.from, july.to}).rows),
              keysOf(listed.rows));

    QList<QStringList> ofF9;
    invstore::eachInvoiceLine(db(), QStringLiteral("F-9"), [&](QStringList& cells) { ofF9 << cells; });
    EXPECT_EQ(keysOf(ofF9), (QStringList{QString::number(c), QString::number(d)}));

    // Listed, so invoiced: the save stamps a and b as they are stored.
    auto r = record(QStringLiteral("245"));
    r.lines = {{a, true}, {b, true}};
    r.net = QStringLiteral("1.500,00");
    r.vat = QStringLiteral("270,00");
    const auto saved = saveAsRead(db(), r);
    ASSERT_FALSE(saved.refusal) << saved.refusal->message.toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Ftr = 1 AND Ftr_No = '245'")).toInt(), 2);
    EXPECT_TRUE(invstore::uninvoicedLines(db(), july).rows.isEmpty());

    // The invoice F-9 taken off its lines as its delete does: both, whatever their flag read.
    EXPECT_EQ(invstore::uninvoiceLines(db(), invstore::invoiceLineKind(), QStringLiteral("F-9")), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sefer_H_Yd WHERE Ftr = 0 AND Kayit_No IN (?, ?)"), {c, d}).toInt(),
              2);
    EXPECT_EQ(keysOf(invstore::uninvoicedLines(db(), july).rows), (QStringList{QString::number(c), QString::number(d)}));
}
