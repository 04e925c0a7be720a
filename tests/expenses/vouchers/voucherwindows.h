#pragma once
// The expense-voucher window tests: the window-test fixture on TEST (working
// year 2009) with vehicles, cards, expense types, countries and cities of our
// own, each window opened from its menu item as a user with given rights, and
// vouchers made as a person makes them or posted directly for the lists.
#include <QStringList>
#include <QVariant>

#include "core/context.h"
#include "core/formats.h"
#include "core/ledger.h"
#include "expenses/vouchers/store.h"
#include "expenses/vouchers/ARACGIDER.h"
#include "expenses/vouchers/GENELGIDER.h"
#include "expenses/vouchers/YAKITALIM.h"
#include "platform/forms/forms.h"
#include "shell/MDIForm1.h"
#include "support/platform/keys.h"
#include "support/windows/windowtest.h"
#include "support/queryrows.h"

class VoucherWindows : public WindowTest {
public:
    VoucherWindows() {
        createCompany(QStringLiteral("TEST"), QStringLiteral("2009"));
        auto& c = company(QStringLiteral("TEST"));
        c.execute("DELETE FROM Arac_Tanim_Yd");
        c.execute("DELETE FROM Masraf_Tanim_Yd");
        c.execute("INSERT INTO Masraf_Tanim_Yd (Masraf_Kod, Masraf_Tanim, Gider_Bilgisi) VALUES "
                  "(1, 'MAZOT', 'Yakıt Gideri'), (2, 'MADENİ YAĞ', 'Yakıt Gideri'), (3, 'LASTİK', 'Araç Gideri'), "
                  "(4, 'HARCIRAH', 'Personel Gideri'), (5, 'KIRTASİYE', 'Ofis Gideri'), (6, 'BOŞ GRUP', NULL)");
        vehicle(1, "34 ABC 01", 0, "MERCEDES", "ACTROS", QVariant(40));
        vehicle(2, "34 DRS 02", 0, "KRONE", "SD", QVariant());   // a trailer, no tonnage
        vehicle(3, "34 SIL 03", 1, "VOLVO", "FH", QVariant(38));
        card("320-01-001", "ADA PETROL", 320, 0);
        card("320-01-002", "BORA SERVİS", 320, 0);
        card("320-01-009", "ESKİ FİRMA", 320, 1);
    }

    // A test starting afresh, and its end, close every window: what it typed
    // there and left unsaved goes without the close question.
    ~VoucherWindows() override { dropUnsavedEdits(); }
    static void closeAll() {
        dropUnsavedEdits();
        ui::forms().unloadAll();
    }
    static void dropUnsavedEdits() {
        for (ui::Form* w : std::initializer_list<ui::Form*>{ui::forms().find<YAKITALIM>(), ui::forms().find<ARACGIDER>(),
                                                            ui::forms().find<GENELGIDER>()})
            if (w) w->setUnsavedEdits(false);
    }

    db::Connection& c() { return company(QStringLiteral("TEST")); }

    // "Kaydet" as a person presses it.
    static void save(expenses::ExpenseVoucherForm* w) {
        keys::click(w->BtnKyt);
        keys::settle();
    }
    // A voucher of our own vehicle, type and no supplier card, dated 10.03.2009,
    // for the store without a window; the rates 1,5 (USD) and 2 (EURO).
    static expenses::store::ExpenseVoucher voucher(expenses::store::VoucherKind kind, const QString& gross,
                                                   const QString& vat, const QString& rate,
                                                   const QString& currency = "YTL", const QString& doc = {}) {
        using expenses::store::VoucherKind;
        expenses::store::ExpenseVoucher v;
        v.kind = kind;
        v.plate = "34 ABC 01";
        v.expenseType = kind == VoucherKind::Fuel ? "MAZOT" : kind == VoucherKind::Vehicle ? "LASTİK" : "HARCIRAH";
        v.supplier = "GENEL GİDERLER";
        v.gross = gross;
        v.vatAmount = vat;
        v.vatRate = rate;
        v.vatTicked = rate != "0";
        v.currency = currency;
        v.usdRate = "1,5";
        v.euroRate = "2";
        v.documentNumber = doc;
        v.date = QDate(2009, 3, 10);
        v.dueDate = QDate(2009, 3, 10);
        return v;
    }
    // Every row of the ledger, the voucher rows and the counters, as text.
    QStringList ledger() {
        QStringList out;
        for (const char* t : {"Kayit", "Cari_H", "Masraf_H_Yd", "Evr"})
            for (const QString& r : rowsOf(QString("SELECT * FROM %1 ORDER BY rowid").arg(t))) out << QString(t) + ": " + r;
        return out;
    }

    void vehicle(qint64 id, const QString& plate, int sil, const QString& make, const QString& model, const QVariant& tons) {
        c().execute("INSERT INTO Arac_Tanim_Yd (ID, Plaka, Marka, Model, Tonaj, Sil, Dorse) VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {id, plate, make, model, tons.isValid() ? tons : QVariant(QMetaType(QMetaType::Double)), sil, id == 2 ? 1 : 0});
    }
    void card(const QString& mid, const QString& title, int cls, int sil) {
        c().execute("INSERT INTO Hesaplar (MID1, UNVAN, TAMUNVAN, Ana_Hs, Grupkod, Sil) VALUES (?, ?, ?, ?, '01', ?)",
                    {mid, title, title, cls, sil});
    }

    // The clerk the windows are opened as (the two-desk tests open them as
    // another clerk than desk B's).
    QString clerk = QStringLiteral("002");

    // The clerk with full (or given) rights, the window opened from its menu item.
    template <class W>
    W* open(const QVariant& read = 1, const QVariant& write = 1) {
        QString code;
        QAction* item = nullptr;
        if constexpr (std::is_same_v<W, YAKITALIM>) code = "YAKITALIM";
        else if constexpr (std::is_same_v<W, ARACGIDER>) code = "ARACGIDER";
        else code = "GENELGIDER";
        logIn({.user = clerk, .rights = {{code, read, write}}});
        if constexpr (std::is_same_v<W, YAKITALIM>) item = frame->YKT;
        else if constexpr (std::is_same_v<W, ARACGIDER>) item = frame->ARGDR;
        else item = frame->GGDR;
        item->trigger();
        keys::settle();
        return ui::forms().find<W>();
    }

    static QStringList column(ui::FlexGrid* g, int col) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
        return out;
    }
    static QStringList headers(ui::FlexGrid* g) {
        QStringList out;
        for (int col = 0; col < g->Cols(); ++col) out << g->TextMatrix(0, col);
        return out;
    }
    static QStringList items(ui::ComboBox* b) {
        QStringList out;
        for (int i = 0; i < b->listCount(); ++i) out << b->list(i);
        return out;
    }
    // A click on a data row (1 = first) of a grid, or its header with 0.
    static void clickRow(ui::FlexGrid* g, int row, int col = 1) {
        if (row == 0) {
            keys::clickHeader(g, col);
        } else {
            g->setTopRow(row);
            keys::settle();
            keys::clickCell(g, row - 1, col);
        }
        keys::settle();
    }
    static int rowOf(ui::FlexGrid* g, const QString& text, int col) {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, col) == text) return r;
        return 0;
    }
    // The rows of a query, columns joined by "|".
    QStringList rowsOf(const QString& sql, const QVariantList& params = {}) { return queryRows(c(), sql, params); }
    int countOf(const QString& sql, const QVariantList& params = {}) { return count(c(), sql, params); }
    // A fresh voucher window of a kind (0 fuel, 1 vehicle, 2 other), nothing said yet.
    expenses::ExpenseVoucherForm* openKind(int k) {
        closeAll();
        keys::settle();
        expenses::ExpenseVoucherForm* w = nullptr;
        if (k == 0) w = open<YAKITALIM>();
        else if (k == 1) w = open<ARACGIDER>();
        else w = open<GENELGIDER>();
        messages.clear();
        errors.clear();
        return w;
    }
};
