/*
 * Checks chooseProgramHome against a table of facts, where each row gives the folder expected and
 * the source it should be credited to.
 */
#include "app/program_home.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

TEST(ProgramHome, RuleAsATable) {
    struct Case {
        const char* what;
        HomeFacts facts;
        std::string folder;
        HomeSource source;
    };
    const Case cases[] = {
        {"QVR_HOME wins over everything",
         {"/games/qvr", "/start", true, "/xdg"},
         "/games/qvr",
         HomeSource::environment},
        {"a relative QVR_HOME is taken against the start folder",
         {"here/../qvr/", "/start", false, "/xdg"},
         "/start/qvr",
         HomeSource::environment},
        {"a start folder with qvr.cfg keeps QVR portable",
         {std::nullopt, "/usb/QVR", true, "/xdg"},
         "/usb/QVR",
         HomeSource::startFolder},
        {"else qvr in the user data folder",
         {std::nullopt, "/start", false, "/xdg/"},
         "/xdg/qvr",
         HomeSource::userData},
        {"no user data folder at all: the start folder",
         {std::nullopt, "/start", false, std::nullopt},
         "/start",
         HomeSource::startFolder},
    };
    // Per the rows: an environment value wins, resolved against the start folder if relative.
    // Otherwise a start folder holding qvr.cfg wins, then the user data folder plus qvr, then the
    // start folder.
    for (const Case& c : cases) {
        const ProgramHome home = chooseProgramHome(c.facts);
        EXPECT_EQ(home.folder, c.folder) << c.what;
        EXPECT_EQ(home.source, c.source) << c.what;
    }
}

}  // namespace
}  // namespace qvr
