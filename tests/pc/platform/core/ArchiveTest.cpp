/*
 * Pins the byte layout that CArchive writes and reads: little-endian numbers, length-prefixed
 * texts held as GBK, and 16-bit texts on loading. Values go through a storing archive into a
 * CMemFile, whose Data() is compared with literal bytes, and hand-written bytes go back through a
 * loading one. A read that runs out of data has to end in CArchiveException. The DiskFile fixture
 * repeats the trip through CFile, with the storing side finished before the path is opened again.
 */
#include "Archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::vector<BYTE> Bytes(std::initializer_list<int> list)
{
    std::vector<BYTE> v;
    for (int b : list) v.push_back(static_cast<BYTE>(b));
    return v;
}

// Returns the bytes of one stored text. The archive is still open when Data() is read, so the
// insertion must have reached the file by then.
std::vector<BYTE> Stored(const CString& text)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar << text;
    return file.Data();
}

// The 19 expected bytes are 1 + 2 + 4 + 4 + 8: -2 becomes FE FF FF FF, and 1.5, which is
// 0x3FF8000000000000 as a double, ends in F8 3F.
TEST(Archive, NumbersAreLittleEndian)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << BYTE{0x12} << WORD{0x3456} << DWORD{0x789ABCDE} << LONG{-2} << 1.5;
    }
    const std::vector<BYTE> expected = Bytes({0x12, 0x56, 0x34, 0xDE, 0xBC, 0x9A, 0x78, 0xFE, 0xFF, 0xFF, 0xFF,
                                              0, 0, 0, 0, 0, 0, 0xF8, 0x3F});
    EXPECT_EQ(file.Data(), expected);

    CMemFile in(file.Data());
    CArchive ar(&in, CArchive::load);
    BYTE b; WORD w; DWORD d; LONG l; double x;
    ar >> b >> w >> d >> l >> x;
    EXPECT_EQ(b, 0x12);
    EXPECT_EQ(w, 0x3456);
    EXPECT_EQ(d, 0x789ABCDEu);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(x, 1.5);
}

TEST(Archive, TextPrefixes)
{
    // The tag of the preset files: its length byte 19, then the characters.
    const std::vector<BYTE> tag = Stored("VORN-TARSAV2.HI-1.0");
    ASSERT_EQ(tag.size(), 20u);
    EXPECT_EQ(tag[0], 0x13);
    EXPECT_EQ(std::string(tag.begin() + 1, tag.end()), "VORN-TARSAV2.HI-1.0");

    struct Case { std::size_t length; std::vector<BYTE> prefix; };
    // A length up to 254 takes one byte; from 255 a 0xFF comes first and a word follows. The word
    // values 0xFFFE and 0xFFFF are markers themselves, so 65533 is the longest word length, and
    // 65534 needs FF, FFFF and a four-byte length.
    const Case cases[] = {
        {0, Bytes({0x00})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {65533, Bytes({0xFF, 0xFD, 0xFF})},
        {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> out = Stored(CString(std::string(c.length, 'a')));
        ASSERT_EQ(out.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), out.begin())) << c.length;
        CMemFile in(out);
        CArchive ar(&in, CArchive::load);
        CString back;
        ar >> back;
        EXPECT_EQ(back.GetLength(), static_cast<int>(c.length));
    }
}

TEST(Archive, TextsAreGbkInFiles)
{
    // The prefix counts GBK bytes, 4 here, not the 6 that the text takes in UTF-8.
    EXPECT_EQ(Stored("中文"), Bytes({0x04, 0xD6, 0xD0, 0xCE, 0xC4}));
    CMemFile in(Bytes({0x02, 0xD6, 0xD0}));
    CArchive ar(&in, CArchive::load);
    CString s;
    ar >> s;
    EXPECT_EQ(s, "中");
}

// The length after the marker counts 16-bit units, so 02 is followed by four bytes: 0x0041 and
// 0x4E2D, low byte first.
TEST(Archive, SixteenBitTexts)
{
    // 0xFF 0xFFFE announces 16-bit characters; then a length of 2 and "A中".
    CMemFile in(Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x2D, 0x4E}));
    CArchive ar(&in, CArchive::load);
    CString s;
    ar >> s;
    EXPECT_EQ(s, "A中");
}

TEST(Archive, ReadingPastTheEndThrows)
{
    const struct {
        const char* what;
        std::vector<BYTE> data;
        std::function<void(CArchive&)> read;
    } cases[] = {
        {"raw bytes", Bytes({1, 2, 3}), [](CArchive& ar) { BYTE buf[4]; ar.Read(buf, 4); }},
        {"a word", Bytes({1}), [](CArchive& ar) { WORD w; ar >> w; }},
        {"a short text", Bytes({5, 'a', 'b'}), [](CArchive& ar) { CString s; ar >> s; }},
        {"a huge text", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), [](CArchive& ar) { CString s; ar >> s; }},
        {"an empty file", {}, [](CArchive& ar) { CString s; ar >> s; }},
    };
    for (const auto& c : cases) {
        CMemFile in(c.data);
        CArchive ar(&in, CArchive::load);
        // The huge text claims 0x7FFFFFFF characters and supplies none; it must end as endOfFile
        // like the others, since another exception type would escape this catch.
        try {
            c.read(ar);
            ADD_FAILURE() << c.what << ": no exception";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << c.what;
        }
    }
}

// A short read copies the bytes it has before it throws: 2 of the 4 asked for arrive in buf.
TEST(Archive, ReadKeepsWhatWasThere)
{
    CMemFile in(Bytes({7, 8}));
    CArchive ar(&in, CArchive::load);
    BYTE buf[4] = {0, 0, 0, 0};
    EXPECT_THROW(ar.Read(buf, 4), CArchiveException);
    EXPECT_EQ(buf[0], 7);
    EXPECT_EQ(buf[1], 8);
}

class DiskFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-archive-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(DiskFile, RoundTrip)
{
    const std::string path = (dir_ / "image.dsps").string();
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        CArchive ar(&file, CArchive::store);
        ar << CString("tag") << WORD{0xBEEF};
        ar.Close();
    }
    // One length byte, three characters and a two-byte word make 6, so the later one-byte read
    // finds nothing left.
    EXPECT_EQ(std::filesystem::file_size(path), 6u);
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead | CFile::typeBinary));
    EXPECT_EQ(file.GetLength(), 6u);
    CArchive ar(&file, CArchive::load);
    CString tag;
    WORD w;
    ar >> tag >> w;
    EXPECT_EQ(tag, "tag");
    EXPECT_EQ(w, 0xBEEF);
    BYTE extra;
    EXPECT_THROW(ar >> extra, CArchiveException);
}

TEST_F(DiskFile, OpenFailures)
{
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open((dir_ / "missing").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(file.Open((dir_ / "no" / "dir").c_str(), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_THROW(CFile((dir_ / "missing").c_str(), CFile::modeRead), CFileException);
}

} // namespace
