// The current folder, folder creation, file deletion and file replacement, on a temporary folder
// of real files.
#include "FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class FileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tessaro-fs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        saved_ = fs::current_path();
    }
    void TearDown() override
    {
        fs::current_path(saved_);
        fs::remove_all(root_);
    }

    fs::path root_;
    fs::path saved_;
};

TEST_F(FileSystem, CurrentFolderIsReadAndChanged)
{
    // A UTF-8 name, as every path of the program is.
    const fs::path folder = root_ / "数据 folder";
    ASSERT_TRUE(CreateDirectory(folder.c_str()));
    ASSERT_TRUE(SetCurrentDirectory(folder.c_str()));
    const std::string expected = fs::canonical(folder).string();

    // Asking with no room gives the size needed, terminating zero included.
    const DWORD needed = GetCurrentDirectory(0, nullptr);
    EXPECT_EQ(needed, expected.size() + 1);
    std::string small(4, 'x');
    EXPECT_EQ(GetCurrentDirectory(static_cast<DWORD>(expected.size()), small.data()), needed);
    EXPECT_EQ(small, "xxxx") << "a buffer that is too small is left alone";

    std::string buffer(needed, 'x');
    EXPECT_EQ(GetCurrentDirectory(needed, buffer.data()), expected.size());
    EXPECT_EQ(std::string(buffer.c_str()), expected);

    // A relative path is taken from the current folder.
    ASSERT_TRUE(CreateDirectory("inner"));
    EXPECT_TRUE(fs::is_directory(folder / "inner"));
    EXPECT_TRUE(SetCurrentDirectory("inner"));
    EXPECT_EQ(fs::current_path(), fs::canonical(folder / "inner"));

    EXPECT_FALSE(SetCurrentDirectory((root_ / "missing").c_str()));
    EXPECT_FALSE(SetCurrentDirectory(""));
    EXPECT_FALSE(SetCurrentDirectory(nullptr));
    EXPECT_EQ(fs::current_path(), fs::canonical(folder / "inner")) << "a failed change keeps the folder";
}

TEST_F(FileSystem, CreateDirectoryMakesOneFolderOnly)
{
    EXPECT_TRUE(CreateDirectory((root_ / "DataFile").c_str()));
    EXPECT_TRUE(fs::is_directory(root_ / "DataFile"));
    EXPECT_FALSE(CreateDirectory((root_ / "DataFile").c_str())) << "already there";
    EXPECT_FALSE(CreateDirectory((root_ / "a" / "b").c_str())) << "the parent must exist";
    EXPECT_FALSE(fs::exists(root_ / "a"));
    std::ofstream(root_ / "file") << "x";
    EXPECT_FALSE(CreateDirectory((root_ / "file").c_str())) << "a file has the name";
    EXPECT_FALSE(CreateDirectory(""));
    EXPECT_FALSE(CreateDirectory(nullptr));
}

TEST_F(FileSystem, DeleteFileRemovesFilesButNotFolders)
{
    std::ofstream(root_ / "preset.dsps") << "x";
    EXPECT_TRUE(DeleteFile((root_ / "preset.dsps").c_str()));
    EXPECT_FALSE(fs::exists(root_ / "preset.dsps"));
    EXPECT_FALSE(DeleteFile((root_ / "preset.dsps").c_str())) << "already gone";

    fs::create_directory(root_ / "folder");
    EXPECT_FALSE(DeleteFile((root_ / "folder").c_str()));
    EXPECT_TRUE(fs::is_directory(root_ / "folder"));

    // A link to a folder goes; the folder stays.
    fs::create_directory_symlink(root_ / "folder", root_ / "link");
    EXPECT_TRUE(DeleteFile((root_ / "link").c_str()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "link")));
    EXPECT_TRUE(fs::is_directory(root_ / "folder"));
    EXPECT_FALSE(DeleteFile(nullptr));
}

// A replacement that does not complete leaves the old file whole and nothing beside it; one that
// completes takes the old file's place and permissions.
TEST_F(FileSystem, ReplaceFileWithKeepsTheOldFileUntilTheNewOneIsComplete)
{
    const fs::path target = root_ / "preset.dsps";
    auto contents = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Case {
        const char* what;
        std::function<bool(const char*)> write;
        bool replaced;
        bool throws;
    };
    const Case cases[] = {
        {"written half, then refused",
         [](const char* t) {
             std::ofstream(t) << "half";
             return false;
         },
         false, false},
        {"written half, then thrown",
         [](const char* t) {
             std::ofstream(t) << "half";
             throw std::runtime_error("disk full");
             return true;
         },
         false, true},
        {"written whole", [](const char* t) { return static_cast<bool>(std::ofstream(t) << "new file"); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(target) << "the user's good file";
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        if (c.throws)
            EXPECT_THROW(ReplaceFileWith(target.c_str(), c.write), std::runtime_error);
        else
            EXPECT_EQ(ReplaceFileWith(target.c_str(), c.write), c.replaced);
        EXPECT_EQ(contents(target), c.replaced ? "new file" : "the user's good file");
        EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1) << "nothing left beside it";
    }
    // A folder cannot be replaced; nor can a file in a folder that is not there.
    fs::create_directory(root_ / "folder");
    EXPECT_FALSE(ReplaceFileWith((root_ / "folder").c_str(), [](const char* t) { return static_cast<bool>(std::ofstream(t) << "x"); }));
    EXPECT_TRUE(fs::is_directory(root_ / "folder"));
    EXPECT_FALSE(ReplaceFileWith((root_ / "missing" / "a.dsps").c_str(), [](const char*) { return true; }));
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 2);
}

// What needs no second user (the document's save tests take links, owners and read-only files
// further): a link to nothing yet makes the file it names and stays a link; a new file gets a new
// file's usual permissions; what is not a plain file is refused and left alone.
TEST_F(FileSystem, ReplaceFileContentsMakesWhatALinkNamesAndRefusesAllButPlainFiles)
{
    auto contents = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const mode_t mask = umask(022);
    fs::create_symlink("named.dsps", root_ / "link.dsps");
    EXPECT_TRUE(ReplaceFileContents((root_ / "link.dsps").c_str(), "new"));
    EXPECT_TRUE(fs::is_symlink(root_ / "link.dsps"));
    EXPECT_EQ(contents(root_ / "named.dsps"), "new");

    EXPECT_TRUE(ReplaceFileContents((root_ / "fresh.dsps").c_str(), "new"));
    EXPECT_EQ(contents(root_ / "fresh.dsps"), "new");
    EXPECT_EQ(fs::status(root_ / "fresh.dsps").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    umask(mask);

    // Opening a pipe to write would wait for a reader for ever.
    ASSERT_EQ(mkfifo((root_ / "pipe").c_str(), 0666), 0);
    fs::create_directory(root_ / "folder");
    for (const char* name : {"pipe", "folder"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ReplaceFileContents((root_ / name).c_str(), "new"));
    }
    EXPECT_TRUE(fs::is_fifo(root_ / "pipe"));
    EXPECT_TRUE(fs::is_empty(root_ / "folder"));
    EXPECT_FALSE(ReplaceFileContents("", "new"));
    EXPECT_FALSE(ReplaceFileContents(nullptr, "new"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 5) << "nothing left beside";
}

} // namespace
