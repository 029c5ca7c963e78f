/*
 * Checks the two layers under stored files: the byte array encoding, and the folder of private
 * files that is written, read and removed by plain name. PrivateFolder tests get a root of their
 * own, while the PrivateFilesRoot tests set or clear it themselves, because it is one value for
 * the whole process. Missing files are ordinary results (nullopt or false); bad names, broken data
 * and failed replacements must throw FileError. Setting the root also sweeps out temporary files,
 * so the sweep test fills its folder first.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "runtime/store/PrivateFiles.h"
#include "tests/store/TempFolder.h"

using rt::ByteArray;
using rt::FileError;
using rt::PrivateFiles;
namespace serial = rt::serial;

namespace {

// The step 31 is odd, so the low byte takes all 256 values before it repeats, and a payload
// shifted by a few bytes would not compare equal. A shorter result is always the beginning of a
// longer one.
ByteArray filled(std::size_t n)
{
    ByteArray b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return b;
}

class PrivateFolder : public testing::Test {
protected:
    // The root lies one level below the temporary folder, so a file written to "../x" would land
    // beside it, where a test can look for it.
    void SetUp() override { PrivateFiles::setRoot(dir.path() / "private"); }
    TempFolder dir;
};

} // namespace

// The length field is (length * 2 + 1): 7 bits per byte, high bit while more
// follow, a fourth byte of 8 bits.
TEST(ByteArraySerial, LengthFieldInOneToFourBytes)
{
    struct Case {
        std::size_t length;
        ByteArray head; // marker and length field
    };
    // The lengths sit on both sides of each change in field size. 8192 gives 16385, which is 1, 0,
    // 1 in groups of seven bits: 0x81, 0x80, 0x01. With four bytes the last one takes eight bits,
    // so 2097153 splits into 0, 64, 0 and 1, and the first byte is a bare 0x80.
    const std::vector<Case> cases = {
        {0, {0x0C, 0x01}},
        {63, {0x0C, 0x7F}},                    // 127: last one-byte value
        {64, {0x0C, 0x81, 0x01}},              // 129
        {100, {0x0C, 0x81, 0x49}},             // 201
        {8191, {0x0C, 0xFF, 0x7F}},            // 16383: last two-byte value
        {8192, {0x0C, 0x81, 0x80, 0x01}},      // 16385
        {20000, {0x0C, 0x82, 0xB8, 0x41}},     // 40001
        {1048575, {0x0C, 0xFF, 0xFF, 0x7F}},   // 2097151: last three-byte value
        {1048576, {0x0C, 0x80, 0xC0, 0x80, 0x01}}, // 2097153
    };
    for (const auto& c : cases) {
        const ByteArray payload = filled(c.length);
        const ByteArray out = serial::encodeByteArray(payload);
        // Must stop the test on a mismatch: the comparisons below step through out by these sizes.
        ASSERT_EQ(out.size(), c.head.size() + c.length) << c.length;
        EXPECT_EQ(ByteArray(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(c.head.size())), c.head)
            << c.length;
        EXPECT_TRUE(std::equal(payload.begin(), payload.end(), out.begin() + static_cast<std::ptrdiff_t>(c.head.size())))
            << c.length;
        EXPECT_EQ(serial::decodeByteArray(out), payload) << c.length;
    }
}

TEST(ByteArraySerial, BrokenDataIsAnError)
{
    ByteArray cut = serial::encodeByteArray(filled(100));
    // The length field still says 100, but 99 bytes follow.
    cut.pop_back();
    // In "reference" the field value 2 has its low bit clear, so it is no length at all. In
    // "length cut off" both length bytes have the high bit set and nothing follows.
    const std::vector<std::pair<const char*, ByteArray>> cases = {
        {"empty", {}},
        {"text marker", {0x06, 0x01}},
        {"png without marker", {0x89, 0x50, 0x4E, 0x47}},
        {"length missing", {0x0C}},
        {"length cut off", {0x0C, 0x82, 0xB8}},
        {"reference", {0x0C, 0x02}},
        {"one byte short", cut},
    };
    for (const auto& [name, data] : cases) EXPECT_THROW(serial::decodeByteArray(data), FileError) << name;
}

TEST_F(PrivateFolder, WriteReplacesTheWholeFileAndLeavesNoTemporaryFile)
{
    // A quick write replaces the file the same way; it only does not wait for the disk.
    for (PrivateFiles::Sync sync : {PrivateFiles::Sync::Durable, PrivateFiles::Sync::Replace}) {
        PrivateFiles::write("slotImg1.png", filled(5000), sync);
        // These ten bytes equal the start of the 5000 before them, so it is the size in the
        // comparisons below that shows the old tail is gone.
        PrivateFiles::write("slotImg1.png", filled(10), sync);
        EXPECT_EQ(PrivateFiles::read("slotImg1.png"), filled(10));
        EXPECT_EQ(readBytes(dir.path() / "private" / "slotImg1.png"), filled(10));
        std::size_t files = 0;
        // The iterator lists dot files too, so a hidden temporary file would be counted.
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(PrivateFiles::root())) ++files;
        EXPECT_EQ(files, 1u);
    }
}

TEST_F(PrivateFolder, MissingFilesAreNoError)
{
    EXPECT_FALSE(PrivateFiles::exists("slotImg2.png"));
    EXPECT_EQ(PrivateFiles::read("slotImg2.png"), std::nullopt);
    EXPECT_FALSE(PrivateFiles::remove("slotImg2.png"));
    PrivateFiles::write("slotImg2.png", {1});
    EXPECT_TRUE(PrivateFiles::exists("slotImg2.png"));
    EXPECT_TRUE(PrivateFiles::remove("slotImg2.png"));
    EXPECT_FALSE(PrivateFiles::exists("slotImg2.png"));
}

TEST_F(PrivateFolder, NamesThatLeaveTheFolderAreRefused)
{
    // The first three name the folder itself or its parent. An absolute path would replace the
    // root altogether when joined to it with the path operator /, and "a/b" reaches into a
    // subfolder.
    for (const char* bad : {"", ".", "..", "../x", "/etc/passwd", "a/b"}) {
        EXPECT_THROW(PrivateFiles::write(bad, {1}), FileError) << bad;
        EXPECT_THROW(PrivateFiles::read(bad), FileError) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x"));
}

TEST_F(PrivateFolder, AWriteThatCannotReplaceTheFileFailsAndKeepsIt)
{
    // A folder in the file's place cannot be replaced by rename.
    std::filesystem::create_directories(PrivateFiles::root() / "slotImg3.png" / "inner");
    EXPECT_THROW(PrivateFiles::write("slotImg3.png", {1, 2}), FileError);
    EXPECT_TRUE(std::filesystem::is_directory(PrivateFiles::root() / "slotImg3.png" / "inner"));
    // Something is there but cannot be read as a file, so this is an error and not the nullopt of
    // a missing file.
    EXPECT_THROW(PrivateFiles::read("slotImg3.png"), FileError);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(PrivateFiles::root())) ++files;
    EXPECT_EQ(files, 1u); // no temporary file left behind
}

TEST(PrivateFilesRoot, UnsetRootIsAnError)
{
    // Cleared explicitly, since a test run earlier in the process may have left a root set.
    PrivateFiles::setRoot({});
    EXPECT_THROW(PrivateFiles::read("slotImg1.png"), FileError);
}

TEST(PrivateFilesRoot, DefaultFolderFollowsTheDataHome)
{
    struct Case {
        const char* xdg; // null: unset
        const char* home;
        const char* expect;
    };
    // Only an absolute XDG_DATA_HOME counts; unset, empty and relative values all fall back to
    // .local/share under HOME.
    const std::vector<Case> cases = {
        {"/data/home", "/home/u", "/data/home/zelvo"},
        {nullptr, "/home/u", "/home/u/.local/share/zelvo"},
        {"", "/home/u", "/home/u/.local/share/zelvo"},
        {"relative/dir", "/home/u", "/home/u/.local/share/zelvo"},
    };
    // Each case sets or unsets both variables it depends on, so none inherits from the one before.
    // The last values stay in the environment of the process.
    for (const auto& c : cases) {
        if (c.xdg)
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(rt::defaultStorageDir("zelvo"), std::filesystem::path(c.expect)) << (c.xdg ? c.xdg : "(unset)");
    }
}

namespace {

// The number of a process that has ended (its number is not handed out again
// so soon).
pid_t endedProcess()
{
    const pid_t child = ::fork();
    // _exit skips exit handlers and stream flushing, so the child does not print the parent's
    // buffered test output again.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The child has been waited for; until then it would remain as a zombie, whose number still
    // counts as existing.
    return child;
}

} // namespace

// A write that was interrupted leaves its temporary file; the next start
// removes it once its writer is gone, and nothing else.
TEST(PrivateFilesRoot, SettingTheFolderRemovesTemporaryFilesOfEndedWriters)
{
    TempFolder dir;
    const std::string ended = std::to_string(endedProcess());
    const std::string alive = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    // Only a dot, a file name, ".tmp-" and a whole process number make a leftover. The near misses
    // lack the name or the number, or have a number with a stray letter, of zero, or too large for
    // 64 bits.
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {".slotImg3.png.tmp-" + ended, true},
        {".slotImg5.png.tmp-" + self, true}, // an earlier run under this number
        {".slotImg4.png.tmp-" + alive, false}, // that writer may be at work
        {"slotImg3.png", false},
        {".slotImg3.png", false},
        {".tmp-" + ended, false},
        {".slotImg3.png.tmp-", false},
        {".slotImg3.png.tmp-12x", false},
        {".slotImg3.png.tmp-0", false},
        {".slotImg3.png.tmp-99999999999999999999", false},
        {"notes.txt", false},
    };
    for (const auto& c : cases) dir.write(c.name, "x");
    std::filesystem::create_directory(dir / (".folder.tmp-" + ended)); // not a file of ours

    // This call does the sweep, so the files had to be in place before it.
    PrivateFiles::setRoot(dir.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!std::filesystem::exists(dir / c.name), c.removed);
    }
    EXPECT_TRUE(std::filesystem::exists(dir / (".folder.tmp-" + ended)));
    EXPECT_EQ(PrivateFiles::removeLeftovers(), 0) << "nothing more to remove";
}
