#pragma once
// Expecting a failure with its error number.
#include <QString>
#include <gtest/gtest.h>

#include "platform/apperror.h"

namespace testerrors {

// Runs f, expects it to throw an AppError with the number, and gives its text
// (empty, with a test failure, when nothing or something else was thrown).
template <typename F>
QString failureOf(F&& f, int number) {
    try {
        f();
    } catch (const AppError& e) {
        EXPECT_EQ(e.number, number) << e.text.toStdString();
        return e.text;
    }
    ADD_FAILURE() << "no AppError thrown";
    return {};
}

}  // namespace testerrors
