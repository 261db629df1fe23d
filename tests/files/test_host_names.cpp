// File names in the host's encoding: in a UTF-8 locale the code page 437
// characters of a name are UTF-8 on disk, for reading, creating, deleting and
// rescuing; a name that is no UTF-8 still matches its bytes; outside a UTF-8
// locale names pass unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/files/file_support.h"
#include "tests/support/headless.h"

namespace kx::test {
namespace {

const Text TYPED_CAFE = "caf\x82.txt";  // é in code page 437
const std::string UTF8_CAFE = "caf\xc3\xa9.txt";

std::string readThrough(Console& c, const Text& name) {
    c.openInput(name, 1);
    Text line = c.readWholeLine(1);
    c.closeAllFiles();
    return line;
}

void create(Console& c, const Text& name) {
    c.openOutput(name, 2);
    c.writeText(2, "made");
    c.closeAllFiles();
}

TEST(HostNames, InAUtf8LocaleNamesAreUtf8OnDisk) {
    ScopedLocale utf8("C.UTF-8");
    TempDir dir;
    writeFile(UTF8_CAFE, "utf-8 named");
    writeFile("old\xe9.txt", "latin-1 named");
    Rig rig;
    auto& c = rig.console;
    EXPECT_EQ(readThrough(c, TYPED_CAFE), "utf-8 named");
    EXPECT_EQ(readThrough(c, "CAF\x82.TXT"), "utf-8 named") << "case is still ignored";
    EXPECT_EQ(readThrough(c, "old\xe9.txt"), "latin-1 named") << "a name that is no UTF-8 matches its bytes";
    create(c, "na\x8bve.txt");
    EXPECT_EQ(readFile("na\xc3\xafve.txt"), "made");
    c.openRescue(TYPED_CAFE, 3);
    EXPECT_EQ(c.closeRescue(3), TYPED_CAFE + ".save") << "shown as typed";
    EXPECT_TRUE(std::filesystem::exists(UTF8_CAFE + ".save"));
    c.deleteFiles("*\x82*");
    EXPECT_EQ(namesIn(), (std::vector<std::string>{"na\xc3\xafve.txt", "old\xe9.txt"}));
}

TEST(HostNames, OutsideAUtf8LocaleNamesPassUnchanged) {
    ScopedLocale plain("C");
    TempDir dir;
    Rig rig;
    create(rig.console, TYPED_CAFE);
    EXPECT_EQ(namesIn(), std::vector<std::string>{TYPED_CAFE});
    EXPECT_EQ(readThrough(rig.console, TYPED_CAFE), "made");
}

}  // namespace
}  // namespace kx::test
