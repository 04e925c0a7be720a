#pragma once
// A program folder made by the setup, a main frame on the offscreen platform,
// the company windows registered and a stand-in login that records being shown.
#include <gtest/gtest.h>

#include <memory>

#include "core/context.h"
#include "platform/db/db.h"
#include "platform/forms/form.h"
#include "platform/forms/mainframe.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "../support/postingguard.h"
#include "../support/programfolder.h"

// Stands in for the login window: the company window hands over to it.
class FakeLogin : public ui::Form {
public:
    FakeLogin() : Form(QStringLiteral("GIRIS")) {}
    static inline int shown = 0;

protected:
    void onLoad() override { ++shown; }
};

namespace ui { class DatePicker; }

// As a person: opens the picker's calendar with its arrow and takes the day
// the calendar offers (the one the picker shows) with Enter.
void chooseShownDay(ui::DatePicker* picker);

class CompanyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The session as a login leaves it: company code open (empty: none).
    void logIn(const QString& code);
    int count(db::Connection& c, const QString& sql, const QVariantList& params = {});
    QStringList errors;   // what the error reporter received

    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<ui::MainFrame> frame;
    ui::ErrorReporter oldReporter;
    PostingGuard postingGuard;   // one user action, at most one posting commit
};
