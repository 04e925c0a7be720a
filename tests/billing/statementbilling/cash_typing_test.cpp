// The cash window typed at a person's pace: a currency typed works as one
// picked from the list, and a refused foreign amount sends the clerk back to
// the box typed in, not to the YTL box that follows it.
#include "cashtest.h"
#include "support/platform/typist.h"

namespace cashtest {
namespace {

class HumanTypingCash : public CashTest {
protected:
    ~HumanTypingCash() override { messages.showBoxes(false); }
};

TEST_F(HumanTypingCash, ACurrencyTypedAndEnterOpensItsAmountBoxAsAPickDoes) {
    const struct {
        const char* typed;
        double usd, euro, local, rate;
    } cases[] = {
        {"USD", 100, 0, 150, 1.5},
        {"EURO", 0, 100, 200, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        KASAISLEM* w = cash();
        ASSERT_NE(w, nullptr);
        prepare(w);
        messages.clear();
        messages.showBoxes();
        keys::Typist t;
        t.focus(w->CmbPrBrm).press(Qt::Key_A, Qt::ControlModifier).type(QString::fromLatin1(k.typed));
        t.press(Qt::Key_Return).type("100").press(Qt::Key_Return).press(Qt::Key_Return).press(Qt::Key_Return);
        t.press(Qt::Key_Return);   // the message's OK
        t.run();
        messages.showBoxes(false);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"});
        const QString amountBox = k.usd ? "TxtUsd" : "TxtEuro";
        EXPECT_TRUE(t.into().contains(amountBox + "=100")) << t.into().toStdString();
        const testposted::PostedEntry e = posted(w->KytNo->text().toLongLong());
        EXPECT_EQ(e.currency, QString::fromLatin1(k.typed));
        EXPECT_EQ(e.rate, k.rate);
        EXPECT_EQ(e.usd, k.usd);
        EXPECT_EQ(e.euro, k.euro);
        EXPECT_EQ(e.local, k.local);
        ui::forms().unloadAll();
    }
}

// The USD amount typed is refused on its own box, which takes the focus:
// nothing there, or an amount whose YTL value passes the limit.
TEST_F(HumanTypingCash, ARefusedForeignAmountNamesAndFocusesTheBoxTypedIn) {
    const struct {
        const char *typed, *said;
    } cases[] = {
        {"0", "Lütfen Tutar Giriniz."},
        {"90000000000", "Tutar Geçersiz. Lütfen Kontrol Ediniz."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        KASAISLEM* w = cash();
        ASSERT_NE(w, nullptr);
        prepare(w);
        keys::focus(w->CmbPrBrm);
        w->CmbPrBrm->setListIndex(1);   // "USD"
        keys::settle();
        ASSERT_EQ(keys::focusedName(), "TxtUsd");
        messages.clear();
        messages.showBoxes();
        keys::Typist t;
        t.press(Qt::Key_A, Qt::ControlModifier).type(QString::fromLatin1(k.typed));
        t.press(Qt::Key_Return).press(Qt::Key_Return).press(Qt::Key_Return);   // rate, "Kaydet", pressed
        t.press(Qt::Key_Return);   // the message's OK
        t.run();
        messages.showBoxes(false);
        EXPECT_EQ(messages.texts(), QStringList{QString::fromUtf8(k.said)});
        EXPECT_EQ(keys::focusedName(), "TxtUsd");
        EXPECT_EQ(headers(), 0);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
        w->setUnsavedEdits(false);
        ui::forms().unloadAll();
    }
}

// A rate that is no number typed over "Döviz Kuru" is refused in its own box
// at its Enter, and the amounts typed stay: once the rate is put right (after
// "Kaydet" refused it too), the USD amount typed is posted at that rate.
TEST_F(HumanTypingCash, ARateThatIsNoNumberIsRefusedInItsBoxAndWipesNoAmount) {
    KASAISLEM* w = cash();
    ASSERT_NE(w, nullptr);
    prepare(w);
    keys::focus(w->CmbPrBrm);
    w->CmbPrBrm->setListIndex(1);   // "USD"
    keys::settle();
    ASSERT_EQ(keys::focusedName(), "TxtUsd");
    messages.clear();
    messages.showBoxes();
    const QString rateSaid = QStringLiteral("USD Kuru Geçersiz. Lütfen Kontrol Ediniz.");
    keys::Typist t;
    t.press(Qt::Key_A, Qt::ControlModifier).type("100").press(Qt::Key_Return);    // "Tutar USD"
    t.press(Qt::Key_A, Qt::ControlModifier).type("1,5x").press(Qt::Key_Return);   // "Döviz Kuru": refused
    t.press(Qt::Key_Return);                                                        // the message's OK
    t.then([&] {
        EXPECT_EQ(keys::focusedName(), "TxtKur");
        EXPECT_EQ(amounts(w), QStringList({"150,00", "100,00", "0,00", "1,5x"}));
    });
    t.press(Qt::Key_Return).press(Qt::Key_Return);                                  // on to "Kaydet", pressed: refused
    t.press(Qt::Key_Return);                                                        // the message's OK
    t.press(Qt::Key_A, Qt::ControlModifier).type("1,6").press(Qt::Key_Return);     // put right
    t.press(Qt::Key_Return);                                                        // "Kaydet"
    t.press(Qt::Key_Return);                                                        // the message's OK
    t.run();
    messages.showBoxes(false);
    EXPECT_EQ(messages.texts(), QStringList({rateSaid, rateSaid, "Kayıt İşlemi Tamamlandı"})) << t.into().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    const testposted::PostedEntry e = posted(w->KytNo->text().toLongLong());
    EXPECT_EQ(e.usd, 100);
    EXPECT_EQ(e.local, 160);
    EXPECT_EQ(e.rate, 1.6);
}

// An amount that is no number is refused in its own box the same way; the
// others stand as they were, and the amount put right is the one posted.
TEST_F(HumanTypingCash, AnAmountThatIsNoNumberIsRefusedInItsBox) {
    KASAISLEM* w = cash();
    ASSERT_NE(w, nullptr);
    prepare(w);
    keys::focus(w->TxtYtl);
    messages.clear();
    messages.showBoxes();
    keys::Typist t;
    t.press(Qt::Key_A, Qt::ControlModifier).type("1O0").press(Qt::Key_Return).press(Qt::Key_Return);
    t.run();
    messages.showBoxes(false);
    EXPECT_EQ(messages.texts(), QStringList{"Tutar Geçersiz. Lütfen Kontrol Ediniz."}) << t.into().toStdString();
    EXPECT_EQ(keys::focusedName(), "TxtYtl");
    EXPECT_EQ(amounts(w).value(0), "1O0");
    // Put right where the focus waits and saved: the amount typed is posted.
    messages.clear();
    messages.showBoxes();
    keys::Typist mend;
    mend.press(Qt::Key_A, Qt::ControlModifier).type("100").click(w->KAYDET).press(Qt::Key_Return).run();
    messages.showBoxes(false);
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"}) << mend.into().toStdString();
    const testposted::PostedEntry e = posted(w->KytNo->text().toLongLong());
    EXPECT_EQ(e.currency, "YTL");
    EXPECT_EQ(e.local, 100);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// "Yeni" leaves the clerk in "Evrak No.", where a transaction is typed first:
// the number typed at once lands there and its Enter goes on to "Açıklama".
TEST_F(HumanTypingCash, YeniLeavesTheClerkInTheDocumentNumber) {
    KASAISLEM* w = cash();
    ASSERT_NE(w, nullptr);
    messages.clear();
    messages.showBoxes();
    keys::Typist t;
    t.click(w->YENI).type("E-1").press(Qt::Key_Return).type("Nakit").run();
    messages.showBoxes(false);
    EXPECT_EQ(t.into(), "YENI=[click YENI]|TxtEvrNo=E-1[Enter]|TxtAck=Nakit");
    EXPECT_TRUE(messages.texts().isEmpty());
    w->setUnsavedEdits(false);
}

// "Sil" deletes the transaction the window shows and names it in its
// question. A number typed over "Kayıt No" without its Enter shows nothing of
// that transaction: "Sil" then deletes neither and says why.
TEST_F(HumanTypingCash, SilDeletesOnlyTheTransactionShownAndNamesIt) {
    const cs::CashSaveOutcome first = saveAsRead(db(), collection(QStringLiteral("100,00")));
    const cs::CashSaveOutcome second = saveAsRead(db(), collection(QStringLiteral("250,00")));
    ASSERT_FALSE(first.refusal);
    ASSERT_FALSE(second.refusal);
    KASAISLEM* w = cash();
    ASSERT_NE(w, nullptr);
    loadNumber(w, QString::number(first.entry));
    ASSERT_EQ(w->TxtYtl->text(), "100,00");

    keys::Typist t;
    t.focus(w->KytNo).press(Qt::Key_A, Qt::ControlModifier).type(QString::number(second.entry)).run();
    messages.clear();
    messages.agreeToAll();   // a question asked is answered "Evet"
    keys::click(w->Sil_);
    keys::settle();
    EXPECT_FALSE(posted(second.entry).cancelled) << "deleted a transaction the window never showed";
    EXPECT_FALSE(posted(first.entry).cancelled);
    EXPECT_EQ(messages.texts(), QStringList{cs::kNumberNotShown});
    EXPECT_EQ(keys::focusedName(), "KytNo");

    // Its number back: the question names the transaction, and it goes.
    keys::Typist back;
    back.focus(w->KytNo).press(Qt::Key_A, Qt::ControlModifier).type(QString::number(first.entry)).run();
    messages.clear();
    messages.answer(ui::Answer::Yes);
    keys::click(w->Sil_);
    keys::settle();
    EXPECT_EQ(messages.texts(),
              QStringList({QStringLiteral("%1 No.lu İşlem (ABC LTD, 100,00 YTL) Silinecektir. Devam Edilsin mi?")
                               .arg(first.entry),
                           "Silme İşlemi Tamamlandı."}));
    EXPECT_TRUE(posted(first.entry).cancelled);
    EXPECT_FALSE(posted(second.entry).cancelled);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// "Döviz Kuru" emptied on a USD transaction is refused as a rate that is no
// number is, and wipes no amount: neither when it is left nor after "Kaydet"
// refused it; the rate typed again posts the amounts typed.
TEST_F(HumanTypingCash, AnEmptiedRateIsRefusedAndWipesNoAmount) {
    KASAISLEM* w = cash();
    ASSERT_NE(w, nullptr);
    prepare(w);
    keys::focus(w->CmbPrBrm);
    w->CmbPrBrm->setListIndex(1);   // "USD"
    keys::settle();
    ASSERT_EQ(keys::focusedName(), "TxtUsd");
    messages.clear();
    messages.showBoxes();
    const QString rateSaid = QStringLiteral("USD Kuru Geçersiz. Lütfen Kontrol Ediniz.");
    keys::Typist t;
    t.press(Qt::Key_A, Qt::ControlModifier).type("100").press(Qt::Key_Return);     // "Tutar USD"
    t.press(Qt::Key_A, Qt::ControlModifier).press(Qt::Key_Delete);                  // "Döviz Kuru" emptied
    t.press(Qt::Key_Return);                                                         // refused
    t.press(Qt::Key_Return);                                                         // the message's OK
    t.then([&] {
        EXPECT_EQ(keys::focusedName(), "TxtKur");
        EXPECT_EQ(amounts(w), QStringList({"150,00", "100,00", "0,00", ""}));
    });
    t.click(w->KAYDET);                                                              // refused again
    t.press(Qt::Key_Return);                                                         // the message's OK
    t.then([&] { EXPECT_EQ(amounts(w).mid(0, 3), QStringList({"150,00", "100,00", "0,00"})); });
    t.focus(w->TxtKur).press(Qt::Key_A, Qt::ControlModifier).type("1,6").press(Qt::Key_Return);
    t.press(Qt::Key_Return);                                                         // "Kaydet"
    t.press(Qt::Key_Return);                                                         // the message's OK
    t.run();
    messages.showBoxes(false);
    ASSERT_GE(messages.texts().size(), 2) << t.into().toStdString();
    EXPECT_EQ(messages.texts().first(), rateSaid) << t.into().toStdString();
    EXPECT_EQ(messages.texts().last(), "Kayıt İşlemi Tamamlandı") << t.into().toStdString();
    for (const QString& said : messages.texts().mid(1, messages.texts().size() - 2)) EXPECT_EQ(said, rateSaid);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
    const testposted::PostedEntry e = posted(w->KytNo->text().toLongLong());
    EXPECT_EQ(e.usd, 100);
    EXPECT_EQ(e.local, 160);
    EXPECT_EQ(e.rate, 1.6);
}

// A description typed over a loaded transaction, then another number typed
// into "Kayıt No" with Enter: the window asks before it drops the typing;
// "Hayır" keeps it and the number of what the boxes hold, "Evet" loads. The
// same for "Yeni".
TEST_F(HumanTypingCash, TypingOverATransactionAsksBeforeAnotherIsLoadedOrYeniEmptiesIt) {
    const cs::CashSaveOutcome first = saveAsRead(db(), collection(QStringLiteral("100,00")));
    cs::CashTransaction other = collection(QStringLiteral("70,00"));
    other.description = QStringLiteral("Çek");
    const cs::CashSaveOutcome second = saveAsRead(db(), other);
    ASSERT_FALSE(first.refusal);
    ASSERT_FALSE(second.refusal);
    const struct {
        const char* what;
        ui::Answer answer;
        bool yeni;
        QString description, number;   // afterwards
    } cases[] = {
        {"another number, Hayır", ui::Answer::No, false, "Nakit iade", QString::number(first.entry)},
        {"another number, Evet", ui::Answer::Yes, false, "Çek", QString::number(second.entry)},
        {"Yeni, Hayır", ui::Answer::No, true, "Nakit iade", QString::number(first.entry)},
        {"Yeni, Evet", ui::Answer::Yes, true, "", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        KASAISLEM* w = cash();
        ASSERT_NE(w, nullptr);
        loadNumber(w, QString::number(first.entry));
        ASSERT_EQ(w->TxtAck->text(), "Nakit");
        messages.clear();
        messages.answer(k.answer);
        keys::Typist t;
        t.focus(w->TxtAck).press(Qt::Key_End).type(" iade");
        if (k.yeni)
            t.click(w->YENI);
        else
            t.focus(w->KytNo).press(Qt::Key_A, Qt::ControlModifier).type(QString::number(second.entry)).press(Qt::Key_Return);
        t.run();
        EXPECT_EQ(messages.texts(), QStringList{k.yeni ? ui::Form::NewRecordQuestion : KASAISLEM::LoadQuestion});
        EXPECT_EQ(w->TxtAck->text(), k.description);
        EXPECT_EQ(w->KytNo->text(), k.number);
        EXPECT_EQ(w->hasUnsavedEdits(), k.answer == ui::Answer::No);
        w->setUnsavedEdits(false);
        ui::forms().unload<KASAISLEM>();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

// After "Kaydet" and its message the caret waits in the document number,
// where the window opens: the next number typed lands there and its Enter
// saves nothing again.
// After "Kaydet" the caret waits in the document number: a number typed over
// it begins the next transaction of the same card, saved beside the first;
// a key typed within the saved number corrects the saved transaction.
TEST_F(HumanTypingCash, AfterKaydetTheNextNumberIsTypedWhereItBegins) {
    KASAISLEM* w = cash();
    ASSERT_NE(w, nullptr);
    prepare(w);
    messages.clear();
    messages.showBoxes();
    const int before = headers();
    keys::Typist t;
    t.focus(w->TxtYtl).type("100").click(w->KAYDET).press(Qt::Key_Return).type("M-2").press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), QStringList{"Kayıt İşlemi Tamamlandı"}) << t.into().toStdString();
    EXPECT_TRUE(t.into().endsWith("message box=[Enter]|TxtEvrNo=M-2[Enter]")) << t.into().toStdString();
    EXPECT_EQ(w->TxtEvrNo->text(), "M-2");
    EXPECT_EQ(headers(), before + 1) << "saved once";
    const testposted::PostedEntry saved = posted(count(db(), QStringLiteral("SELECT MAX(Kayit_No) FROM Kayit")));
    EXPECT_TRUE(w->KytNo->text().isEmpty()) << "the next transaction holds no key";

    // The next transaction typed on and saved: the first stands as saved.
    keys::Typist next;
    next.type("ikinci").focus(w->TxtYtl).press(Qt::Key_A, Qt::ControlModifier).type("50").click(w->KAYDET);
    next.press(Qt::Key_Return).run();
    EXPECT_EQ(messages.texts(), (QStringList{"Kayıt İşlemi Tamamlandı", "Kayıt İşlemi Tamamlandı"}))
        << next.into().toStdString();
    ASSERT_EQ(headers(), before + 2) << "the next transaction is added";
    const testposted::PostedEntry first2 = posted(saved.entry);
    EXPECT_EQ(first2.local, 100);
    EXPECT_EQ(first2.documentNumber, saved.documentNumber);
    const testposted::PostedEntry second = posted(w->KytNo->text().toLongLong());
    EXPECT_NE(second.entry, saved.entry);
    EXPECT_EQ(second.local, 50);
    EXPECT_EQ(second.documentNumber, "M-2");
    EXPECT_EQ(second.description, "ikinci");

    // Typed within the saved number (End, then a letter): the saved one is corrected.
    keys::Typist fix;
    fix.press(Qt::Key_End).type("A").click(w->KAYDET).press(Qt::Key_Return).run();
    EXPECT_EQ(headers(), before + 2) << "a correction adds nothing";
    EXPECT_EQ(posted(second.entry).documentNumber, "M-2A");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
}

}  // namespace
}  // namespace cashtest
