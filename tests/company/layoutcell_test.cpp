// The layout editor takes only cells the spreadsheet layer can read: a field with
// an impossible cell is refused on "Ekle" and on "Kaydet", with a message and the
// box to mend focused, and nothing is written.
#include <QApplication>

#include "../support/platform/keys.h"
#include "company/FORMDIZAYN.h"
#include "companytest.h"

namespace {

class LayoutCells : public CompanyTest {
protected:
    void SetUp() override {
        CompanyTest::SetUp();
        folder->createCompany(QStringLiteral("ABC"));
        logIn(QStringLiteral("ABC"));
        w = static_cast<FORMDIZAYN*>(ui::forms().open(QStringLiteral("FORMDIZAYN")));
        ASSERT_NE(w, nullptr);
        w->CmbDzyn->setText(QStringLiteral("FATURA"));
        keys::settle();
    }
    db::Connection& c() { return folder->company(QStringLiteral("ABC")); }
    QStringList rows() {
        QStringList out;
        db::Recordset rs(c(), QStringLiteral("SELECT ID, Alan_Adi, Konum, Durum, Dzyn_Adi FROM Dzyn ORDER BY ID"));
        for (; !rs.Eof(); rs.MoveNext())
            out << QStringLiteral("%1|%2|%3|%4|%5").arg(rs[0].toString(), rs[1].toString(), rs[2].toString(),
                                                          rs[3].toString(), rs[4].toString());
        return out;
    }
    void enter(const QString& field, const QString& letters, const QString& row) {
        w->TxtAln->setText(field);
        w->CmbDky->setText(letters);
        w->TxtYty->setText(row);
    }
    FORMDIZAYN* w = nullptr;
};

const QString Refused = QStringLiteral("Geçersiz hücre adresi: \"%1\". Lütfen Dikey alanına sütun harfini (A-Z), "
                                       "Yatay alanına satır numarasını giriniz.");

}  // namespace

TEST_F(LayoutCells, EkleRefusesACellThePrintingCouldNotReadAndFocusesItsBox) {
    const struct { const char* letters; const char* row; const char* focused; } cases[] = {
        {"B", "5'", "TxtYty"},   // the quote the user typed
        {"B", "", "TxtYty"},
        {"B", "0", "TxtYty"},
        {"B", "1048577", "TxtYty"},
        {"", "", "CmbDky"},
        {"", "5'", "CmbDky"},
        {"5", "A", "CmbDky"},
        {"Ç", "5", "CmbDky"},
    };
    const int gridRows = w->GRID1->Rows();
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.letters) + k.row);
        enter(QStringLiteral("Not'lar"), QString::fromUtf8(k.letters), QString::fromUtf8(k.row));
        ui::MessageScript script;
        script.answer(ui::Answer::Ok);
        keys::click(w->StyleButon3);
        keys::settle();
        EXPECT_EQ(script.texts(), QStringList{Refused.arg(QString::fromUtf8(k.letters) + QString::fromUtf8(k.row))});
        EXPECT_EQ(w->GRID1->Rows(), gridRows);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(ui::controlOf(QApplication::focusWidget())->name(), QLatin1String(k.focused));
        EXPECT_EQ(w->TxtAln->text(), QStringLiteral("Not'lar"));   // the entry stays to be mended
    }
    // A good cell goes in, and so does a bare sheet row (the invoice lines' first row).
    enter(QStringLiteral("Not'lar"), QStringLiteral("B"), QStringLiteral("5"));
    keys::click(w->StyleButon3);
    enter(QStringLiteral("Kalemler2"), QString(), QStringLiteral("18"));
    keys::click(w->StyleButon3);
    EXPECT_EQ(w->GRID1->Rows(), gridRows + 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(LayoutCells, KaydetRefusesAStoredImpossibleCellAndWritesNothing) {
    const QStringList before = rows();
    // A cell edited straight in the grid, past the "Ekle" check.
    enter(QStringLiteral("Not'lar"), QStringLiteral("B"), QStringLiteral("5"));
    keys::click(w->StyleButon3);
    const int added = w->GRID1->Rows() - 1;
    w->GRID1->setTextMatrix(added, 3, QStringLiteral("5'"));
    ui::MessageScript script;
    script.answer(ui::Answer::Ok);
    keys::click(w->KAYDET);
    keys::settle();
    EXPECT_EQ(script.texts(), QStringList{Refused.arg(QStringLiteral("B5'"))});
    EXPECT_EQ(rows(), before);
    // The row is brought into the entry, its row box focused.
    EXPECT_EQ(w->TxtAln->text(), QStringLiteral("Not'lar"));
    EXPECT_EQ(w->TxtYty->text(), QStringLiteral("5'"));
    EXPECT_EQ(w->GRID1->Row(), added);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->TxtYty));

    // Mended and put back, the save goes through with the field as typed.
    w->TxtYty->setText(QStringLiteral("5"));
    keys::click(w->StyleButon3);
    ui::MessageScript done;
    done.answer(ui::Answer::Ok);
    keys::click(w->KAYDET);
    EXPECT_EQ(done.texts(), QStringList{QStringLiteral("Kayıt İşlemi Tamamlandı.")});
    EXPECT_EQ(c().scalar(QStringLiteral("SELECT Konum FROM Dzyn WHERE Alan_Adi = ?"), {QStringLiteral("Not'lar")})
                  .toString(),
              QStringLiteral("B5"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}
