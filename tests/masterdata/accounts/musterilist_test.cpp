// The customer list opened from its dashboard button: the live cards but the
// retail-sales account in the Turkish order of their codes, the grid's layout,
// "Göster", read-only rights, an empty company, and the export into the
// template read back by an independent reader.
#include <QDir>
#include <QUrl>

#include "accountwindows.h"
#include "masterdata/accounts/MUSTERILIST.h"
#include "platform/excel/output.h"
#include "platform/excel/templatesource.h"
#include "shell/MAIN.h"
#include "support/platform/xlsxcheck.h"

namespace {

class CustomerList : public AccountWindows {
protected:
    CustomerList() {
        // The update server holds the template as the build makes it.
        serveTemplate(QStringLiteral("MstrLstYD"));
        catchWorkbooks();
    }
    // User 002 with these rights on the list, the list opened by its dashboard button.
    MUSTERILIST* openList(const QVariant& write = 1) {
        logIn({.user = QStringLiteral("002"), .rights = {{QStringLiteral("MUSTERILIST"), 1, write}}});
        MAIN* dashboard = ui::forms().show<MAIN>();
        if (!dashboard) return nullptr;
        keys::click(dashboard->StyleButon9);
        keys::settle();
        return ui::forms().find<MUSTERILIST>();
    }
    // A card with every listed column filled from its code.
    void addCustomer(const QString& mid1, const QString& mid2, int deleted = 0) {
        c().execute("INSERT INTO Hesaplar (Sira_No, MID1, MID2, TAMUNVAN, Vergi_D, Vergi_No, Adres, Sehir, Ilce, Tel1, "
                    "Tel2, Fax, email, Web, Ana_Hs, Grupkod, Sil) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "120, '01', ?)",
                    {mid1.toInt(), mid1, mid2, "ŞİRKET " + mid2, "VD " + mid2, "VN" + mid1, "ADRES " + mid2, "34",
                     "ÇANKAYA", "T1" + mid1, "T2" + mid1, "F" + mid1, mid1 + "@x.com.tr", "www." + mid1, deleted});
    }
    static QStringList codes(MUSTERILIST* w) {
        QStringList out;
        for (int r = 1; r < w->GRID1->Rows(); ++r) out << w->GRID1->TextMatrix(r, 0);
        return out;
    }
};

// Live cards only, without "000", by code in the Turkish order; the grid's
// twelve columns as laid out; read-only rights give the same window.
TEST_F(CustomerList, ListsTheLiveCardsByCode) {
    addCustomer("0001", "A1");
    addCustomer("0002", "0010");
    addCustomer("0003", "0002");
    addCustomer("0004", "0999");
    addCustomer("0005", "ÇAM");
    addCustomer("0006", "CEM");
    addCustomer("0007", "ILGAZ");
    addCustomer("0008", "İZMİR");
    addCustomer("0009", "0001", 1);   // deleted
    for (int write : {1, 0}) {
        SCOPED_TRACE(write ? "full rights" : "read only");
        MUSTERILIST* w = openList(write);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->caption(), "Müşteri Listesi");
        EXPECT_EQ(w->formLeftTwips(), 30);
        EXPECT_EQ(w->formTopTwips(), 30);
        EXPECT_EQ(codes(w), QStringList({"0002", "0010", "0999", "A1", "CEM", "ÇAM", "ILGAZ", "İZMİR"}));
        ASSERT_EQ(w->GRID1->Cols(), 12);
        QStringList headings, row;
        for (int col = 0; col < 12; ++col) {
            headings << w->GRID1->TextMatrix(0, col);
            row << w->GRID1->TextMatrix(1, col);
        }
        EXPECT_EQ(headings, QStringList({"Kodu", "Tam Ünvanı", "V.Dairesi", "V.No.", "Adres", "Şehir", "İlçe", "1.Tel",
                                         "2.Tel", "Fax No.", "E-Mail", "Web"}));
        EXPECT_EQ(row, QStringList({"0002", "ŞİRKET 0002", "VD 0002", "VN0003", "ADRES 0002", "34", "ÇANKAYA", "T10003",
                                    "T20003", "F0003", "0003@x.com.tr", "www.0003"}));
        EXPECT_EQ(w->GRID1->ColWidth(0), 1000);
        EXPECT_EQ(w->GRID1->ColWidth(1), 2000);
        EXPECT_EQ(w->GRID1->ColWidth(9), 1200);
        EXPECT_EQ(w->GRID1->ColWidth(11), 1500);
        EXPECT_EQ(w->GRID1->ColAlignment(0), ui::align::CenterTop);
        EXPECT_EQ(w->GRID1->ColAlignment(1), ui::align::LeftCenter);
        for (ui::Button* b : {w->BtnYzdr, w->StyleButon1, w->BtnCik}) EXPECT_TRUE(b->isEnabled());

        // "Göster" reads the cards again.
        c().execute("UPDATE Hesaplar SET Sil = 1 WHERE MID2 = 'CEM'");
        keys::click(w->StyleButon1);
        keys::settle();
        EXPECT_FALSE(codes(w).contains("CEM"));
        c().execute("UPDATE Hesaplar SET Sil = 0 WHERE MID2 = 'CEM'");
        keys::click(w->BtnCik);
        keys::settle();
        EXPECT_FALSE(ui::forms().isLoaded<MUSTERILIST>());
    }
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// Only the retail-sales account and deleted cards: the headings over one empty
// row, and "Excel" says so without opening anything.
TEST_F(CustomerList, AnEmptyListExportsNothing) {
    addCustomer("0001", "ESKİ", 1);
    MUSTERILIST* w = openList();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GRID1->Rows(), 2);
    EXPECT_EQ(w->GRID1->TextMatrix(0, 0), "Kodu");
    EXPECT_EQ(w->GRID1->TextMatrix(1, 0), "");
    keys::click(w->BtnYzdr);
    keys::settle();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt Bulunamadı."});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// The export: the template fetched into Sablon, the rows as text from sheet row
// 7 in columns A to L (250 cards: rows 7 to 256), rows 1 to 6 as the template
// has them, the workbook opened for the user.
TEST_F(CustomerList, TheExportFillsTheTemplateFromRowSeven) {
    for (int i = 1; i <= 250; ++i) addCustomer(QStringLiteral("%1").arg(i, 4, 10, QChar('0')), QStringLiteral("K%1").arg(i, 3, 10, QChar('0')));
    MUSTERILIST* w = openList(0);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GRID1->Rows(), 251);
    keys::click(w->BtnYzdr);
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Sablon/MstrLstYD.xlsx"))));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().startsWith(scratch.filePath(QStringLiteral("Belgeler"))));

    if (xlsxcheck::python().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const xlsxcheck::Dump d = xlsxcheck::dump(opened.first());
    ASSERT_TRUE(d.ok()) << d.error.toStdString();
    EXPECT_EQ(d.cell(1, "A1"), "s:MÜŞTERİ LİSTESİ");
    EXPECT_TRUE(d.bold(1, "A1"));
    EXPECT_EQ(d.merges(1), QStringList{"A1:L1"});
    QStringList heading, first, last;
    for (int col = 1; col <= 12; ++col) {
        const QString letter(QChar('A' + col - 1));
        heading << d.cell(1, letter + "6");
        first << d.cell(1, letter + "7");
        last << d.cell(1, letter + "256");
        EXPECT_EQ(d.cell(1, letter + "5"), "");
        EXPECT_EQ(d.cell(1, letter + "257"), "");
    }
    EXPECT_EQ(heading, QStringList({"s:Kodu", "s:Tam Ünvanı", "s:V.Dairesi", "s:V.No.", "s:Adres", "s:Şehir", "s:İlçe",
                                    "s:1.Tel", "s:2.Tel", "s:Fax No.", "s:E-Mail", "s:Web"}));
    EXPECT_EQ(first, QStringList({"s:K001", "s:ŞİRKET K001", "s:VD K001", "s:VN0001", "s:ADRES K001", "s:34",
                                  "s:ÇANKAYA", "s:T10001", "s:T20001", "s:F0001", "s:0001@x.com.tr", "s:www.0001"}));
    EXPECT_EQ(last.first(), "s:K250");
    EXPECT_EQ(last[5], "s:34");   // a code, kept as text
}


// On a few thousand cards "Göster" fills the grid as one block: the first rows
// are the first codes, scrolling to the end shows the last, every card once;
// pressed again after a card is added, the list is read anew, not added to.
TEST_F(CustomerList, AFewThousandCardsFillTheGridInOrder) {
    {
        db::Transaction t(c());
        for (int i = 1; i <= 3000; ++i) addCustomer(QStringLiteral("%1").arg(i, 4, 10, QChar('0')), QStringLiteral("C%1").arg(i, 4, 10, QChar('0')));
        t.commit();
    }
    MUSTERILIST* w = openList();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GRID1->Rows(), 3001);
    EXPECT_EQ(w->GRID1->TextMatrix(1, 0), "C0001");
    EXPECT_EQ(w->GRID1->TextMatrix(1, 1), "ŞİRKET C0001");
    EXPECT_EQ(w->GRID1->TextMatrix(1, 11), "www.0001");
    keys::focus(w->GRID1);
    keys::press(Qt::Key_End, Qt::ControlModifier);
    keys::settle();
    EXPECT_GT(w->GRID1->TopRow(), 2900);
    EXPECT_EQ(w->GRID1->TextMatrix(w->GRID1->Row(), 0), "C3000");
    QStringList expected;
    for (int i = 1; i <= 3000; ++i) expected << QStringLiteral("C%1").arg(i, 4, 10, QChar('0'));
    EXPECT_EQ(codes(w), expected);

    addCustomer("3001", "C3001");
    keys::click(w->StyleButon1);
    keys::settle();
    EXPECT_EQ(w->GRID1->Rows(), 3002);
    EXPECT_EQ(w->GRID1->TextMatrix(3001, 0), "C3001");
}

// A picture of the list for the documentation, taken only when asked for.
TEST_F(CustomerList, Screenshot) {
    const QString dir = qEnvironmentVariable("DRAVONIK_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "DRAVONIK_SCREENSHOT_DIR not set";
    const char* const rows[][3] = {
        {"0001", "ANKARA NAKLİYAT TİCARET A.Ş.", "ULUS"},   {"0002", "İZMİR LOJİSTİK LTD. ŞTİ.", "KORDON"},
        {"0003", "KIRIKKALE KARGO A.Ş.", "KIRIKKALE"},        {"0004", "ÇORUM GIDA SANAYİ A.Ş.", "ÇORUM"},
        {"0005", "SPEDITION MÜLLER GMBH", "BERLIN"},          {"0006", "ROTTERDAM FORWARDING B.V.", "ROTTERDAM"},
    };
    for (const auto& r : rows)
        c().execute("INSERT INTO Hesaplar (Sira_No, MID1, MID2, TAMUNVAN, Vergi_D, Vergi_No, Adres, Sehir, Ilce, Tel1, "
                    "Fax, email, Ana_Hs, Grupkod, Sil) VALUES (?, ?, ?, ?, ?, '1234567890', 'Merkez Mah. 1', '06', "
                    "'Merkez', '0312 000 00 00', '0312 000 00 01', 'bilgi@firma.com.tr', 120, '01', 0)",
                    {QString(r[0]).toInt(), r[0], r[0], r[1], r[2]});
    frame->showMaximized();
    keys::settle();
    MUSTERILIST* w = openList();
    ASSERT_NE(w, nullptr);
    keys::settle();
    QWidget* framed = w->subWindow() ? static_cast<QWidget*>(w->subWindow()) : static_cast<QWidget*>(w);
    framed->grab().save(dir + QStringLiteral("/customer-list.png"));
}

}  // namespace
