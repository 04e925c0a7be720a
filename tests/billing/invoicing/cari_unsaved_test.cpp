// The invoicing window asks before "Çıkış" drops an invoice the user has edited
// and not saved; a fresh list, a save and an invoice opened from the list leave
// nothing to ask.
#include <functional>

#include "billing/invoicing/FATURALIST.h"
#include "billing/invoicing/store_list.h"
#include "invoicingfixture.h"
#include "platform/forms/msgbox.h"

using namespace invoicingfixture;
namespace store = billing::invoicing::store;
namespace col = store::col;

namespace {

class CariUnsaved : public InvoiceOfTwoLines {
protected:
    // The window with the customer's two lines of July listed.
    CARI* listed() {
        CARI* w = ui::forms().isLoaded<CARI>() ? ui::forms().find<CARI>() : open();
        if (!w) return nullptr;
        setRange(w, QDate(2009, 7, 1), QDate(2009, 7, 31));
        chooseAccount(w, QStringLiteral("ABC LTD"));
        return w;
    }
    // "Çıkış" as the user clicks it; true when the window went.
    static bool exitClicked(CARI* w) {
        keys::click(w->CIK);
        keys::settle();
        return !ui::forms().isLoaded<CARI>();
    }
};

}  // namespace

TEST_F(CariUnsaved, EachEditOfTheInvoiceAsksBeforeTheExitAndNoKeepsTheWindow) {
    const struct {
        const char* what;
        std::function<void(CARI*)> edit;
    } cases[] = {
        {"a line marked", [](CARI* w) { keys::clickCell(w->GRID1, 0, col::Mark); }},
        {"every line marked", [](CARI* w) { keys::click(w->Chkİsr, QPoint(6, w->Chkİsr->height() / 2)); }},
        {"the number typed", [](CARI* w) { keys::focus(w->TxtFtr); keys::type("245"); }},
        {"the description typed", [](CARI* w) { keys::focus(w->TxtAck); keys::type("TEMMUZ"); }},
        {"a rate typed", [](CARI* w) { keys::focus(w->TxtDvzKur); keys::type("1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CARI* w = listed();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->GRID1->Rows(), 3);
        ASSERT_FALSE(w->hasUnsavedEdits());
        c.edit(w);
        keys::settle();
        ASSERT_TRUE(w->hasUnsavedEdits());
        messages.answer(ui::Answer::No);
        EXPECT_FALSE(exitClicked(w));
        messages.answer(ui::Answer::Yes);
        EXPECT_TRUE(exitClicked(w));
        EXPECT_EQ(messages.texts(), QStringList(2, ui::Form::DefaultCloseQuestion));
        messages.clear();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

TEST_F(CariUnsaved, ASaveAndAnInvoiceOpenedFromTheListLeaveNothingToAsk) {
    CARI* w = listed();
    ASSERT_NE(w, nullptr);
    keys::clickCell(w->GRID1, 0, col::Mark);
    keys::settle();
    keys::focus(w->TxtFtr);
    keys::type("245");
    w->DtFtr->setValue(kDay);
    w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
    ASSERT_TRUE(w->hasUnsavedEdits());
    keys::click(w->BtnKyt);
    keys::settle();
    ASSERT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
    EXPECT_FALSE(w->hasUnsavedEdits());
    messages.clear();

    // Edited again, then the saved invoice picked from the list: asked first
    // ("Evet"), what the window shows is the saved invoice.
    w = listed();
    keys::clickCell(w->GRID1, 0, col::Mark);
    keys::settle();
    ASSERT_TRUE(w->hasUnsavedEdits());
    FATURALIST* list = ui::forms().show<FATURALIST>();
    ASSERT_NE(list, nullptr);
    keys::settle();
    list->DtBas->setValue(kDay.addDays(-1));
    list->DtBit->setValue(kDay.addDays(1));
    list->FILTRELE();
    ASSERT_EQ(list->GRID1->TextMatrix(1, store::listcol::EvrakNo), "245");
    messages.answer(ui::Answer::Yes);
    keys::clickCell(list->GRID1, 1 - list->GRID1->FixedRows(), store::listcol::EvrakNo);
    keys::settle();
    ASSERT_EQ(w->TxtFtr->text(), "245");
    EXPECT_EQ(messages.texts(), QStringList{CARI::OpenQuestion});
    messages.clear();
    EXPECT_TRUE(exitClicked(w));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

namespace {
class HumanTypingInvoice : public CariUnsaved {};
}  // namespace

// A line marked and an invoice number typed, then another invoice picked from
// "Fatura Aç"'s list, or "Göster" pressed: each would drop the marks and the
// typing, so the window asks first; "Hayır" keeps both, "Evet" goes on.
TEST_F(HumanTypingInvoice, MarksAndTypingAskBeforeAnotherInvoiceOrAFreshList) {
    // A saved invoice 300 of the second line, for the list to offer.
    {
        CARI* w = listed();
        ASSERT_NE(w, nullptr);
        keys::clickCell(w->GRID1, 1, col::Mark);
        keys::settle();
        w->TxtFtr->setText(QStringLiteral("300"));
        w->DtFtr->setValue(kDay);
        w->Cmbİcr->setText(QStringLiteral("NAKLİYE HİZMETİ"));
        keys::click(w->BtnKyt);
        keys::settle();
        ASSERT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        messages.clear();
    }
    const struct {
        const char* what;
        bool list;   // another invoice from the list, else "Göster"
        ui::Answer answer;
        QString number;   // TxtFtr afterwards
    } cases[] = {
        {"Fatura Aç, Hayır", true, ui::Answer::No, "245"},
        {"Fatura Aç, Evet", true, ui::Answer::Yes, "300"},
        {"Göster, Hayır", false, ui::Answer::No, "245"},
        {"Göster, Evet", false, ui::Answer::Yes, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        CARI* w = listed();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->GRID1->Rows(), 2);
        keys::Typist t;
        t.then([&] { keys::clickCell(w->GRID1, 0, col::Mark); }).focus(w->TxtFtr).type("245");
        t.run();
        ASSERT_TRUE(w->hasUnsavedEdits());
        messages.clear();
        messages.answer(k.answer);
        if (k.list) {
            FATURALIST* list = ui::forms().show<FATURALIST>();
            ASSERT_NE(list, nullptr);
            keys::settle();
            list->DtBas->setValue(kDay.addDays(-1));
            list->DtBit->setValue(kDay.addDays(1));
            list->FILTRELE();
            ASSERT_EQ(list->GRID1->TextMatrix(1, store::listcol::EvrakNo), "300");
            keys::clickCell(list->GRID1, 1 - list->GRID1->FixedRows(), store::listcol::EvrakNo);
        } else {
            keys::Typist press;
            press.click(w->Fltr).run();
        }
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{k.list ? CARI::OpenQuestion : CARI::ListQuestion});
        EXPECT_EQ(w->TxtFtr->text(), k.number);
        // Kept: the line marked by hand is still marked, the invoice unsaved.
        const bool kept = k.answer == ui::Answer::No;
        EXPECT_EQ(w->hasUnsavedEdits(), kept);
        if (kept) {
            EXPECT_EQ(w->GRID1->TextMatrix(1, col::Mark), ".");
        }
        ui::forms().unload<FATURALIST>();
        w->setUnsavedEdits(false);
        ui::forms().unload<CARI>();
        messages.clear();
    }

    // Kept by "Hayır", the invoice goes on to its save: its date and service
    // typed, "Kaydet". The line marked carries the number typed, the line of
    // invoice 300 keeps its own, and the saved invoice stands beside 300.
    CARI* w = listed();
    ASSERT_NE(w, nullptr);
    messages.answer(ui::Answer::No);
    keys::Typist t;
    t.then([&] { keys::clickCell(w->GRID1, 0, col::Mark); }).focus(w->TxtFtr).type("245").click(w->Fltr);
    t.focus(w->DtFtr).type("15.07.2009").focus(w->Cmbİcr).type("NAKLİYE HİZMETİ").click(w->BtnKyt).run();
    EXPECT_EQ(messages.texts(), QStringList({CARI::ListQuestion, "Kayıt İşlemi Tamamlandı"})) << t.into().toStdString();
    EXPECT_FALSE(w->hasUnsavedEdits());
    const QString stamps = QStringLiteral("SELECT Ftr || '|' || Ftr_No || '|' || Ftr_Tarih FROM Sefer_H_Yd WHERE Kayit_No = ?");
    EXPECT_EQ(db().scalar(stamps, {a}).toString(), "1|245|2009-07-15");
    EXPECT_EQ(db().scalar(stamps, {b}).toString(), "1|300|2009-07-15");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Fatura WHERE Evrak_No IN ('245', '300')"), 2);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM Kayit WHERE Evrak_No = '245' AND islem_Kod IN (2, 3) AND Sil = 0"), 2)
        << "the sale and its VAT";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Another account typed into "Hesap Adı" and left, or another first day typed
// into the range, over a line marked and a number typed: each would read the
// list afresh and drop both, so the window asks first. "Hayır" keeps the
// marks, the typing and the list, and puts back the account or the day the
// list was read for; "Evet" reads the other list. With nothing unsaved
// before, the account typed alone asks nothing.
TEST_F(HumanTypingInvoice, AnotherAccountOrRangeOverMarksAsksFirst) {
    store(line("0002", kDay, 700));
    const struct {
        const char* what;
        bool account;   // another account, else another first day
        ui::Answer answer;
    } cases[] = {
        {"account, Hayır", true, ui::Answer::No},
        {"account, Evet", true, ui::Answer::Yes},
        {"first day, Hayır", false, ui::Answer::No},
        {"first day, Evet", false, ui::Answer::Yes},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        CARI* w = listed();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->GRID1->Rows(), 3);
        keys::Typist t;
        t.then([&] { keys::clickCell(w->GRID1, 0, col::Mark); }).focus(w->TxtFtr).type("245");
        t.run();
        ASSERT_TRUE(w->hasUnsavedEdits());
        messages.clear();
        messages.answer(k.answer);
        keys::Typist edit;
        if (k.account)
            edit.focus(w->CmbHsp).type("ABD").press(Qt::Key_Return);
        else
            edit.focus(w->DtBas).type("01.06.2009").press(Qt::Key_Tab);
        edit.run();
        keys::settle();
        EXPECT_EQ(messages.texts(), QStringList{CARI::ListQuestion});
        const bool kept = k.answer == ui::Answer::No;
        EXPECT_EQ(w->hasUnsavedEdits(), kept);
        if (kept) {
            EXPECT_EQ(w->TxtFtr->text(), "245");
            EXPECT_EQ(w->GRID1->TextMatrix(1, col::Mark), ".");
            EXPECT_EQ(w->CmbHsp->text(), "ABC LTD");
            EXPECT_EQ(w->DtBas->value(), QDate(2009, 7, 1));
            EXPECT_EQ(w->GRID1->Rows(), 3);
        } else if (k.account) {
            EXPECT_EQ(w->CmbHsp->text(), "ABD TIC");
            EXPECT_EQ(w->GRID1->Rows(), 2);
        } else {
            EXPECT_EQ(w->DtBas->value(), QDate(2009, 6, 1));
            EXPECT_EQ(w->GRID1->Rows(), 3);
            EXPECT_NE(w->GRID1->TextMatrix(1, col::Mark), ".");
        }
        w->setUnsavedEdits(false);
        ui::forms().unload<CARI>();
        messages.clear();
    }

    // Nothing marked or typed: another account is simply listed.
    CARI* w = listed();
    ASSERT_NE(w, nullptr);
    keys::Typist t;
    t.focus(w->CmbHsp).type("ABD").press(Qt::Key_Return).run();
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(w->GRID1->Rows(), 2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// Over marks and a typed number, Enters in the unchanged first and last days
// and the arrows walked through their open calendar choose no other range:
// nothing is asked and the marks stay. The day the calendar closes on is one.
// Saved then, the invoice is the line marked.
TEST_F(HumanTypingInvoice, AnUnchangedDateAsksNothingOverMarks) {
    CARI* w = listed();
    ASSERT_NE(w, nullptr);
    keys::Typist t;
    t.then([&] { keys::clickCell(w->GRID1, 0, col::Mark); }).focus(w->TxtFtr).type("245");
    t.focus(w->DtBas).press(Qt::Key_Return).press(Qt::Key_Return).focus(w->DtBit).press(Qt::Key_Return);
    t.then([&] { keys::click(w->DtBas, QPoint(w->DtBas->width() - 6, w->DtBas->height() / 2)); });
    t.press(Qt::Key_Right).then([&] { EXPECT_TRUE(messages.texts().isEmpty()); }).press(Qt::Key_Escape).run();
    keys::settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(w->TxtFtr->text(), "245");
    EXPECT_EQ(w->GRID1->TextMatrix(1, col::Mark), ".");
    // The invoice goes on to its save: the line marked carries it, the other none.
    keys::Typist save;
    save.focus(w->Cmbİcr).type("NAKLİYE HİZMETİ").click(w->BtnKyt).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"}) << save.into().toStdString();
    const QString stamp = QStringLiteral("SELECT Ftr || '|' || COALESCE(Ftr_No, '') FROM Sefer_H_Yd WHERE Kayit_No = ?");
    EXPECT_EQ(db().scalar(stamp, {a}).toString(), "1|245");
    EXPECT_EQ(db().scalar(stamp, {b}).toString(), "0|");
}
