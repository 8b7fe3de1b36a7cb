#include "AudioSuffix.h"
#include "FolderListing.h"
#include "ScanTestKit.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace mirrun;
using mirrun::test::FolderTree;

namespace {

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
    for (const char* yes : {"wma", "Wma", "aif", "aiff", "m4a", "MP3", "mp3", "ogg", "dsf", "dff", "ape", "flac",
                            "wav", "dts", "aac", "ac3"})
        EXPECT_TRUE(isAudioSuffix(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"", "Mp3", "mP3", "FLAC", "WAV", "WMA", "mp", "mp3 ", ".mp3", "txt", "mp4", "m4b"})
        EXPECT_FALSE(isAudioSuffix(QString::fromLatin1(no))) << no;
}

TEST(AudioSuffix, SuffixIsTextAfterLastDot)
{
    EXPECT_EQ(fileSuffix("a.b.mp3"), "mp3");
    EXPECT_EQ(fileSuffix("song.MP3"), "MP3");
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
    const QStringList expected{
        "D:Zebra", "D:apple", QString::fromUtf8("D:\xC3\x84rger"),
        "F:A.txt", "F:Zz.flac", "F:b.mp3", QString::fromUtf8("F:\xF0\x9F\x8E\xB5.mp3"),
        QString::fromUtf8("F:\xEF\xBC\xA1.mp3"),
    };
    EXPECT_EQ(names(*listing), expected);
}

TEST(FolderListing, LinksFollowedOnlyInsideTheBoundary)
{
    FolderTree tree;
    tree.addFile("outside/secret.mp3");
    tree.addFile("stick/real/song.mp3");
    tree.addLink("stick/inside", "../stick/real");
    tree.addLink("stick/toOutside", tree.path("outside"));
    tree.addLink("stick/toRoot", "/");
    tree.addLink("stick/dangling", "nowhere");
    tree.addLink("stick/self", "self");
    tree.addLink("stick/loopA", "loopB");
    tree.addLink("stick/loopB", "loopA");
    tree.addLink("stick/here", ".");
    tree.addLink("stick/linked.mp3", "real/song.mp3");
    tree.addLink("stick/leak.mp3", tree.path("outside/secret.mp3"));
    tree.addLink("stick/passwd", "/etc/passwd");

    const auto listing = listFolder(tree.path("stick"), canonical(tree.path("stick")));
    ASSERT_TRUE(listing);
    EXPECT_EQ(names(*listing), (QStringList{"D:here", "D:inside", "D:real", "F:linked.mp3"}));

    // With the whole tree as the boundary the outside folder and file are inside and listed.
    const auto wide = listFolder(tree.path("stick"), canonical(tree.root()));
    ASSERT_TRUE(wide);
    EXPECT_EQ(names(*wide),
              (QStringList{"D:here", "D:inside", "D:real", "D:toOutside", "F:leak.mp3", "F:linked.mp3"}));
}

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
    for (const Case& c : {Case{"/a/b", "/a", true}, Case{"/a", "/a", true}, Case{"/ab", "/a", false},
                          Case{"/", "/a", false}, Case{"/a/b", "/", true}, Case{"/x", "", false}})
        EXPECT_EQ(liesWithin(c.path, c.boundary), c.inside) << c.path << " in " << c.boundary;
}

TEST(FolderListing, JoinPathDoesNotDoubleTheSeparator)
{
    EXPECT_EQ(joinPath("/run/media/x", "a.mp3"), "/run/media/x/a.mp3");
    EXPECT_EQ(joinPath("/", "a.mp3"), "/a.mp3");
}
