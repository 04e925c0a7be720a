#pragma once
// The shipment's own rows a document's basis notes (core/basis.h), each group
// the rows of one shipment number: its load lines, trip expenses, advances and
// rates. A fuel line is its postings alone. The load notes them, the save and
// the window's removals check them first and note them again after writing.
//
// A group stands on what the shipment shows and writes, nothing else:
//  - of a load line's texts and addresses, what the window shows and writes
//    back: a stored Null as the "" (an address as the 0) the window writes;
//  - of a load line's invoice stamps, whether it is invoiced and, on an
//    invoiced line only, its invoice number and date. An invoice save writes
//    0, "" and its date on every listed line it does not invoice (the lines of
//    the customer's other shipments too) and an earlier build left Null
//    where it now writes "": neither changes what the shipment stands on;
//  - of Masraf_H_Yd, the trip expenses (the rows the loader shows: under a
//    live posting on 740-01-001), not a fuel or expense voucher saved with
//    the shipment's number;
//  - of Avans_YD, the advances whose posting is live (the loader shows no
//    other).
#include "core/basis.h"

namespace shipment::store::rows {

namespace detail {
// The load line's digested columns: the invoice stamps as above; a text the
// window shows as "" and writes back so (a Null an earlier build or another
// tool left) digested as "", an address shown empty and written back as 0
// digested as 0.
inline QHash<QString, QString> loadLineDigests()
{
    QHash<QString, QString> d{
        {QStringLiteral("Ftr_No"), QStringLiteral("CASE WHEN Ftr <> 0 THEN NULLIF(Ftr_No, '') END")},
        {QStringLiteral("Ftr_Tarih"), QStringLiteral("CASE WHEN Ftr <> 0 THEN Ftr_Tarih END")}};
    for (const char* text : {"Brm", "Yuk_ilce", "Bos_ilce", "irs_No", "K_No", "KS_No", "K_Bilgisi", "Poz_No", "Gmrk1",
                             "Gmrk1Adr", "GMRK2", "Gmrk2Adr"})
        d.insert(QString::fromLatin1(text), QStringLiteral("COALESCE(%1, '')").arg(QLatin1String(text)));
    for (const char* address : {"Yuk_Adr", "Bos_Adr"})
        d.insert(QString::fromLatin1(address), QStringLiteral("COALESCE(NULLIF(%1, ''), 0)").arg(QLatin1String(address)));
    return d;
}
}  // namespace detail

inline const core::RowGroup LoadLines{QStringLiteral("Sefer_H_Yd"), QStringLiteral("Sefer_No"), {},
                                      detail::loadLineDigests()};
inline const core::RowGroup TripExpenses{
    QStringLiteral("Masraf_H_Yd"),
    QStringLiteral("Sefer_No"),
    {},
    {},
    QStringLiteral("EXISTS (SELECT 1 FROM Kayit k WHERE k.Kayit_No = Masraf_H_Yd.Kayit_No AND k.Sil = 0 "
                   "AND k.B_Hs = 740 AND k.B_Gr = '01' AND k.B_MID = '001')")};
inline const core::RowGroup Advances{
    QStringLiteral("Avans_YD"),
    QStringLiteral("Sefer_No"),
    {QStringLiteral("ID")},
    {},
    QStringLiteral("EXISTS (SELECT 1 FROM Kayit k WHERE k.Kayit_No = Avans_YD.Kayit_No AND k.Sil = 0)")};
inline const core::RowGroup Rates{QStringLiteral("Sefer_Kur"), QStringLiteral("Sefer_No"), {QStringLiteral("ID")}};
inline const core::RowGroup All[] = {LoadLines, TripExpenses, Advances, Rates};

}  // namespace shipment::store::rows
