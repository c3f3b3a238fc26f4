// Platform facts: which URLs may be opened and how the opener is started, reachability from
// routing tables and the offline switch, the build version, and the device identifier.
#include "tests/support/TempDir.h"
#include "engine/platform/Application.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/system/Log.h"
#include "engine/platform/SystemInfo.h"

namespace fs = std::filesystem;
using engine::Application;
using engine::LogCapture;
using engine::LogLevel;
using engine::NetworkReachability;
using engine::SystemInfo;

namespace {

using TempDir = engine::test::TempDir;

// Reads the bytes unchanged up to the end of the stream; the empty braces make the end iterator. A
// file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Records what OpenURL hands to the launcher instead of starting a browser.
class OpenURLTest : public ::testing::Test {
protected:
    // The replacement opener returns true, so OpenURL's result for an accepted address reflects
    // its own checks and not a browser.
    void SetUp() override {
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    // The installed lambda holds this fixture's address, so it has to be removed before the
    // fixture is destroyed.
    void TearDown() override { Application::SetUrlOpener({}); }

    std::vector<std::string> opened;
};

TEST_F(OpenURLTest, OnlyWellFormedWebAndMailAddressesReachTheOpener) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // The rows fix the form: the scheme is matched without regard to case, web addresses need "//"
    // and a host, mail addresses need something after the colon, and a space or line break
    // anywhere refuses the whole string.
    const Case cases[] = {
        {"https://example.com/shop?item=ring&ref=menu#top", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"mailto:support@example.com?subject=Magpie", true},
        {"https://example.com/$(touch%20x);`id`|rm", true},  // inert: no shell ever sees it
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},
        {"ftp://example.com/", false},
        {"xdg-open", false},
        {"--help", false},
        {"https:example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"mailto:", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--evil", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The list is shared by all rows, while the log capture is created anew for each, so a
        // refusal has to produce its own warning.
        opened.clear();
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
        if (c.accepted) {
            // The address must arrive once and unchanged, with no escaping or normalising on the
            // way.
            EXPECT_EQ(opened, std::vector<std::string>{c.url});
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused to open"));
        }
    }
}

TEST(OpenURLSpawnTest, XdgOpenGetsTheAddressAsItsOnlyArgumentWithoutAShell) {
    // A stand-in xdg-open first on PATH writes down its argument count and first argument.
    TempDir dir;
    const fs::path record = dir.path() / "record.txt";
    // This file would appear only if a shell ran the touch commands embedded in the address.
    const fs::path marker = dir.path() / "pwned";
    const fs::path script = dir.path() / "xdg-open";
    // The script writes to a temporary name and then renames it, so once the record exists it is
    // complete and the polling loop cannot read half of it.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > '" << record.string()
                          << ".tmp' && mv '" << record.string() << ".tmp' '" << record.string()
                          << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    // Copied into a string before PATH changes, because setenv may invalidate the pointer getenv
    // returned.
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    // The old entries stay behind the new one, since the script itself needs to find mv.
    setenv("PATH", (dir.path().string() + ":" + oldPath).c_str(), 1);
    Application::SetUrlOpener({});

    // ${IFS} stands where a shell command would have a space, because OpenURL refuses addresses
    // that contain one. One command follows a semicolon, the other sits in a command substitution.
    const std::string url = "https://example.com/?q=a;touch${IFS}" + marker.string() +
                            ";$(touch${IFS}" + marker.string() + ")";
    const bool started = Application::OpenURL(url);
    // Restored before the assertion, which would otherwise leave the changed PATH to later tests
    // when it fails.
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);

    // OpenURL does not wait; give the child a bounded time to write its record.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) {
        // At most 500 waits of 10 ms, so about five seconds before the test gives up.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(fs::exists(record));
    EXPECT_EQ(ReadAll(record), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(marker));
}

// The switch is static state shared by the whole process, so it is turned off again. The checks
// before that are EXPECTs, which do not return early and skip the reset.
TEST(ReachabilityTest, OfflineSwitchReportsNotReachable) {
    Application::SetOffline(true);
    EXPECT_TRUE(Application::isOffline());
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::SetOffline(false);
    EXPECT_FALSE(Application::isOffline());
}

// Table texts are passed in directly, so the result does not depend on the network of the machine
// running the test.
TEST(ReachabilityTest, DefaultRoutesAreFoundInTheKernelTables) {
    const std::string header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        const char* name;
        std::string ipv4;
        std::string ipv6;
        std::vector<std::string> expected;
    };
    // A default route has an all-zero destination and mask. The down route differs from the
    // ethernet one in its flags, 0002 against 0003, where the low bit means up. The last full
    // table shows that interfaces keep the order of their first appearance, not of their metric:
    // wwan0 at 700 comes before eth0 at 100.
    const Case cases[] = {
        {"ethernet default route",
         header + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                  "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         "",
         {"eth0"}},
        {"only a local subnet",
         header + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
         "",
         {}},
        {"default route that is down",
         header + "wlan0\t00000000\t0102A8C0\t0002\t0\t0\t600\t00000000\t0\t0\t0\n",
         "",
         {}},
        {"loopback default is ignored",
         header + "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n",
         "",
         {}},
        {"ipv6 default route, and the kernel's reject entry on lo",
         header,
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "fe800000000000000000000000000001 00000400 00000001 00000000 00000003     wlan0\n"
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n",
         {"wlan0"}},
        {"carrier and lan, each listed once",
         header + "wwan0\t00000000\t0100000A\t0003\t0\t0\t700\t00000000\t0\t0\t0\n"
                  "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                  "eth0\t00000000\t0202A8C0\t0003\t0\t0\t200\t00000000\t0\t0\t0\n",
         "",
         {"wwan0", "eth0"}},
        {"empty tables", "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::detail::DefaultRouteInterfaces(c.ipv4, c.ipv6), c.expected);
    }
}

TEST(ApplicationTest, VersionComesFromTheBuild) {
    EXPECT_EQ(Application::version(), MAGPIE_VERSION);
}

TEST(SystemInfoTest, Sha256MatchesKnownDigests) {
    struct Case {
        std::string input;
        const char* digest;
    };
    // The lengths exercise the padding. The 56-byte message no longer fits one 64-byte block with
    // its end marker and 8-byte length, so it takes two; a million bytes fill exactly 15625
    // blocks, so the padding needs one of its own.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        // Shortened so that a failure does not print a million characters.
        SCOPED_TRACE(c.input.substr(0, 20));
        const auto digest = engine::detail::Sha256(c.input);
        EXPECT_EQ(engine::detail::ToHex(digest.data(), digest.size()), c.digest);
    }
}

// Accepts exactly 32 lowercase hex digits; an uppercase digit or a trailing line break fails.
bool IsHexId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(SystemInfoTest, DeviceIdIsAStableSaltedHashOfTheMachineId) {
    TempDir dir;
    const fs::path machineId = dir.path() / "machine-id";
    // The raw value itself has the form of a valid identifier, so the form check alone would not
    // notice it being returned unhashed. The inequality below does.
    const std::string raw = "0123456789abcdef0123456789abcdef";
    std::ofstream(machineId) << raw << "\n";
    const fs::path missing = dir.path() / "absent";

    // The absent file comes first in the list, so the result must come from the second one; the
    // next call without the absent path has to give the same identifier.
    const std::string id = SystemInfo::ComputeDeviceIdentifier({missing, machineId}, dir.path());
    EXPECT_TRUE(IsHexId(id)) << id;
    EXPECT_NE(id, raw);
    EXPECT_EQ(SystemInfo::ComputeDeviceIdentifier({machineId}, dir.path()), id);
    // The fallback file is not written when a machine id was found.
    EXPECT_FALSE(fs::exists(dir.path() / "device-id"));

    std::ofstream(machineId) << "fedcba9876543210fedcba9876543210\n";
    EXPECT_NE(SystemInfo::ComputeDeviceIdentifier({machineId}, dir.path()), id);

    // The real machine's value is unknown here, so only its form and its repeatability are
    // checked.
    const std::string live = SystemInfo::deviceUniqueIdentifier();
    EXPECT_TRUE(IsHexId(live)) << live;
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), live);
}

TEST(SystemInfoTest, WithoutAMachineIdARandomIdIsKeptPrivatelyInTheDataFolder) {
    TempDir dir;
    const fs::path empty = dir.path() / "machine-id";
    // A file with nothing but white space counts as having no machine id.
    std::ofstream(empty) << "  \n";
    const fs::path stored = dir.path() / "device-id";

    const std::string first = SystemInfo::ComputeDeviceIdentifier({empty}, dir.path());
    EXPECT_TRUE(IsHexId(first)) << first;
    ASSERT_TRUE(fs::exists(stored));
    // Compared under the full permission mask, so any extra bit for group or others fails, as does
    // a missing one for the owner.
    EXPECT_EQ(fs::status(stored).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SystemInfo::ComputeDeviceIdentifier({empty}, dir.path()), first);

    // A second folder has no stored id and must get a different one, which shows that the value
    // does not derive from the machine.
    TempDir other;
    EXPECT_NE(SystemInfo::ComputeDeviceIdentifier({empty}, other.path()), first);

    // Overwrites the stored id with text of the wrong form. It must be replaced with a warning,
    // and the last call shows that the replacement was stored too.
    std::ofstream(stored) << "not an id";
    LogCapture log;
    const std::string replaced = SystemInfo::ComputeDeviceIdentifier({empty}, dir.path());
    EXPECT_TRUE(IsHexId(replaced));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "malformed"));
    EXPECT_EQ(SystemInfo::ComputeDeviceIdentifier({empty}, dir.path()), replaced);
}

}  // namespace
