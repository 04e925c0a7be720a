#pragma once
// A shown main frame for window tests, message boxes failing the test when
// nobody answers them, and the error reporter recording what reaches it.
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "../../support/platform/keys.h"
#include "platform/apperror.h"
#include "platform/forms/forms.h"

struct Report {
    int number;
    QString text;
};

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::AutoCompleteSkip = 0;
        ui::MessageScript::setFailureHook([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        previousReporter = ui::setErrorReporter([this](int n, const QString& t) { reports.push_back({n, t}); });
        frame = std::make_unique<ui::MainFrame>();
        frame->setEnabled(true);
        frame->resize(1400, 1000);
        keys::show(frame.get());
    }
    void TearDown() override {
        ui::forms().unloadAll();
        keys::settle();
        frame.reset();
        keys::settle();
        ui::setErrorReporter(previousReporter);
        ui::WheelGrid = nullptr;
    }

    std::unique_ptr<ui::MainFrame> frame;
    std::vector<Report> reports;
    ui::ErrorReporter previousReporter;
};
