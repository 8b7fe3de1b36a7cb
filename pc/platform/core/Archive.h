// Files and archives in the class library's shape: a disk file, a file in memory, and the archive
// that writes numbers little-endian and texts with the library's length prefix. Failures are
// exceptions thrown by value: CArchiveException (a file that ends early, a bad text prefix) and
// CFileException (the disk refused). Callers catch them by reference.
#pragma once

#include "CString.h"
#include "WinTypes.h"

#include <bit>
#include <cstdio>
#include <exception>
#include <string>
#include <type_traits>
#include <vector>

static_assert(std::endian::native == std::endian::little, "archives and the device image are little-endian");

class CException : public std::exception {
public:
    const char* what() const noexcept override { return message_.c_str(); }

protected:
    explicit CException(std::string message) : message_(std::move(message)) {}

private:
    std::string message_;
};

class CArchiveException : public CException {
public:
    enum Cause { none, generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    explicit CArchiveException(Cause cause, const CString& file = CString());
    Cause m_cause;
    CString m_strFileName;
};

class CFileException : public CException {
public:
    enum Cause { none, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied, invalidFile,
                 removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation, lockViolation, diskFull,
                 endOfFile };
    CFileException(Cause cause = none, int osError = 0, const CString& file = CString());
    Cause m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFileException.
    CFile(const char* path, UINT openFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens the file; on failure returns FALSE and fills error when given.
    virtual BOOL Open(const char* path, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    // Reads up to count bytes and returns how many were read (fewer only at the end of the file).
    virtual UINT Read(void* buffer, UINT count);
    // Writes all count bytes or throws CFileException.
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void Flush();

    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    CString GetFilePath() const { return path_; }
    bool IsOpen() const { return fp_ != nullptr; }

private:
    std::FILE* fp_ = nullptr;
    CString path_;
};

// A file held in memory; it grows as it is written.
class CMemFile : public CFile {
public:
    CMemFile() = default;
    CMemFile(const BYTE* data, UINT size) : data_(data, data + size) {}
    explicit CMemFile(std::vector<BYTE> data) : data_(std::move(data)) {}

    BOOL Open(const char*, UINT, CFileException* = nullptr) override { return TRUE; }
    void Close() override {}
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return pos_; }
    ULONGLONG GetLength() const override { return data_.size(); }
    void Flush() override {}

    const std::vector<BYTE>& Data() const { return data_; }

private:
    std::vector<BYTE> data_;
    std::size_t pos_ = 0;
};

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, UINT mode) : file_(file), loading_((mode & load) != 0) {}
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return loading_; }
    BOOL IsStoring() const { return !loading_; }
    CFile* GetFile() const { return file_; }
    void Flush() { file_->Flush(); }
    void Close() { Flush(); }
    void Abort() {}

    // Raw bytes. Read fills what the file still holds and then throws CArchiveException(endOfFile)
    // when that is fewer than count; it returns count otherwise.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);

    template <class T>
        requires std::is_arithmetic_v<T>
    CArchive& operator<<(T value)
    {
        Write(&value, sizeof value);
        return *this;
    }
    template <class T>
        requires std::is_arithmetic_v<T>
    CArchive& operator>>(T& value)
    {
        Read(&value, sizeof value);
        return *this;
    }

    // Texts in the library's length-prefixed form, as GBK bytes. Loading also takes the 16-bit
    // character form (marker 0xFF 0xFFFE).
    CArchive& operator<<(const CString& text);
    CArchive& operator>>(CString& text);
    // The length prefix of such a text alone (in characters; wide tells the 16-bit form), so that a
    // caller can refuse a length before anything is read or allocated.
    ULONGLONG ReadLengthPrefix(bool& wide);
    // The characters of a text whose prefix was read; throws endOfFile for a length the file does
    // not hold.
    CString ReadTextAfterPrefix(ULONGLONG length, bool wide);

private:
    void ThrowEndOfFile() const;

    CFile* file_;
    bool loading_;
};
