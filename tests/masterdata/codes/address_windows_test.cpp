// The address list and the address entry as a person uses them: the list
// opened as the shipment window's "Seç" buttons open it (shown, the account
// written, FILTRELE, then the tag), a double-click handing the address to the
// real shipment window, "Yeni" and "Düzenle" filling the entry window, and the
// entry window's save, delete and boxes; rows read back with plain SQL.
#include <QApplication>
#include <QPointer>
#include <QStringList>

#include "masterdata/codes/ADRESDUZENLE.h"
#include "masterdata/codes/ADRESLIST.h"
#include "masterdata/codes/definition.h"
#include "masterdata/codes/store_addresses.h"
#include "core/elsewhere.h"
#include "platform/forms/forms.h"
#include "shipment/entry/SEFERTANIM.h"
#include "support/platform/keys.h"
#include "support/platform/typist.h"
#include "support/twodesks.h"
#include "support/windows/contents.h"
#include "support/windows/shipments.h"
#include "support/windows/windowtest.h"
#include "support/queryrows.h"

// Desk B's address entry: the address of ID args[0] handed over by the list
// and saved as args[1] says: "unchanged", "row" (another text) or "delete".
DESK_B_ACTION(AddressAtDeskB) {
    const qint64 id = args.at(0).toLongLong();
    const QString what = args.at(1);
    if (what == QLatin1String("delete")) {
        codes::store::deleteAddress(b, id);
        return;
    }
    const std::optional<codes::store::StoredAddress> a = codes::store::address(b, id);
    if (!a) throw AppError(err::NoCurrentRecord, QStringLiteral("desk B found no address %1").arg(id));
    const QString mid1 = b.scalar(QStringLiteral("SELECT MID1 FROM Adr WHERE ID = ?"), {id}).toString();
    codes::store::AddressEntry e{id,
                                 mid1,
                                 a->line.Adr_Kd,
                                 what == QLatin1String("row") ? QStringLiteral("Zone 77") : a->line.Adres,
                                 a->line.country,
                                 a->line.city};
    // As the entry loaded it: its save writes only what changed.
    e.loaded = codes::store::AddressEntry::Loaded{mid1,         a->line.Adr_Kd, a->line.Adres, a->line.country,
                                                  a->line.city, a->countryCode, a->cityCode};
    codes::store::saveAddress(b, e, a->basis);
}

namespace {

class AddressWindows : public WindowTest {
protected:
    AddressWindows() {
        createCompany(QStringLiteral("TEST"), QStringLiteral("2009"));
        db::Connection& db = c();
        db.execute(QStringLiteral("INSERT INTO Plk_Kod (Plaka_Kod, il, Gumruk) VALUES ('0049', 'ALMANYA', 0), "
                                  "('0033', 'FRANSA', 0)"));
        db.execute(QStringLiteral("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('0049', 'MÜNİH', '501'), "
                                  "('0049', 'KÖLN', '502'), ('0049', 'BERLİN', '503'), ('0033', 'PARİS', '601'), "
                                  "('0033', 'LYON', '602')"));
        // 0001 has no address yet; 0002 has two.
        db.execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, Adres, Sehir, Ulke) VALUES "
                                  "('0001', 'ALFA', 'Hauptstr. 1', '501', '0049'), "
                                  "('0002', 'BETA', 'Rue 2', '601', '0033')"));
        db.execute(QStringLiteral("INSERT INTO Adr (MID1, Adr_Kd, Adres, Ulke, il) VALUES "
                                  "('0002', 'ADRES-1', 'Rue 2', '0033', '601'), "
                                  "('0002', 'DEPO', 'Zone 9', '0049', '502')"));
        logIn();
    }
    // A window left with typed edits asks its close question at the end, answered "Evet".
    ~AddressWindows() override { messages.showBoxes(false).agreeToAll(); }

    db::Connection& c() { return company(QStringLiteral("TEST")); }
    QStringList rowsOf(const QString& sql) { return queryRows(c(), sql); }
    QStringList addressesOf(const QString& mid1) {
        return rowsOf(QStringLiteral("SELECT ID, Adr_Kd, Adres, Ulke, il FROM Adr WHERE MID1 = '%1' ORDER BY ID").arg(mid1));
    }

    // As the shipment window's "Seç" opens it: shown, the account, FILTRELE, the tag.
    ADRESLIST* openList(const QString& mid1, const QString& tag) {
        ADRESLIST* l = ui::forms().show<ADRESLIST>();
        if (!l) return nullptr;
        l->TxtMID->setText(mid1);
        l->FILTRELE();
        l->TxtFrm->setText(tag);
        keys::settle();
        return l;
    }
    static QStringList gridRows(ui::FlexGrid* g) {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells;
            for (int col = 0; col < g->Cols(); ++col) cells << g->TextMatrix(r, col);
            out << cells.join(u'|');
        }
        return out;
    }
    // A click on a data row (1 = first) of the list's grid.
    static void chooseRow(ADRESLIST* l, int row) {
        keys::clickCell(l->GRID1, row - 1, 1);
        keys::settle();
    }
    // The entry window's boxes filled as a person does: the country typed, then
    // the city box entered (leaving the country fills its list) and typed.
    static void fill(ADRESDUZENLE* e, const QString& code, const QString& adres, const QString& country,
                     const QString& city) {
        keys::retype(e->TxtKD, code);
        keys::retype(e->TxtAdr, adres);
        keys::retype(e->CmbYuk, country);
        keys::retype(e->CmbYukIlce, city);
    }
    static QStringList boxes(ADRESDUZENLE* e) {
        return {e->TxtMID->text(), e->TxtID->text(), e->TxtKD->text(), e->TxtAdr->text(), e->CmbYuk->text(),
                e->CmbYukIlce->text()};
    }
    // A load line from one account to another.
    static shipment::store::LoadLine addrLine(const QString& sender, const QString& receiver) {
        shipment::store::LoadLine line;
        line.Sefer_No = 1;
        line.Gond = sender;
        line.Alici = receiver;
        return line;
    }
    static QStringList items(ui::ComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->listCount(); ++i) out << combo->list(i);
        return out;
    }
};

// An account without addresses gets "ADRES-1" from its card, once; the list
// shows its five columns; an open list is reused for another account and tag.
TEST_F(AddressWindows, TheListMakesTheFirstAddressOnceAndIsReused) {
    testshipments::writeLoadLine(c(), addrLine("0001", "0002"));
    testshipments::writeLoadLine(c(), addrLine("0002", "0001"));
    c().execute(QStringLiteral("UPDATE Sefer_H_Yd SET Yuk_Adr = NULL, Bos_Adr = NULL"));
    const QString lines = QStringLiteral("SELECT Gond, Alici, COALESCE(Yuk_Adr, 'N'), COALESCE(Bos_Adr, 'N') "
                                         "FROM Sefer_H_Yd ORDER BY Kayit_No");
    ADRESLIST* l = openList("0001", "SFTYUK");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->caption(), "Adres Listesi");
    EXPECT_EQ(l->formLeftTwips(), 30);
    EXPECT_EQ(l->formTopTwips(), 30);
    EXPECT_EQ(messages.texts(), QStringList{"İlgili Hesaba Ait Adres Listesi Hazırlandı."});
    EXPECT_EQ(addressesOf("0001"), QStringList{"3|ADRES-1|Hauptstr. 1|0049|501"});
    EXPECT_EQ(rowsOf(lines), QStringList({"0001|0002|3|N", "0002|0001|N|3"}));
    QStringList headers;
    QList<int> widths;
    for (int col = 0; col < l->GRID1->Cols(); ++col) {
        headers << l->GRID1->TextMatrix(0, col);
        widths << l->GRID1->ColWidth(col);
    }
    EXPECT_EQ(headers, QStringList({"ID", "Kodu", "Adres", "Şehir", "Ülke"}));
    EXPECT_EQ(widths, QList<int>({0, 1200, 3500, 1500, 1500}));
    EXPECT_EQ(gridRows(l->GRID1), QStringList{"3|ADRES-1|Hauptstr. 1|MÜNİH|ALMANYA"});

    messages.clear();
    ADRESLIST* again = openList("0001", "SFTBOS");
    EXPECT_EQ(again, l);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Adr"), 3);

    // An account with addresses is listed as it is: no address made, its lines left.
    again = openList("0002", "SFTBOS");
    EXPECT_EQ(again, l);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Adr"), 3);
    EXPECT_EQ(rowsOf(lines), QStringList({"0001|0002|3|N", "0002|0001|N|3"}));
    EXPECT_EQ(l->TxtMID->text(), "0002");
    EXPECT_EQ(l->TxtFrm->text(), "SFTBOS");
    EXPECT_EQ(gridRows(l->GRID1), QStringList({"1|ADRES-1|Rue 2|PARİS|FRANSA", "2|DEPO|Zone 9|KÖLN|ALMANYA"}));

    // An account whose card is deleted: nothing made, nothing said, an empty list.
    c().execute(QStringLiteral("INSERT INTO Hesaplar (MID1, UNVAN, Adres, Sil) VALUES ('0007', 'SİLİNMİŞ', 'x', 1)"));
    again = openList("0007", "SFTYUK");
    EXPECT_EQ(again, l);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(gridRows(l->GRID1), QStringList{});
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Adr"), 3);
    EXPECT_TRUE(errors.isEmpty());
}

// A double-click hands the current row to the shipment window by the tag: the
// number, the code with the address as its tool tip, the country and the city;
// the focus walks through the country and city boxes (their leave steps run)
// to the address box, and the list closes.
TEST_F(AddressWindows, ADoubleClickWritesTheAddressIntoTheShipmentWindow) {
    SEFERTANIM* entry = testshipments::openFromDashboard();
    ASSERT_NE(entry, nullptr);
    QStringList left;
    for (ui::ComboBox* box : {entry->CmbYuk, entry->CmbYukIlce, entry->CmbBos, entry->CmbBosIlce}) {
        auto own = box->onLostFocus;
        box->onLostFocus = [&left, box, own] {
            left << box->name() + "=" + box->text();
            if (own) own();
        };
    }
    struct Case {
        const char* name;
        QString tag;
        int row;
        QStringList written;   // number, code, tool tip, country, city
        QWidget* focus;
        QStringList leaves;
    };
    const QList<Case> cases = {
        {"loading address", "SFTYUK", 2, {"2", "DEPO", "Zone 9", "ALMANYA", "KÖLN"}, entry->TxtYukAdr,
         {"CmbYuk=ALMANYA", "CmbYukIlce=KÖLN"}},
        {"unloading address", "SFTBOS", 1, {"1", "ADRES-1", "Rue 2", "FRANSA", "PARİS"}, entry->TxtBosAdr,
         {"CmbBos=FRANSA", "CmbBosIlce=PARİS"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        left.clear();
        ADRESLIST* l = openList("0002", k.tag);
        ASSERT_NE(l, nullptr);
        keys::doubleClickCell(l->GRID1, k.row - 1, 1);
        keys::settle();
        EXPECT_FALSE(ui::forms().isLoaded<ADRESLIST>());
        const bool loading = k.tag == "SFTYUK";
        ui::TextBox* code = loading ? entry->TxtYukAdr : entry->TxtBosAdr;
        EXPECT_EQ(QStringList({(loading ? entry->TxtAdr1 : entry->TxtAdr2)->text(), code->text(), code->toolTip(),
                               (loading ? entry->CmbYuk : entry->CmbBos)->text(),
                               (loading ? entry->CmbYukIlce : entry->CmbBosIlce)->text()}),
                  k.written);
        EXPECT_EQ(keys::focused(), k.focus);
        EXPECT_EQ(left, k.leaves);
        EXPECT_EQ(frame->mdiArea()->activeSubWindow(), entry->subWindow());
    }
    // The other side kept what it had.
    EXPECT_EQ(entry->TxtAdr1->text(), "2");
    EXPECT_EQ(entry->CmbYuk->text(), "ALMANYA");
    EXPECT_TRUE(errors.isEmpty());
}

// Another tag, no tag, or the shipment window closed: nothing written, the list stays open.
TEST_F(AddressWindows, NoPickForAnUnknownTagOrAClosedShipmentWindow) {
    struct Case {
        const char* name;
        QString tag;
        bool entryOpen;
    };
    const QList<Case> cases = {
        {"unknown tag", "SFT", true},
        {"no tag", "", true},
        {"shipment window closed", "SFTYUK", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SEFERTANIM* entry = k.entryOpen ? testshipments::openFromDashboard() : nullptr;
        if (!k.entryOpen) { ASSERT_TRUE(ui::forms().unload<SEFERTANIM>()); }
        const auto fields = [entry] {
            return entry ? QStringList{entry->TxtAdr1->text(), entry->TxtAdr2->text(), entry->TxtYukAdr->text(),
                                       entry->TxtBosAdr->text(), entry->CmbYuk->text(), entry->CmbBos->text()}
                         : QStringList{};
        };
        const QStringList before = fields();
        ADRESLIST* l = openList("0002", k.tag);
        keys::doubleClickCell(l->GRID1, 0, 1);
        keys::settle();
        EXPECT_TRUE(ui::forms().isLoaded<ADRESLIST>());
        EXPECT_EQ(fields(), before);
    }
    EXPECT_FALSE(ui::forms().isLoaded<SEFERTANIM>());
    EXPECT_TRUE(errors.isEmpty());
}

// "Düzenle" hands the current row; "Yeni" on an open entry window first
// empties the address shown, so a save adds a new address to the new account.
TEST_F(AddressWindows, EditAndNewFillTheEntryWindow) {
    ADRESLIST* l = openList("0002", "SFTYUK");
    chooseRow(l, 2);
    keys::click(l->StyleButon1);
    keys::settle();
    ADRESDUZENLE* e = ui::forms().find<ADRESDUZENLE>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->caption(), "Adres Bilgisi Düzenleme");
    EXPECT_EQ(boxes(e), QStringList({"0002", "2", "DEPO", "Zone 9", "ALMANYA", "KÖLN"}));

    messages.clear();
    l = openList("0001", "SFTYUK");   // ADRES-1 of 0001 is made
    keys::click(l->StyleButon4);
    keys::settle();
    EXPECT_EQ(ui::forms().find<ADRESDUZENLE>(), e);
    EXPECT_EQ(boxes(e), QStringList({"0001", "", "", "", "ALMANYA", "KÖLN"}));
    keys::retype(e->TxtAdr, "Lager 3");
    keys::click(e->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({"İlgili Hesaba Ait Adres Listesi Hazırlandı.", "Kayıt İşlemi Tamamlandı."}));
    EXPECT_EQ(addressesOf("0002"), QStringList({"1|ADRES-1|Rue 2|0033|601", "2|DEPO|Zone 9|0049|502"}));
    EXPECT_EQ(addressesOf("0001"), QStringList({"3|ADRES-1|Hauptstr. 1|0049|501", "4|ADRES-2|Lager 3|0049|502"}));
    EXPECT_FALSE(ui::forms().isLoaded<ADRESDUZENLE>());
    // The open list was listed again.
    EXPECT_EQ(gridRows(l->GRID1),
              QStringList({"3|ADRES-1|Hauptstr. 1|MÜNİH|ALMANYA", "4|ADRES-2|Lager 3|KÖLN|ALMANYA"}));
    EXPECT_TRUE(errors.isEmpty());
}

// The save as a person: the checks in order (the first failure wins, its box
// focused, nothing written), generated and typed codes, changes.
TEST_F(AddressWindows, TheSaveChecksInOrderAndStores) {
    struct Case {
        const char* name;
        int editRow;   // 0: "Yeni" of the list
        QString code, adres, country, city;
        QString message;
        QString focus;     // the box focused after a refusal
        QStringList rows;  // the account's addresses afterwards
    };
    const QStringList before = {"1|ADRES-1|Rue 2|0033|601", "2|DEPO|Zone 9|0049|502"};
    const QList<Case> cases = {
        {"all empty", 0, "", "   ", "", "", "Lütfen Adres Bilgisini Giriniz.", "TxtAdr", before},
        {"no country", 0, "", "Adres", "", "", "Lütfen Ülke Bilgisini Giriniz.", "CmbYuk", before},
        {"no city", 0, "", "Adres", "FRANSA", " ", "Lütfen Şehir Bilgisini Giriniz.", "CmbYukIlce", before},
        {"unknown country", 0, "", "Adres", "İSPANYA", "MADRİD", "Ülke Tanımı Bulunamadı.", "CmbYuk", before},
        {"apostrophe", 0, "", "Adres", "FRANSA'", "PARİS", "Ülke Tanımı Bulunamadı.", "CmbYuk", before},
        {"city of another country", 0, "", "Adres", "FRANSA", "MÜNİH", "Şehir Tanımı Bulunamadı.", "CmbYukIlce",
         before},
        {"generated code", 0, "", " Quai 4 ", "FRANSA", "LYON", "Kayıt İşlemi Tamamlandı.", "",
         before + QStringList{"3|ADRES-3| Quai 4 |0033|602"}},
        {"typed code", 0, "O'DEPO", "Dock", "ALMANYA", "BERLİN", "Kayıt İşlemi Tamamlandı.", "",
         before + QStringList{"3|ADRES-3| Quai 4 |0033|602", "4|O'DEPO|Dock|0049|503"}},
        {"change keeps the code", 2, "DEPO", "Zone 10", "ALMANYA", "MÜNİH", "Kayıt İşlemi Tamamlandı.", "",
         {"1|ADRES-1|Rue 2|0033|601", "2|DEPO|Zone 10|0049|501", "3|ADRES-3| Quai 4 |0033|602",
          "4|O'DEPO|Dock|0049|503"}},
        {"emptied code counts the address itself", 1, "", "Rue 2", "FRANSA", "PARİS", "Kayıt İşlemi Tamamlandı.", "",
         {"1|ADRES-5|Rue 2|0033|601", "2|DEPO|Zone 10|0049|501", "3|ADRES-3| Quai 4 |0033|602",
          "4|O'DEPO|Dock|0049|503"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ADRESLIST* l = openList("0002", "SFTYUK");
        if (k.editRow) {
            chooseRow(l, k.editRow);
            keys::click(l->StyleButon1);
        } else {
            keys::click(l->StyleButon4);
        }
        keys::settle();
        ADRESDUZENLE* e = ui::forms().find<ADRESDUZENLE>();
        ASSERT_NE(e, nullptr);
        messages.clear();
        fill(e, k.code, k.adres, k.country, k.city);
        keys::click(e->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(addressesOf("0002"), k.rows);
        if (k.focus.isEmpty()) {
            EXPECT_FALSE(ui::forms().isLoaded<ADRESDUZENLE>());
            EXPECT_EQ(gridRows(l->GRID1).size(), k.rows.size());
        } else {
            EXPECT_TRUE(ui::forms().isLoaded<ADRESDUZENLE>());
            EXPECT_EQ(keys::focusedName(), k.focus);
            // The refused address is still typed: closing asks, "Evet".
            messages.answer(ui::Answer::Yes);
            e->unload();
        }
    }
    EXPECT_TRUE(errors.isEmpty());
}

// After a save the list is listed again only while it is open.
TEST_F(AddressWindows, ASaveWithTheListClosedOpensNoList) {
    ADRESLIST* l = openList("0002", "SFTYUK");
    keys::click(l->StyleButon4);
    keys::settle();
    ADRESDUZENLE* e = ui::forms().find<ADRESDUZENLE>();
    ASSERT_TRUE(l->unload());
    fill(e, "", "Adres", "FRANSA", "PARİS");
    keys::click(e->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_FALSE(ui::forms().isLoaded<ADRESLIST>());
    EXPECT_EQ(addressesOf("0002").size(), 3);
    EXPECT_TRUE(errors.isEmpty());
}

// "Sil" asks, deletes by the number and keeps every box; a number with no row
// (deleted, or none) says "Kayıt Bulunamadı."; "Yeni" empties the code, the
// number and the address only.
TEST_F(AddressWindows, DeleteAndNewOfTheEntryWindow) {
    ADRESLIST* l = openList("0002", "SFTYUK");
    chooseRow(l, 2);
    keys::click(l->StyleButon1);
    keys::settle();
    ADRESDUZENLE* e = ui::forms().find<ADRESDUZENLE>();
    messages.answer(ui::Answer::No);
    keys::click(e->BtnSil);
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Adr WHERE ID = 2"), 1);
    messages.answer(ui::Answer::Yes).answer(ui::Answer::Ok);
    keys::click(e->BtnSil);
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Adr WHERE ID = 2"), 0);
    EXPECT_EQ(boxes(e), QStringList({"0002", "2", "DEPO", "Zone 9", "ALMANYA", "KÖLN"}));
    messages.answer(ui::Answer::Yes).answer(ui::Answer::Ok);
    keys::click(e->BtnSil);
    EXPECT_EQ(messages.texts(),
              QStringList({"Seçilen Adres Bilgisi Silinecektir. Devam edilsin mi?",
                           "Seçilen Adres Bilgisi Silinecektir. Devam edilsin mi?", "Silme İşlemi Tamamlandı.",
                           "Seçilen Adres Bilgisi Silinecektir. Devam edilsin mi?", "Kayıt Bulunamadı."}));
    EXPECT_TRUE(ui::forms().isLoaded<ADRESDUZENLE>());

    keys::click(e->BtnYeni);
    EXPECT_EQ(boxes(e), QStringList({"0002", "", "", "", "ALMANYA", "KÖLN"}));
    messages.clear();
    messages.answer(ui::Answer::Yes).answer(ui::Answer::Ok);
    keys::click(e->BtnSil);
    EXPECT_EQ(messages.texts(),
              QStringList({"Seçilen Adres Bilgisi Silinecektir. Devam edilsin mi?", "Kayıt Bulunamadı."}));
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Adr"), 1);
    EXPECT_TRUE(errors.isEmpty());
}

// The country box lists the countries when it gets the focus; leaving it
// empties the city, even for an unchanged country, and lists that country's
// cities in order; no box selects its text on focus.
TEST_F(AddressWindows, LeavingTheCountryEmptiesTheCity) {
    ADRESLIST* l = openList("0002", "SFTYUK");
    chooseRow(l, 2);
    keys::click(l->StyleButon1);
    keys::settle();
    ADRESDUZENLE* e = ui::forms().find<ADRESDUZENLE>();
    EXPECT_TRUE(items(e->CmbYukIlce).isEmpty());
    keys::focus(e->TxtKD);
    EXPECT_EQ(e->TxtKD->selectedText(), "");
    keys::focus(e->CmbYuk);
    EXPECT_EQ(items(e->CmbYuk), QStringList({"ALMANYA", "FRANSA", "TÜRKİYE"}));
    keys::focus(e->CmbYukIlce);
    EXPECT_EQ(e->CmbYukIlce->text(), "");
    EXPECT_EQ(items(e->CmbYukIlce), QStringList({"BERLİN", "KÖLN", "MÜNİH"}));
    keys::focus(e->TxtAdr);
    // Saved now, the city is asked for.
    keys::click(e->BtnKyt);
    EXPECT_EQ(messages.texts(), QStringList{"Lütfen Şehir Bilgisini Giriniz."});
    EXPECT_EQ(addressesOf("0002").at(1), "2|DEPO|Zone 9|0049|502");
    EXPECT_TRUE(errors.isEmpty());
}

// "Yeni" of the list, typed at a person's pace: the entry opens with the
// cursor in its first box, so the code, the address (a space in it), the
// country and the city land where the screen shows them, and "Kaydet" stores
// them. Opened first and again over an entry left open.
TEST_F(AddressWindows, HumanTypingAfterYeniTheNewAddressIsTypedAtOnce) {
    ADRESLIST* l = openList("0002", "SFTYUK");
    messages.showBoxes();
    for (const char* code : {"MD", "MD2"}) {
        SCOPED_TRACE(code);
        messages.clear();
        keys::Typist t;
        t.click(l->StyleButon4).type(code).press(Qt::Key_Tab).type("MERKEZ DEPO").press(Qt::Key_Tab);
        t.type("FRANSA").press(Qt::Key_Tab).type("LYON").run();
        EXPECT_EQ(t.into(), QStringLiteral("StyleButon4=[click StyleButon4]|TxtKD=%1[Tab]|TxtAdr=MERKEZ DEPO[Tab]|"
                                           "CmbYuk=FRANSA[Tab]|CmbYukIlce=LYON").arg(code));
        EXPECT_TRUE(messages.texts().isEmpty());
        ADRESDUZENLE* e = ui::forms().find<ADRESDUZENLE>();
        ASSERT_NE(e, nullptr);
        messages.showBoxes(false);
        keys::click(e->BtnKyt);
        keys::settle();
        messages.showBoxes();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
        EXPECT_EQ(rowsOf(QStringLiteral("SELECT Adres, Ulke, il FROM Adr WHERE Adr_Kd = '%1'").arg(code)),
                  QStringList{"MERKEZ DEPO|0033|602"});
        if (QString(code) == "MD") {
            // Left open this time: "Yeni" of the list comes back to it.
            keys::click(l->StyleButon4);
            keys::settle();
            ADRESDUZENLE* again = ui::forms().find<ADRESDUZENLE>();
            ASSERT_NE(again, nullptr);
            keys::focus(again->BtnSil);
        }
    }
    EXPECT_TRUE(errors.isEmpty());
}

// An address handed over and typed on: the list's "Yeni" and "Düzenle", the
// entry's own "Yeni" and its "Çıkış" would drop the typing, so each asks
// first; "Hayır" keeps the entry as typed, in front. Handed over again with
// nothing typed, nothing is asked.
TEST_F(AddressWindows, HumanTypingTheEntryAsksBeforeTypingIsDropped) {
    ADRESLIST* l = openList("0002", "SFTYUK");
    chooseRow(l, 2);
    keys::click(l->StyleButon1);
    keys::settle();
    chooseRow(l, 1);
    keys::click(l->StyleButon1);
    keys::settle();
    ADRESDUZENLE* e = ui::forms().find<ADRESDUZENLE>();
    ASSERT_NE(e, nullptr);
    const QStringList typed = {"0002", "1", "ADRES-1", "Rue 2 kat 3", "FRANSA", "PARİS"};
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    const QPointer<ADRESDUZENLE> open(e);   // a close unasked would take it away
    messages.showBoxes();
    keys::Typist t;
    t.focus(e->TxtAdr).press(Qt::Key_End).type(" kat 3");
    t.click(l->StyleButon4).press(Qt::Key_Escape);
    t.then([&] { chooseRow(l, 2); }).click(l->StyleButon1).press(Qt::Key_Escape);
    t.then([&] {
        ASSERT_TRUE(open);
        EXPECT_EQ(boxes(e), typed);
        EXPECT_EQ(frame->mdiArea()->activeSubWindow(), e->subWindow()) << "Hayır brings the entry forward as typed";
    });
    // After the entry's own "Yeni" and "Çıkış", the clerk types on in the address.
    t.click(e->BtnYeni).press(Qt::Key_Escape).type(" B");
    t.click(e->Command3).press(Qt::Key_Escape).type("1");
    t.then([&] {
        ASSERT_TRUE(open);
        EXPECT_EQ(boxes(e), QStringList(typed).replaceInStrings("kat 3", "kat 3 B1"));
    });
    // "Evet", chosen: the question's default is "Hayır".
    t.click(e->Command3).press(Qt::Key_Backtab, Qt::ShiftModifier).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList({ui::Form::NewRecordQuestion, codes::LoadQuestion,
                                             ui::Form::NewRecordQuestion, ui::Form::DefaultCloseQuestion,
                                             ui::Form::DefaultCloseQuestion}));
    EXPECT_FALSE(ui::forms().isLoaded<ADRESDUZENLE>());
    EXPECT_EQ(addressesOf("0002"), QStringList({"1|ADRES-1|Rue 2|0033|601", "2|DEPO|Zone 9|0049|502"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

}  // namespace

namespace {

class TwoDesksAddresses : public AddressWindows {
protected:
    DeskBProcess deskB() { return DeskBProcess(folder.companyConnectionString(QStringLiteral("TEST"))); }
    // "Düzenle" of the address of the list's row 2 (DEPO of 0002), another text typed.
    ADRESDUZENLE* editAndType() {
        ADRESLIST* l = openList("0002", "SFTYUK");
        chooseRow(l, 2);
        keys::click(l->StyleButon1);
        keys::settle();
        ADRESDUZENLE* e = ui::forms().find<ADRESDUZENLE>();
        if (e) keys::retype(e->TxtAdr, "Zone 10");
        return e;
    }
};
using StillSavesAddresses = TwoDesksAddresses;

}  // namespace

// Desk B changes the address's text or deletes it between "Düzenle" and desk
// A's save: desk A's save is refused, nothing written, the typing kept.
TEST_F(TwoDesksAddresses, TheAddressIsNotSavedOverAChangeElsewhere) {
    const struct {
        const char* deskBDoes;
        QString message;
    } cases[] = {{"row", core::changedElsewhere("Bu Kayıt", "Adres", core::Undone::Save, core::reopen("Kaydı"))},
                 {"delete", core::deletedElsewhere("Bu Kayıt", core::Undone::Save, core::enterAnew())}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.deskBDoes);
        ADRESDUZENLE* e = editAndType();
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->TxtID->text(), "2");
        keys::focus(e->TxtKD);
        deskB().run("AddressAtDeskB", "002", {"2", k.deskBDoes});
        const QStringList before = contentsOf(c());
        messages.clear();
        keys::click(e->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.message});
        EXPECT_EQ(contentsOf(c()), before) << "desk A wrote over desk B";
        EXPECT_EQ(e->TxtAdr->text(), "Zone 10") << "the clerk's typing stays on screen";
        if (QLatin1String(k.deskBDoes) == QLatin1String("row")) {
            EXPECT_EQ(QApplication::focusWidget(), e->TxtAdr) << "the box that changed is focused";
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        // The refused typing is dropped: "Çıkış" asks, "Evet".
        messages.answer(ui::Answer::Yes);
        e->unload();
        keys::settle();
    }
}

TEST_F(StillSavesAddresses, TheAddressAfterAnUnchangedSaveElsewhere) {
    ADRESDUZENLE* e = editAndType();
    ASSERT_NE(e, nullptr);
    deskB().run("AddressAtDeskB", "002", {"2", "unchanged"});
    messages.clear();
    keys::click(e->BtnKyt);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
    EXPECT_EQ(addressesOf("0002"), QStringList({"1|ADRES-1|Rue 2|0033|601", "2|DEPO|Zone 10|0049|502"}));
}

namespace {
const QString kAddressQuestion = QStringLiteral("Seçilen Adres Bilgisi Silinecektir. Devam edilsin mi?");
}  // namespace

// "Sil" of the address "Düzenle" handed over, after desk B changed its text
// (refused with the message, nothing deleted; handed over again, deleted) or
// deleted it (not found, nothing written).
TEST_F(TwoDesksAddresses, SilOfAnAddressChangedOrDeletedAtAnotherDeskStandsOnWhatWasShown) {
    const auto pressSil = [&](ADRESDUZENLE* e) {
        messages.clear();
        messages.answer(ui::Answer::Yes);
        keys::click(e->BtnSil);
        keys::settle();
    };
    const struct {
        const char* deskBDoes;
        QString message;
    } cases[] = {{"row", core::changedElsewhere("Bu Kayıt", "Adres", core::Undone::Delete, core::reopen("Kaydı"))},
                 {"delete", QStringLiteral("Kayıt Bulunamadı.")}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.deskBDoes);
        // The fixture's address 2 (DEPO of 0002), as stored.
        c().execute("INSERT OR REPLACE INTO Adr (ID, MID1, Adr_Kd, Adres, Ulke, il) VALUES (2, '0002', 'DEPO', 'Zone 9', '0049', '502')");
        ADRESDUZENLE* e = editAndType();
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->TxtID->text(), "2");
        keys::focus(e->TxtKD);
        deskB().run("AddressAtDeskB", "002", {"2", k.deskBDoes});
        const QStringList before = contentsOf(c());
        pressSil(e);
        EXPECT_EQ(messages.texts(), QStringList({kAddressQuestion, k.message}));
        EXPECT_EQ(contentsOf(c()), before) << "nothing deleted";
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        e->setUnsavedEdits(false);
        e->unload();
        keys::settle();
        if (QLatin1String(k.deskBDoes) == QLatin1String("delete")) continue;
        // Handed over again: deleted as desk B left it.
        e = editAndType();
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->TxtID->text(), "2");
        pressSil(e);
        EXPECT_EQ(messages.texts(), QStringList({kAddressQuestion, "Silme İşlemi Tamamlandı."}));
        EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Adr WHERE ID = 2"), 0);
        e->setUnsavedEdits(false);
        e->unload();
        keys::settle();
    }
}

TEST_F(StillSavesAddresses, SilDeletesAnAddressSavedUnchangedElsewhere) {
    ADRESDUZENLE* e = editAndType();
    ASSERT_NE(e, nullptr);
    deskB().run("AddressAtDeskB", "002", {"2", "unchanged"});
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(e->BtnSil);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList({kAddressQuestion, "Silme İşlemi Tamamlandı."}));
    EXPECT_EQ(count(c(), "SELECT COUNT(*) FROM Adr WHERE ID = 2"), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The code typed after "Yeni" and ended with Enter, as a person does: the
// caret moves on to "Adres", so the address typed next lands there and does
// not join the code ("DEPO-2MERKEZ DEPO Gemlik yolu 3"), and is stored so.
TEST_F(AddressWindows, HumanTypingEnterInTheAddressCodeMovesOnToTheAddress) {
    ADRESLIST* l = openList("0002", "SFTYUK");
    messages.showBoxes();
    keys::Typist t;
    t.click(l->StyleButon4).type("DEPO-2").press(Qt::Key_Return).type("MERKEZ DEPO Gemlik yolu 3").run();
    EXPECT_EQ(t.into(), "StyleButon4=[click StyleButon4]|TxtKD=DEPO-2[Enter]|TxtAdr=MERKEZ DEPO Gemlik yolu 3");
    ADRESDUZENLE* e = ui::forms().find<ADRESDUZENLE>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->TxtKD->text(), "DEPO-2");
    EXPECT_EQ(e->TxtAdr->text(), "MERKEZ DEPO Gemlik yolu 3");
    EXPECT_TRUE(messages.texts().isEmpty());
    // The place typed on and "Kaydet": the address is stored as typed; the
    // next one, typed the same way after the list's "Yeni", is added beside it.
    keys::Typist save;
    save.press(Qt::Key_Tab).type("FRANSA").press(Qt::Key_Tab).type("LYON").click(e->BtnKyt).press(Qt::Key_Return);
    // The entry the list's "Yeni" opens takes the keys in its code (typed at
    // once after the click is the test above).
    save.click(l->StyleButon4).then([] { keys::focus(ui::forms().find<ADRESDUZENLE>()->TxtKD); });
    save.type("DEPO-3").press(Qt::Key_Return).type("Liman yolu 5").press(Qt::Key_Tab);
    save.type("FRANSA").press(Qt::Key_Tab).type("PARİS");
    save.then([&] { keys::click(ui::forms().find<ADRESDUZENLE>()->BtnKyt); }).press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList({"Kayıt İşlemi Tamamlandı.", "Kayıt İşlemi Tamamlandı."}))
        << save.into().toStdString();
    EXPECT_EQ(rowsOf("SELECT Adr_Kd, Adres, Ulke, il FROM Adr WHERE Adr_Kd LIKE 'DEPO-%' ORDER BY ID"),
              QStringList({"DEPO-2|MERKEZ DEPO Gemlik yolu 3|0033|602", "DEPO-3|Liman yolu 5|0033|601"}));
    EXPECT_TRUE(errors.isEmpty());
}

// "Düzenle" of an address another desk deleted since the list was read:
// nothing was being saved, so the clerk is told it is gone and what to do.
TEST_F(AddressWindows, EditingAnAddressDeletedElsewhereSaysItIsGone) {
    ADRESLIST* l = openList("0002", "SFTYUK");
    chooseRow(l, 2);
    c().execute("DELETE FROM Adr WHERE ID = 2");
    messages.clear();
    keys::click(l->StyleButon1);
    keys::settle();
    EXPECT_EQ(messages.texts(),
              QStringList{"Bu Kayıt Başka Bir İş İstasyonunda Silinmiş. Lütfen Başka Bir Kayıt Seçiniz."});
    EXPECT_FALSE(ui::forms().isLoaded<ADRESDUZENLE>());
    EXPECT_TRUE(errors.isEmpty());
}

// An address an earlier build or another tool left (a Null code, a code with
// blanks around, a city code of a name two cities share): desk B saves it
// unchanged, desk A types another address and saves: saved, and every column
// desk A did not touch reads as stored (the city held by its own code).
TEST_F(StillSavesAddresses, AnAddressLeftByAnEarlierBuildKeepsWhatTheClerkDidNotTouch) {
    c().execute("INSERT INTO Plk_Kod_Yi (Ulke_Kod, il, Plaka_Kod) VALUES ('0049', 'KÖLN', '504')");
    const struct {
        const char* left;
        QVariant code, city;
    } cases[] = {
        {"a Null code", QVariant(), "502"},
        {"a code with blanks around", " DEPO ", "502"},
        {"the second city of a shared name", "DEPO", "504"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.left);
        c().execute("UPDATE Adr SET Adr_Kd = ?, il = ?, Adres = 'Zone 9' WHERE ID = 2", {k.code, k.city});
        const auto row = [this] {
            return rowsOf("SELECT quote(MID1), quote(Adr_Kd), quote(Ulke), quote(il) FROM Adr WHERE ID = 2");
        };
        const QStringList before = row();
        deskB().run("AddressAtDeskB", "002", {"2", "unchanged"});
        EXPECT_EQ(row(), before) << "desk B's unchanged save wrote";
        ADRESDUZENLE* e = editAndType();
        ASSERT_NE(e, nullptr);
        messages.clear();
        keys::click(e->BtnKyt);
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı."});
        EXPECT_EQ(rowsOf("SELECT Adres FROM Adr WHERE ID = 2"), QStringList{"Zone 10"});
        EXPECT_EQ(row(), before);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        if (ui::forms().isLoaded<ADRESDUZENLE>()) e->unload();
        keys::settle();
    }
}
