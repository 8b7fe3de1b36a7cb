// The current folder, folder creation and file deletion, on a temporary folder of real files.
#include "FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

} // namespace
