#pragma once
// The shipment invoicing window joins the window registry by code name.
namespace billing {
// CARI and the invoice list FATURALIST.
void registerInvoicingWindows();
}
