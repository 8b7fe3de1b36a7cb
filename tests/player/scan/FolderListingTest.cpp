/*
 * Runs the scan's name and folder functions against real trees on disk and compares complete
 * results. A listing test builds a FolderTree, resolves a folder of it into the boundary with
 * canonical, calls listFolder and flattens the entries with names, so one comparison covers kind,
 * name and order. The suffix, path and decoding tests need no disk and use tables of accepted and
 * refused values. Each test builds what it needs itself, so they can run in any order.
 */
#include "AudioSuffix.h"
#include "FileNames.h"
#include "FolderListing.h"
#include "ScanTestKit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mirrun;
using mirrun::test::FolderTree;

namespace {

// Puts the kind in front of the name, so a file listed as a folder fails the comparison even when
// its name and place are right.
QStringList names(const QVector<FolderEntry>& entries)
{
    QStringList out;
    for (const FolderEntry& e : entries)
        out << (e.isFolder ? QStringLiteral("D:") : QStringLiteral("F:")) + e.name;
    return out;
}

QByteArray canonical(const QString& path)
{
    return canonicalPath(path.toUtf8());
}

} // namespace

TEST(AudioSuffix, ExactCaseSensitiveList)
{
    // Spelling counts, not just letters: "MP3", "mp3" and "Wma" are accepted while "Mp3", "FLAC"
    // and "WMA" are refused. Lowering the case before the lookup would break the second loop.
    for (const char* yes : {"wma", "Wma", "aif", "aiff", "m4a", "MP3", "mp3", "ogg", "dsf", "dff", "ape", "flac", "wav",
                            "dts", "aac", "ac3"})
        EXPECT_TRUE(isAudioSuffix(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"", "Mp3", "mP3", "FLAC", "WAV", "WMA", "mp", "mp3 ", ".mp3", "txt", "mp4", "m4b"})
        EXPECT_FALSE(isAudioSuffix(QString::fromLatin1(no))) << no;
}

TEST(AudioSuffix, SuffixIsTextAfterLastDot)
{
    EXPECT_EQ(fileSuffix("a.b.mp3"), "mp3");
    EXPECT_EQ(fileSuffix("song.MP3"), "MP3");
    // No dot and nothing after the dot both give the empty suffix, which the test above shows is
    // not an audio suffix.
    EXPECT_EQ(fileSuffix("noext"), "");
    EXPECT_EQ(fileSuffix("trailing."), "");
}

TEST(FolderListing, FoldersFirstThenFilesInUtf16OrderWithoutHidden)
{
    FolderTree tree;
    for (const char* folder : {"Zebra", "apple", "\xC3\x84rger", ".hidden"})
        tree.addFolder(QString::fromUtf8(folder));
    // U+1F3B5 is a surrogate pair (D83C DFB5), so it sorts before U+FF21 in UTF-16 but after it by code
    // point and in UTF-8 byte order.
    for (const char* file : {"b.mp3", "A.txt", ".h.mp3", "\xEF\xBC\xA1.mp3", "\xF0\x9F\x8E\xB5.mp3", "Zz.flac"})
        tree.addFile(QString::fromUtf8(file));

    const auto listing = listFolder(tree.root(), canonical(tree.root()));
    ASSERT_TRUE(listing);
    // Within each kind the order follows the UTF-16 units without regard to language: Z (5A), a
    // (61), then the umlaut (C4) for the folders. For the files it is A (41), Z (5A), b (62),
    // D83C, FF21. "A.txt" is expected too, because a listing does not filter by suffix.
    const QStringList expected{
        "D:Zebra",   "D:apple", QString::fromUtf8("D:\xC3\x84rger"),         "F:A.txt",
        "F:Zz.flac", "F:b.mp3", QString::fromUtf8("F:\xF0\x9F\x8E\xB5.mp3"), QString::fromUtf8("F:\xEF\xBC\xA1.mp3"),
    };
    EXPECT_EQ(names(*listing), expected);
}

TEST(FileNames, BytesThatAreNotUtf8AreKeptAndShownAsReplacementCharacters)
{
    struct Case {
        QByteArray bytes;
        bool raw;
    };
    const Case cases[] = {
        {"plain.mp3", false},
        {"\xC3\x84rger \xF0\x9F\x8E\xB5.mp3", false}, // a surrogate pair is not a kept byte
        {"bad\xFF.mp3", true},
        {"\xFF\xFE", true},
        {"cut\xE4\xB8", true},        // a sequence cut short
        {"\xC0\xAF.flac", true},      // an overlong form of "/"
        {"\xED\xA0\x80.wav", true},   // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80.ogg", true}, // above U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString name = decodeFileName(c.bytes);
        // The round trip must give back the exact bytes, because a name that was altered would no
        // longer open the file on disk.
        EXPECT_EQ(encodeFileName(name), c.bytes);
        EXPECT_EQ(hasRawBytes(name), c.raw);
        EXPECT_EQ(shownName(name), QString::fromUtf8(c.bytes));
        // The decoded name differs from Qt's own decoding exactly when bytes were kept: for valid
        // UTF-8 the two are equal, for the others Qt's version has lost the bytes.
        EXPECT_EQ(c.raw, name != QString::fromUtf8(c.bytes));
    }
}

TEST(FolderListing, NamesThatAreNotUtf8KeepTheirBytesAndSortAsShown)
{
    FolderTree tree;
    // These names are made with plain system calls on bytes, because FolderTree takes its names as
    // QString and writes link names as UTF-8. The folder has to exist before the loop creates
    // "in.mp3" in it.
    const QByteArray root = QFile::encodeName(tree.root());
    ASSERT_EQ(::mkdir(root + "/d\xFF", 0755), 0);
    for (const QByteArray& file : {QByteArray("bae.mp3"), QByteArray("bad\xFF.mp3"), QByteArray("bad~.mp3"),
                                   QByteArray("bad\xFE.mp3"), QByteArray("d\xFF/in.mp3")}) {
        const int fd = ::open(root + "/" + file, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << file.toHex().toStdString();
        ::close(fd);
    }

    const auto listing = listFolder(tree.root(), canonical(tree.root()));
    ASSERT_TRUE(listing);
    QList<QByteArray> listed;
    for (const FolderEntry& e : *listing)
        listed << encodeFileName(e.name);
    // U+FFFD sorts after "~" and before nothing else here; names shown alike keep their byte order.
    EXPECT_EQ(listed, (QList<QByteArray>{"d\xFF", "bad~.mp3", "bad\xFE.mp3", "bad\xFF.mp3", "bae.mp3"}));

    // The folder's text leads back to the folder.
    ASSERT_FALSE(listing->isEmpty());
    // The first entry is the folder, since folders come before files. Its name went through
    // decoding, so this call finds the folder only if joining and encoding restore the FF byte.
    const auto inside = listFolder(joinPath(tree.root(), listing->first().name), canonical(tree.root()));
    ASSERT_TRUE(inside);
    EXPECT_EQ(names(*inside), QStringList{"F:in.mp3"});
}

TEST(FolderListing, LinksFollowedOnlyInsideTheBoundary)
{
    FolderTree tree;
    tree.addFile("outside/secret.mp3");
    tree.addFile("stick/real/song.mp3");
    // A relative target is resolved from the folder that holds the link, so this one leaves the
    // stick and comes back into it. Only the resolved end counts, and that is stick/real.
    tree.addLink("stick/inside", "../stick/real");
    tree.addLink("stick/toOutside", tree.path("outside"));
    tree.addLink("stick/toRoot", "/");
    // This link and the self, loopA and loopB links resolve to no existing file or folder, so they
    // must drop out without failing the whole listing.
    tree.addLink("stick/dangling", "nowhere");
    tree.addLink("stick/self", "self");
    tree.addLink("stick/loopA", "loopB");
    tree.addLink("stick/loopB", "loopA");
    // Resolves to the boundary itself, which counts as inside. The listing therefore shows it, and
    // a caller that walks down the tree has to guard against loops itself.
    tree.addLink("stick/here", ".");
    tree.addLink("stick/linked.mp3", "real/song.mp3");
    tree.addLink("stick/leak.mp3", tree.path("outside/secret.mp3"));
    tree.addLink("stick/passwd", "/etc/passwd");

    const auto listing = listFolder(tree.path("stick"), canonical(tree.path("stick")));
    ASSERT_TRUE(listing);
    // A link is listed under its own name but with the kind of its target: "inside" is a folder
    // and "linked.mp3" a file.
    EXPECT_EQ(names(*listing), (QStringList{"D:here", "D:inside", "D:real", "F:linked.mp3"}));

    // With the whole tree as the boundary the outside folder and file are inside and listed.
    const auto wide = listFolder(tree.path("stick"), canonical(tree.root()));
    ASSERT_TRUE(wide);
    // "toRoot" and "passwd" stay out even here, since their targets lie above or beside the
    // temporary tree.
    EXPECT_EQ(names(*wide), (QStringList{"D:here", "D:inside", "D:real", "D:toOutside", "F:leak.mp3", "F:linked.mp3"}));
}

// A folder that cannot be listed gives no value, while an empty folder gives a value without
// entries. Callers can tell the two apart, so both results are checked.
TEST(FolderListing, MissingFolderOrFileIsNoListing)
{
    FolderTree tree;
    tree.addFile("file.mp3");
    EXPECT_FALSE(listFolder(tree.path("missing"), canonical(tree.root())));
    EXPECT_FALSE(listFolder(tree.path("file.mp3"), canonical(tree.root())));
    tree.addFolder("empty");
    const auto empty = listFolder(tree.path("empty"), canonical(tree.root()));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

TEST(FolderListing, LiesWithin)
{
    struct Case {
        const char* path;
        const char* boundary;
        bool inside;
    };
    // "/ab" begins with the text "/a" but is a sibling, so a bare prefix test is not enough. The
    // root as boundary holds every absolute path although it already ends in the separator, and an
    // empty boundary holds nothing.
    for (const Case& c : {Case{"/a/b", "/a", true}, Case{"/a", "/a", true}, Case{"/ab", "/a", false},
                          Case{"/", "/a", false}, Case{"/a/b", "/", true}, Case{"/x", "", false}})
        EXPECT_EQ(liesWithin(c.path, c.boundary), c.inside) << c.path << " in " << c.boundary;
}

TEST(FolderListing, JoinPathDoesNotDoubleTheSeparator)
{
    EXPECT_EQ(joinPath("/run/media/x", "a.mp3"), "/run/media/x/a.mp3");
    EXPECT_EQ(joinPath("/", "a.mp3"), "/a.mp3");
}
