// The skin generator as a program: the same description gives the same bytes, and a broken description
// fails the build with its line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Owns a new, uniquely named directory and deletes it with all its contents when it goes out of
// scope, also after a failed ASSERT.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "skingen-XXXXXX").string();
        // mkdtemp overwrites the six X in place, so it needs the string's writable buffer.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string ReadAll(const fs::path& p)
{
    // Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs SkinGen with the arguments; stderr goes to `errors`. Returns the exit status.
int RunSkinGen(const std::vector<std::string>& args, const fs::path& errors)
{
    std::vector<std::string> env;
    // Existing values of the two variables are left out, because they are added below and a name
    // should appear only once.
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("QT_QPA_PLATFORM=", 0) != 0 && v.rfind("ASAN_OPTIONS=", 0) != 0)
            env.push_back(v);
    }
    // The offscreen platform lets Qt draw without a display.
    env.push_back("QT_QPA_PLATFORM=offscreen");
    // Leaks reported at exit would otherwise change the exit status that the tests compare.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    // These hold pointers into the strings, so each string list must be complete before its
    // pointers are taken, and both end with a null pointer.
    std::vector<char*> envp, argv;
    for (auto& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = TESSARO_SKINGEN;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // An end by signal gives -1, which no normal exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Maps file name to contents, so the order in which the directory is listed does not matter.
std::map<std::string, std::string> Files(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = ReadAll(entry.path());
    return files;
}

} // namespace

TEST(SkinGen, TheSameDescriptionGivesTheSameBytes)
{
    TempDir a, b;
    const std::string description = TESSARO_RES_SOURCE_DIR "/skins.desc";
    // Pointers, because a list of TempDir objects would hold copies whose destructors delete the
    // directories.
    for (const TempDir* d : {&a, &b}) {
        fs::create_directory(d->path() / "pictures");
        ASSERT_EQ(RunSkinGen({description, "--cpp", (d->path() / "pictures.cpp").string(), "--dir",
                              (d->path() / "pictures").string()},
                             d->path() / "errors.txt"),
                  0)
            << ReadAll(d->path() / "errors.txt");
    }
    const auto first = Files(a.path() / "pictures");
    const auto second = Files(b.path() / "pictures");
    // Keeps the comparison from passing on two empty or nearly empty directories.
    EXPECT_GT(first.size(), 100u);
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        ASSERT_TRUE(second.count(name)) << name;
        // Comparing inside EXPECT_TRUE keeps picture bytes out of the failure message.
        EXPECT_TRUE(bytes == second.at(name)) << name << " differs between runs";
    }
    EXPECT_TRUE(ReadAll(a.path() / "pictures.cpp") == ReadAll(b.path() / "pictures.cpp"));
}

TEST(SkinGen, ABrokenDescriptionFailsWithItsLine)
{
    TempDir d;
    const fs::path description = d.path() / "skins.desc";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // generator starts.
    std::ofstream(description) << "bitmap 1 10x10 button normal\nbitmap 1 10x10 button hover\n";
    const fs::path errors = d.path() / "errors.txt";
    EXPECT_EQ(RunSkinGen({description.string(), "--cpp", (d.path() / "out.cpp").string()}, errors), 1);
    EXPECT_NE(ReadAll(errors).find(description.string() + ":2: bitmap 1 is described twice"), std::string::npos)
        << ReadAll(errors);
    // A failed run must leave no output file behind.
    EXPECT_FALSE(fs::exists(d.path() / "out.cpp"));
}
