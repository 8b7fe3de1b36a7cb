/*
 * Reads and writes numbers, raw bytes and length-prefixed texts through a CFile, which is either a
 * C stream on disk or a growing byte vector. CArchive calls the file's virtual methods, so the
 * same loading and saving code serves both kinds. It keeps no buffer and does not own the file,
 * which therefore has to outlive it; its direction is fixed at construction and checked on each
 * transfer. A short read is a normal result for a file but an exception for an archive.
 */
#include "Archive.h"

#include "TextCodec.h"

#include <cerrno>
#include <cstring>

namespace {

const char* CauseText(CArchiveException::Cause cause)
{
    switch (cause) {
    case CArchiveException::endOfFile: return "unexpected end of file";
    case CArchiveException::badIndex: return "bad data in file";
    case CArchiveException::readOnly: return "archive is read-only";
    case CArchiveException::writeOnly: return "archive is write-only";
    default: return "archive error";
    }
}

CFileException::Cause CauseOfErrno(int err)
{
    switch (err) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return CFileException::accessDenied;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    case ENOSPC: return CFileException::diskFull;
    case EIO: return CFileException::hardIO;
    default: return CFileException::genericException;
    }
}

} // namespace

CArchiveException::CArchiveException(Cause cause, const CString& file)
    : CException(CauseText(cause)), m_cause(cause), m_strFileName(file)
{
}

// An osError of 0 means the system gave no reason, so the message then ends after the file name.
CFileException::CFileException(Cause cause, int osError, const CString& file)
    : CException(std::string("file error: ") + file.GetString() + (osError ? std::string(": ") + std::strerror(osError) : std::string())),
      m_cause(cause), m_lOsError(osError), m_strFileName(file)
{
}

// ---------------------------------------------------------------- CFile

CFile::CFile(const char* path, UINT openFlags)
{
    // Inside a constructor the call reaches CFile::Open even when a derived class overrides it.
    CFileException error;
    if (!Open(path, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    // Does not go through Close, because Close can throw and an exception leaving a destructor
    // ends the program. A failure while writing out the last buffered bytes goes unnoticed here,
    // so a caller that must know calls Close first.
    if (fp_)
        std::fclose(fp_);
}

BOOL CFile::Open(const char* path, UINT openFlags, CFileException* error)
{
    // An already open file is closed first, and a failure of that close is thrown rather than
    // returned as FALSE.
    Close();
    const bool readOnly = (openFlags & 0x3) == modeRead;
    // Creating without modeNoTruncate empties an existing file, whatever the access bits say.
    if ((openFlags & modeCreate) && !(openFlags & modeNoTruncate)) {
        fp_ = std::fopen(path, "w+b");
    } else {
        // Neither mode creates or empties a file. With modeNoTruncate the file is therefore
        // created only in the next step, when it was missing, and existing contents stay.
        fp_ = std::fopen(path, readOnly ? "rb" : "r+b");
        if (!fp_ && errno == ENOENT && (openFlags & modeCreate))
            fp_ = std::fopen(path, "w+b");
    }
    if (!fp_) {
        if (error)
            *error = CFileException(CauseOfErrno(errno), errno, path);
        return FALSE;
    }
    path_ = path;
    return TRUE;
}

void CFile::Close()
{
    if (!fp_)
        return;
    const int rc = std::fclose(fp_);
    // Cleared before the result is looked at: the stream is gone even when fclose fails, and the
    // destructor must not close it again.
    fp_ = nullptr;
    if (rc != 0)
        throw CFileException(CauseOfErrno(errno), errno, path_);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (!fp_)
        throw CFileException(CFileException::invalidFile, 0, path_);
    const std::size_t n = std::fread(buffer, 1, count, fp_);
    // A short count alone means the end of the file and is returned to the caller; only a stream
    // error throws.
    if (n < count && std::ferror(fp_))
        throw CFileException(CFileException::hardIO, errno, path_);
    return static_cast<UINT>(n);
}

void CFile::Write(const void* buffer, UINT count)
{
    if (!fp_)
        throw CFileException(CFileException::invalidFile, 0, path_);
    // The stream buffers, so a full disk may show only at a later Flush or Close.
    if (std::fwrite(buffer, 1, count, fp_) != count)
        throw CFileException(CauseOfErrno(errno), errno, path_);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (!fp_)
        throw CFileException(CFileException::invalidFile, 0, path_);
    // Values other than begin and current are taken as the end. On a stream open for both
    // directions, C requires a positioning call between reading and writing, and this serves as
    // one.
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    if (std::fseek(fp_, static_cast<long>(offset), whence) != 0)
        throw CFileException(CFileException::badSeek, errno, path_);
    return GetPosition();
}

ULONGLONG CFile::GetPosition() const
{
    if (!fp_)
        throw CFileException(CFileException::invalidFile, 0, path_);
    const long pos = std::ftell(fp_);
    if (pos < 0)
        throw CFileException(CFileException::badSeek, errno, path_);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    // Throws when no file is open, so the seeks below have a stream to work on. The length is
    // found by moving to the end and back, which leaves the position as it was.
    const ULONGLONG pos = GetPosition();
    std::fseek(fp_, 0, SEEK_END);
    const ULONGLONG length = GetPosition();
    std::fseek(fp_, static_cast<long>(pos), SEEK_SET);
    return length;
}

void CFile::Flush()
{
    if (fp_ && std::fflush(fp_) != 0)
        throw CFileException(CauseOfErrno(errno), errno, path_);
}

// ---------------------------------------------------------------- CMemFile

UINT CMemFile::Read(void* buffer, UINT count)
{
    // Seek may have left the position past the end; testing that first keeps the unsigned
    // subtraction from wrapping and yields 0 bytes.
    const std::size_t n = pos_ < data_.size() ? std::min<std::size_t>(count, data_.size() - pos_) : 0;
    if (n)
        std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count)
{
    // Grows only when the write passes the end, filling a gap with zeros: 2 bytes written at
    // position 10 of a 4-byte file make it 12 bytes, with 4..9 zero.
    if (pos_ + count > data_.size())
        data_.resize(pos_ + count);
    if (count)
        std::memcpy(data_.data() + pos_, buffer, count);
    pos_ += count;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    const LONGLONG base = from == begin ? 0 : from == current ? static_cast<LONGLONG>(pos_) : static_cast<LONGLONG>(data_.size());
    const LONGLONG target = base + offset;
    // Only a target before the start is refused, with the position unchanged. One past the end is
    // accepted and adds no bytes until something is written.
    if (target < 0)
        throw CFileException(CFileException::badSeek);
    pos_ = static_cast<std::size_t>(target);
    return pos_;
}

// ---------------------------------------------------------------- CArchive

void CArchive::ThrowEndOfFile() const
{
    throw CArchiveException(CArchiveException::endOfFile, file_->GetFilePath());
}

UINT CArchive::Read(void* buffer, UINT count)
{
    if (!loading_)
        throw CArchiveException(CArchiveException::writeOnly, file_->GetFilePath());
    // The bytes that were there are already in the buffer when this throws, so a caller that must
    // stay unchanged reads into a temporary first.
    if (file_->Read(buffer, count) < count)
        ThrowEndOfFile();
    return count;
}

void CArchive::Write(const void* buffer, UINT count)
{
    if (loading_)
        throw CArchiveException(CArchiveException::readOnly, file_->GetFilePath());
    file_->Write(buffer, count);
}

CArchive& CArchive::operator<<(const CString& text)
{
    const std::string bytes = text.ToGbk();
    const std::size_t n = bytes.size();
    // 0xFF announces a longer length and 0xFFFE marks 16-bit text, so neither can stand for a
    // length at its own size. A 19-byte text takes 20 bytes in all; one of 300 bytes starts FF 2C
    // 01.
    if (n < 0xFF) {
        *this << static_cast<BYTE>(n);
    } else if (n < 0xFFFE) {
        *this << BYTE{0xFF} << static_cast<WORD>(n);
    } else {
        *this << BYTE{0xFF} << WORD{0xFFFF} << static_cast<DWORD>(n);
    }
    Write(bytes.data(), static_cast<UINT>(n));
    return *this;
}

ULONGLONG CArchive::ReadLengthPrefix(bool& wide)
{
    wide = false;
    BYTE b;
    *this >> b;
    if (b < 0xFF)
        return b;
    WORD w;
    *this >> w;
    // After the marker the length starts again from a single byte: FF FE FF 05 announces five
    // 16-bit characters, which is 10 bytes.
    if (w == 0xFFFE) {
        wide = true;
        *this >> b;
        if (b < 0xFF)
            return b;
        *this >> w;
    }
    if (w < 0xFFFF)
        return w;
    DWORD d;
    *this >> d;
    if (d < 0xFFFFFFFFu)
        return d;
    ULONGLONG q;
    *this >> q;
    return q;
}

CArchive& CArchive::operator>>(CString& text)
{
    bool wide = false;
    const ULONGLONG length = ReadLengthPrefix(wide);
    // Assigned only once the whole text has been read, so text keeps its old value when a read
    // throws.
    text = ReadTextAfterPrefix(length, wide);
    return *this;
}

CString CArchive::ReadTextAfterPrefix(ULONGLONG length, bool wide)
{
    const ULONGLONG bytes = wide ? length * 2 : length;
    // A length the file cannot hold is a damaged file, not a reason to allocate gigabytes.
    const ULONGLONG left = file_->GetLength() - std::min(file_->GetLength(), file_->GetPosition());
    // Both are compared because doubling can wrap: a wide length of 2^63 gives 0 bytes, and only
    // the test on length catches it.
    if (length > left || bytes > left)
        ThrowEndOfFile();
    if (wide) {
        std::u16string units(static_cast<std::size_t>(length), u'\0');
        Read(units.data(), static_cast<UINT>(bytes));
        return CString(TextCodec::Utf16ToUtf8(units));
    }
    std::string raw(static_cast<std::size_t>(length), '\0');
    Read(raw.data(), static_cast<UINT>(bytes));
    return CString::FromGbk(raw);
}
