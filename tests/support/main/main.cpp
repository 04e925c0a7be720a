// One main for every test executable: the program's application object on the
// offscreen platform (set by CTest's environment), then GoogleTest.
#include <gtest/gtest.h>

#include "platform/forms/application.h"
#include "platform/forms/picker.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    // A search typed into a picker runs once the keys' events are handled, not after a pause.
    ui::Picker::setTypingPause(0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
