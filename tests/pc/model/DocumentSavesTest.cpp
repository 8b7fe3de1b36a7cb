// The document's save on a real file system, by root and by an ordinary user (nobody, through
// setpriv), each in a process of its own: the file the user named is the one that changes, with
// its links, owner, group, permissions and extended attributes; a read-only file is refused and
// stays as it was; a folder the user may not add files to and the longest names save; nothing is
// left beside the file.
#include "TarselDocModel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iterator>
#include <pwd.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

// Starts the save helper as a child process on one arranged file after another, and compares the
// file's owner, mode, links, attribute, contents and folder listing with what they were before.
// SavesAs holds both the table of cases and the loop that runs them. The two tests at the end
// differ only in which identity saves and which plays the other user. The fixture has to run as
// root, because it gives files away with chown and starts children under another uid; otherwise it
// skips.
extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string kOld = "the user's good file";
// Ordinary users may set attributes in the "user." namespace on their own regular files, so the
// same name serves both identities.
const std::string kNote = "user.note";

struct Who {
    uid_t uid;
    gid_t gid;
    bool viaSetpriv; // another identity than the test's own
};

// The exit status of a program run with these arguments (-1 when it did not exit).
int RunProgram(const std::vector<std::string>& args)
{
    // The pointers refer to the strings in args, which outlive the call. The cast is needed
    // because posix_spawnp takes char* without const.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp answers with an error number instead of setting errno; anything but 0 means
    // there is no child to wait for.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait and make it return -1 while the child still runs, so it is
    // repeated until the child has been collected.
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Puts setpriv in front of the command when another identity is wanted: uid 7 and gid 8 give
// "setpriv --reuid=7 --regid=8 --clear-groups mkdir ...". Without --clear-groups the child would
// keep root's supplementary groups and might reach files through them.
std::vector<std::string> As(const Who& who, std::vector<std::string> command)
{
    if (!who.viaSetpriv)
        return command;
    std::vector<std::string> args{"setpriv", "--reuid=" + std::to_string(who.uid), "--regid=" + std::to_string(who.gid),
                                  "--clear-groups"};
    args.insert(args.end(), command.begin(), command.end());
    return args;
}

std::string Contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A missing attribute and a file system without attributes both read as an empty string, so the
// comparison before and after a save also holds where the note could not be set.
std::string Note(const fs::path& p)
{
    char value[64] = {};
    const ssize_t n = getxattr(p.c_str(), kNote.c_str(), value, sizeof value);
    return n < 0 ? std::string() : std::string(value, static_cast<std::size_t>(n));
}

// The set sorts the names, so the order in which the folder yields them cannot make two listings
// differ.
std::set<std::string> Listing(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// What a case made: the path the user saves to and further names of the same file.
struct Arranged {
    fs::path target;
    std::vector<fs::path> sameFile;
};

class DocumentSaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TearDown runs even after a skip, which is why it checks that top_ was set.
        if (geteuid() != 0)
            GTEST_SKIP() << "giving files to another user takes root";
        const passwd* nobody = getpwnam("nobody");
        const group* nogroup = getgrnam("nogroup");
        ASSERT_TRUE(nobody && nogroup);
        root = {0, 0, false};
        user = {nobody->pw_uid, nogroup->gr_gid, true};
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable string
        // of this function's own.
        std::string pattern = (fs::temp_directory_path() / "tessaro-saves-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // mkdtemp makes the folder with mode 700. Until the next call opens it, the ordinary user
        // could neither enter it nor make folders there.
        top_ = pattern;
        // Everybody makes folders here, as in the temporary folder.
        fs::permissions(top_, fs::perms::all | fs::perms::sticky_bit);
    }
    void TearDown() override
    {
        if (!top_.empty())
            fs::remove_all(top_);
    }

    // A folder made by `who` itself.
    fs::path Folder(const Who& who, const std::string& name, const char* mode = "755")
    {
        const fs::path folder = top_ / name;
        // mkdir runs under that identity, so owner and group come out as they would for a real
        // user, and -m sets the mode whatever the umask is.
        EXPECT_EQ(RunProgram(As(who, {"mkdir", "-m", mode, folder.string()})), 0);
        return folder;
    }
    // Root writes the file and then hands it over. The mode comes last and is set explicitly,
    // since creation went through the umask.
    static fs::path File(const fs::path& path, const Who& owner, gid_t group, fs::perms mode)
    {
        std::ofstream(path) << kOld;
        EXPECT_EQ(chown(path.c_str(), owner.uid, group), 0);
        fs::permissions(path, mode);
        return path;
    }

    void SavesAs(const Who& me, const Who& other);

    Who root{}, user{};
    fs::path top_;
};

constexpr fs::perms k644 = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms k664 = k644 | fs::perms::group_write;
constexpr fs::perms k666 = k664 | fs::perms::others_write;
constexpr fs::perms k640 = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
constexpr fs::perms k444 = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;

// Runs each case with `me` as the saver; `other` owns what the case says belongs to somebody else.
void DocumentSaves::SavesAs(const Who& me, const Who& other)
{
    struct Case {
        const char* what;
        std::function<Arranged(DocumentSaves&, const Who& me, const Who& other)> arrange;
        bool saves;
    };
    const Case cases[] = {
        {"a plain file with an extended attribute",
         [](DocumentSaves& t, const Who& me, const Who&) {
             const fs::path f = File(t.Folder(me, "plain") / "a.dsps", me, me.gid, k640);
             // The value is four bytes with no closing null, which is why Note builds its string
             // from the returned length.
             if (setxattr(f.c_str(), kNote.c_str(), "kept", 4, 0) != 0)
                 EXPECT_EQ(errno, ENOTSUP) << "only a file system without them may refuse it";
             return Arranged{f, {}};
         },
         true},
        {"a symbolic link to a file in another folder",
         [](DocumentSaves& t, const Who& me, const Who&) {
             File(t.Folder(me, "real") / "a.dsps", me, me.gid, k644);
             const fs::path link = t.Folder(me, "links") / "a.dsps";
             // The relative target is resolved from the folder "links", not from the test's
             // working directory. A save that replaced the link with a plain file would fail the
             // is_symlink check.
             fs::create_symlink("../real/a.dsps", link);
             return Arranged{link, {}};
         },
         true},
        {"a file with a second hard link",
         [](DocumentSaves& t, const Who& me, const Who&) {
             const fs::path first = File(t.Folder(me, "hard") / "a.dsps", me, me.gid, k644);
             fs::create_hard_link(first, first.parent_path() / "b.dsps");
             // The save goes through the second name. Renaming a new file over it would leave
             // "a.dsps" with the old contents and drop the link count from 2 to 1.
             return Arranged{first.parent_path() / "b.dsps", {first}};
         },
         true},
        {"a read-only file",
         [](DocumentSaves& t, const Who& me, const Who&) {
             // Root is not held back by a missing write bit, so in the run as root the refusal has
             // to come from the save itself.
             return Arranged{File(t.Folder(me, "readonly") / "a.dsps", me, me.gid, k444), {}};
         },
         false},
        {"a writable file in a read-only folder",
         [](DocumentSaves& t, const Who& me, const Who&) {
             const fs::path folder = t.Folder(me, "closed");
             const fs::path f = File(folder / "a.dsps", me, me.gid, k644);
             // Mode 555, set once the file is in place. An ordinary user can then write the file
             // but cannot create a second one beside it.
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
             return Arranged{f, {}};
         },
         true},
        {"another user's shared file in a sticky folder that user made",
         [](DocumentSaves& t, const Who&, const Who& other) {
             // An ordinary saver may write this file but not rename over it or delete it: the
             // sticky bit leaves that to the owner of the file or of the folder.
             return Arranged{File(t.Folder(other, "sticky", "1777") / "a.dsps", other, other.gid, k666), {}};
         },
         true},
        {"another user's file shared with the saver's group",
         [](DocumentSaves& t, const Who& me, const Who& other) {
             return Arranged{File(t.Folder(me, "group") / "a.dsps", other, me.gid, k664), {}};
         },
         true},
        {"a file in a set-group folder of another group",
         [](DocumentSaves& t, const Who& me, const Who& other) {
             const fs::path folder = t.Folder(me, "setgid", "2775");
             EXPECT_EQ(chown(folder.c_str(), me.uid, other.gid), 0);
             fs::permissions(folder, fs::perms::set_gid, fs::perm_options::add); // a change of group clears it
             // A file newly created in this folder takes the folder's group, while the target has
             // the saver's. A save through a new file would therefore show up as a changed group.
             return Arranged{File(folder / "a.dsps", me, me.gid, k644), {}};
         },
         true},
        {"a name of 248 bytes",
         [](DocumentSaves& t, const Who& me, const Who&) {
             // 243 + 5 = 248 bytes, so a helper name formed by adding more than 7 bytes would pass
             // the usual limit of 255.
             return Arranged{File(t.Folder(me, "long248") / (std::string(243, 'n') + ".dsps"), me, me.gid, k644), {}};
         },
         true},
        {"a name of 255 bytes, most of them two-byte characters",
         [](DocumentSaves& t, const Who& me, const Who&) {
             std::string name = "xx";
             // From 2 bytes the name grows in steps of 2 up to 250, and the extension brings it to
             // 255. There is no room to append anything, and a cut at an odd place would split a
             // character.
             while (name.size() + 2 + 5 <= 255)
                 name += "\xC3\xA9"; // é
             name += ".dsps";
             EXPECT_EQ(name.size(), 255u);
             return Arranged{File(t.Folder(me, "long255") / name, me, me.gid, k644), {}};
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Arranged a = c.arrange(*this, me, other);
        const bool link = fs::is_symlink(a.target);
        // Resolved before the save, so the checks afterwards look at the original file even if the
        // link has been replaced.
        const fs::path real = fs::canonical(a.target);
        struct stat before {};
        ASSERT_EQ(stat(real.c_str(), &before), 0);
        const std::string note = Note(real);
        const auto listing = Listing(a.target.parent_path());
        const auto realListing = Listing(real.parent_path());

        const int status = RunProgram(As(me, {TESSARO_SAVE_HELPER, "preset", a.target.string()}));

        // Exactly 1 is asked for on a refusal, so a helper that could not start or was killed does
        // not pass as one.
        EXPECT_EQ(status, c.saves ? 0 : 1);
        const std::string now = Contents(real);
        if (c.saves) {
            EXPECT_EQ(now.size(), static_cast<std::size_t>(kPresetFileBytes));
            EXPECT_EQ(now.substr(0, 20), "\x13VORN-TARSAV2.HI-1.0");
        } else {
            EXPECT_EQ(now, kOld);
        }
        EXPECT_EQ(fs::is_symlink(a.target), link);
        struct stat after {};
        ASSERT_EQ(stat(real.c_str(), &after), 0);
        // Size and times are left out because a successful save changes them.
        auto kept = [](const struct stat& st) { return std::tuple(st.st_uid, st.st_gid, st.st_mode, st.st_nlink); };
        EXPECT_EQ(kept(after), kept(before)) << "owner, group, permissions and links";
        EXPECT_EQ(Note(real), note);
        for (const fs::path& p : a.sameFile)
            EXPECT_TRUE(fs::equivalent(p, real)) << p;
        EXPECT_EQ(Listing(a.target.parent_path()), listing) << "nothing left beside the file";
        EXPECT_EQ(Listing(real.parent_path()), realListing) << "nothing left beside the file";
        fs::remove_all(real.parent_path());
        // Without a link both paths name the same folder; the second call then finds nothing,
        // which remove_all does not treat as an error.
        fs::remove_all(a.target.parent_path());
    }
}

TEST_F(DocumentSaves, AsRoot) { SavesAs(root, user); }

TEST_F(DocumentSaves, AsAnOrdinaryUser) { SavesAs(user, root); }

} // namespace
