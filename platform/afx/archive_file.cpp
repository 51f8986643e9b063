// CFile over the layer's file calls, CArchive's buffered little-endian stream, and the exceptions
// they throw inside the framework.
#include <algorithm>
#include <cstring>

#include "platform/afx_docview.h"
#include "platform/win32_file.h"

IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// Several system errors share one cause; callers that need the exact one find it in m_lOsError.
int CauseFromError(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return CFileException::fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return CFileException::badPath;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return CFileException::accessDenied;
    case ERROR_DISK_FULL:
        return CFileException::diskFull;
    case ERROR_HANDLE_EOF:
        return CFileException::endOfFile;
    default:
        return CFileException::genericException;
    }
}

// Exceptions are thrown as heap pointers, so whoever catches one must Delete it. The error code is
// fetched first, before building the exception could change it.
[[noreturn]] void ThrowLastError(const CString& path)
{
    DWORD error = ::GetLastError();
    throw new CFileException(CauseFromError(error), static_cast<LONG>(error), path);
}

} // namespace

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName ? lpszFileName : L"")
{
}

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName ? lpszArchiveName : L"")
{
}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    // Open fills this local object; what is thrown must be a heap copy, because the local one dies
    // with the constructor.
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw new CFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
}

CFile::~CFile()
{
    // Abort rather than Close, since Close can throw and a destructor must not.
    if (m_hFile != INVALID_HANDLE_VALUE)
        Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Opening again drops the file held so far, even if the new open then fails.
    if (m_hFile != INVALID_HANDLE_VALUE)
        Abort();
    m_strFileName = lpszFileName ? lpszFileName : L"";
    DWORD access = 0;
    switch (nOpenFlags & 3) {
    case modeRead:
        access = GENERIC_READ;
        break;
    case modeWrite:
        access = GENERIC_WRITE;
        break;
    // Any value besides the two single modes asks for both reading and writing.
    default:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    }
    DWORD share = 0;
    // The flags say what others are denied, while CreateFileW wants what they are allowed: denying
    // writers therefore shares reading. Any other value shares nothing.
    switch (nOpenFlags & 0x70) {
    case shareDenyWrite:
        share = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        share = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
    case shareCompat:
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        break;
    }
    // Without modeCreate the file must exist. With it a missing file is made and an existing one
    // emptied, unless modeNoTruncate keeps its contents.
    DWORD disposition = OPEN_EXISTING;
    if (nOpenFlags & modeCreate)
        disposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    HANDLE file = ::CreateFileW(m_strFileName, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (pError) {
            DWORD error = ::GetLastError();
            pError->m_cause = CauseFromError(error);
            pError->m_lOsError = static_cast<LONG>(error);
            pError->m_strFileName = m_strFileName;
        }
        return FALSE;
    }
    m_hFile = file;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD read = 0;
    // Reaching the end of the file is no error here: ReadFile succeeds with fewer bytes, or 0, and
    // the caller must look at the count.
    if (!::ReadFile(m_hFile, lpBuf, nCount, &read, nullptr))
        ThrowLastError(m_strFileName);
    return read;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD written = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &written, nullptr))
        ThrowLastError(m_strFileName);
    // A write that succeeds but falls short is reported as a full disk, so a normal return means
    // that all nCount bytes were taken.
    if (written != nCount)
        throw new CFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // The offset travels as two halves, and high comes back as the upper half of the new position:
    // moving to 0x100000010 from the start passes high 1 and low 0x10, and the return joins them
    // again.
    LONG high = static_cast<LONG>(lOff >> 32);
    DWORD low = ::SetFilePointer(m_hFile, static_cast<LONG>(lOff & 0xFFFFFFFF), &high, nFrom);
    // 0xFFFFFFFF can also be the low half of a valid position, so only the last error tells
    // failure apart.
    if (low == INVALID_SET_FILE_POINTER && ::GetLastError() != ERROR_SUCCESS)
        ThrowLastError(m_strFileName);
    return (static_cast<ULONGLONG>(static_cast<DWORD>(high)) << 32) | low;
}

ULONGLONG CFile::GetLength() const
{
    DWORD high = 0;
    DWORD low = ::GetFileSize(m_hFile, &high);
    return (static_cast<ULONGLONG>(high) << 32) | low;
}

void CFile::Flush()
{
    if (m_hFile != INVALID_HANDLE_VALUE && !::FlushFileBuffers(m_hFile))
        ThrowLastError(m_strFileName);
}

void CFile::Close()
{
    // The handle is forgotten before it is closed, so if this throws, the destructor will not
    // close it a second time.
    HANDLE file = m_hFile;
    m_hFile = INVALID_HANDLE_VALUE;
    if (file != INVALID_HANDLE_VALUE && !::CloseHandle(file))
        ThrowLastError(m_strFileName);
}

void CFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

// The archive borrows pFile and neither closes nor deletes it. The buffer has at least 128 bytes,
// even for a zero or negative size; an empty one would keep the loop in Write from advancing.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode), m_buffer(static_cast<size_t>(std::max(nBufSize, 128)))
{
}

CArchive::~CArchive()
{
    // A store that was never closed is written now, unless the owner asked not to; failures here
    // have no one to go to.
    if (m_pFile && IsStoring() && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Flush();
        } catch (CException* e) {
            e->Delete();
        }
    }
}

// When loading, the bytes from m_cur up to m_max are the unread ones. After this call m_max is 0
// only at the end of the file or without a file.
void CArchive::FillBuffer()
{
    m_cur = 0;
    m_max = m_pFile ? m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size())) : 0;
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    if (!IsLoading())
        throw new CArchiveException(CArchiveException::writeOnly);
    auto* out = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nMax) {
        // A short fill is not taken as the end; only an empty one is. With a 128-byte buffer
        // holding 20 unread bytes, a request for 200 takes 20, then 128, then 52, and leaves 76 if
        // the fills were full.
        if (m_cur == m_max) {
            FillBuffer();
            if (m_max == 0)
                break;
        }
        size_t take = std::min(static_cast<size_t>(nMax - done), m_max - m_cur);
        std::memcpy(out + done, m_buffer.data() + m_cur, take);
        m_cur += take;
        done += static_cast<UINT>(take);
    }
    return done;
}

void CArchive::EnsureRead(void* lpBuf, UINT nCount)
{
    // Bytes that did arrive are already in lpBuf when this throws.
    if (Read(lpBuf, nCount) != nCount)
        throw new CArchiveException(CArchiveException::endOfFile,
                                    m_pFile ? m_pFile->GetFilePath().GetString() : nullptr);
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    if (!IsStoring())
        throw new CArchiveException(CArchiveException::readOnly);
    const auto* in = static_cast<const BYTE*>(lpBuf);
    while (nMax > 0) {
        // A full buffer is written out only when more bytes follow, so the last ones wait for
        // Flush, Close or the destructor.
        if (m_cur == m_buffer.size())
            Flush();
        size_t take = std::min(static_cast<size_t>(nMax), m_buffer.size() - m_cur);
        std::memcpy(m_buffer.data() + m_cur, in, take);
        m_cur += take;
        in += take;
        nMax -= static_cast<UINT>(take);
    }
}

void CArchive::Flush()
{
    if (!IsStoring() || !m_pFile || m_cur == 0)
        return;
    // Emptied before the file write: if that throws, the same bytes are not sent again by a later
    // Flush or the destructor.
    size_t pending = m_cur;
    m_cur = 0;
    m_pFile->Write(m_buffer.data(), static_cast<UINT>(pending));
}

void CArchive::Close()
{
    // Flush needs m_pFile, so it comes first. With the pointer cleared, the destructor has nothing
    // left to do.
    Flush();
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    // Pending bytes are dropped unwritten, and the file itself stays open.
    m_cur = 0;
    m_max = 0;
    m_pFile = nullptr;
}

CArchive& CArchive::StoreInteger(std::uint64_t value, int bytes)
{
    // Shifting puts the low byte first whatever the machine's own order: 0x1234 in 2 bytes becomes
    // 34 12. At most 8 bytes fit.
    BYTE out[8];
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<BYTE>(value >> (8 * i));
    Write(out, static_cast<UINT>(bytes));
    return *this;
}

// Width goes before height, the order in which the matching operator reads them back.
CArchive& CArchive::operator<<(SIZE size) { return *this << static_cast<LONG>(size.cx) << static_cast<LONG>(size.cy); }

CArchive& CArchive::operator<<(POINT point)
{
    return *this << static_cast<LONG>(point.x) << static_cast<LONG>(point.y);
}

CArchive& CArchive::operator>>(bool& b)
{
    // A bool is read as one byte, and every nonzero value counts as true.
    BYTE value = 0;
    *this >> value;
    b = value != 0;
    return *this;
}

// Both halves are read before either is set, so a short file leaves the value as it was.
CArchive& CArchive::operator>>(SIZE& size)
{
    LONG cx = 0;
    LONG cy = 0;
    *this >> cx >> cy;
    size.cx = cx;
    size.cy = cy;
    return *this;
}

CArchive& CArchive::operator>>(POINT& point)
{
    LONG x = 0;
    LONG y = 0;
    *this >> x >> y;
    point.x = x;
    point.y = y;
    return *this;
}
