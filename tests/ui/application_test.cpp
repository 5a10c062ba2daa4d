#include "ui/application.h"

#include <gtest/gtest.h>

#include "platform/single_instance.h"
#include "ui/main_dlg.h"
#include "ui_test_support.h"

namespace qvr {
namespace {

// A second instance meets the lock named after the caption and is told so.
TEST(SingleInstance, ASecondInstanceIsToldAndStops) {
    test::TestFolder home;
    platform::SingleInstanceLock first(kMainWindowCaption, home.path());
    ASSERT_TRUE(first.acquired());
    platform::SingleInstanceLock second(kMainWindowCaption, home.path());
    test::RecordingMessages messages;
    EXPECT_FALSE(isOnlyInstance(second.acquired(), messages));
    EXPECT_EQ(messages.shown,
              (std::vector<test::Message>{
                  {"Surely one instance of QVR is enough for you!!", "QVR is already running!"}}));

    test::RecordingMessages none;
    EXPECT_TRUE(isOnlyInstance(first.acquired(), none));
    EXPECT_TRUE(none.shown.empty());
}

}  // namespace
}  // namespace qvr
