// The main of the widget tests: the application object must exist before any widget; it is the
// program's own, so that its last resort can be tested.
#include "platform/numbers.h"
#include "shell/application.h"

#include <gtest/gtest.h>

namespace {

// QCoreApplication::exit(), as the program's own exit calls it, leaves a flag that makes every
// later event loop return at once; one run of the application's loop clears it again, so that
// a test that ends the program does not end the waits of the tests after it.
class ClearQuitAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        QCoreApplication::exec();
    }
};

}  // namespace

int main(int argc, char** argv) {
    // without a display the windows are drawn off screen
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    shell::Application app(argc, argv);
    platform::useCNumbers();  // as in the program
    // as in the program: a closed window must not end the nested event loops of later tests
    app.setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClearQuitAfterEachTest);
    return RUN_ALL_TESTS();
}
