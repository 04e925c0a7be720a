#pragma once
// The columns of the shipment entry window's four grids, by meaning. The
// window, the snapshot the save reads, the save steps, the reader and the tests
// name a column through these, never by its number.
namespace shipment::columns {

// GRID1, "Yükleme Bilgisi": one load line a row.
namespace grid1 {
enum : int {
    Sender = 0, Receiver = 1, LoadPlace = 2, LoadCity = 3, UnloadPlace = 4, UnloadCity = 5, Goods = 6,
    Quantity = 7, Unit = 8, Weight = 9, UnitPrice = 10, AmountYtl = 11, AmountUsd = 12, AmountEuro = 13,
    Distance = 14,
    Debtor = 15,            // "Ö.H.": who pays the freight, G(önderen), A(lıcı) or R (the intermediary)
    EntryNo = 16,           // the line's revenue posting (Kayit_No); empty while unsaved
    WaybillNo = 17, DispatchDate = 18,   // "İrsNo", "İrsTrh": the waybill
    PriceCurrency = 19,     // "Pr.Brm.": the currency the line is priced in
    DeliveryDate = 20,
    ExitCustoms = 21, ExitCustomsAddress = 22, ExitCustomsDate = 23,
    ArrivalCustoms = 24, ArrivalCustomsAddress = 25, ArrivalCustomsDate = 26,
    LoadAddress = 27, UnloadAddress = 28,   // the delivery addresses' IDs
    Intermediary = 29,      // "AracıFrm": the intermediary firm's title
    Count = 30
};
}

// GRID2, "Masraf Bilgisi": one trip expense a row.
namespace grid2 {
enum : int {
    Date = 0, Type = 1, Supplier = 2, Quantity = 3, Document = 4,
    Gross = 5,              // gross, VAT included, in the row's currency
    ExpenseEntry = 6,       // the expense posting (Kayit_No)
    Currency = 7, DocumentType = 8, DueDate = 9, VatRate = 10, VatAmount = 11,
    VatEntry = 12,          // "KdvkYT": the VAT posting; "0" none
    Place1 = 13, Place2 = 14, Odometer = 15,   // "Km."
    PaymentMode = 16,       // "ÖdemeYeri": "KASA", "AVANS" or empty (on account)
    PaymentEntry = 17,      // "ÖdKyt": the payment posting; "0" none
    Count = 18
};
}

// GRID3, "Avans Bilgisi": one driver advance a row.
namespace grid3 {
enum : int {
    Entry = 0, Date = 1, Kind = 2, AmountYtl = 3, AmountUsd = 4, AmountEuro = 5, Currency = 6, Account = 7,
    Count = 8
};
}

// GRID4, "Yakıt Bilgisi": one fuel line a row.
namespace grid4 {
enum : int {
    Purchase = 0, Issue = 1,   // the purchase and issue postings (Kayit_No)
    Date = 2, Charged = 3, Text = 4, Item = 5, Quantity = 6, Unit = 7, UnitPrice = 8, Amount = 9,
    Number = 10,               // the fuel document number
    Warehouse = 11, Firm = 12,
    Count = 13
};
}

}  // namespace shipment::columns
