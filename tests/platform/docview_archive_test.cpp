// CArchive and CFile: values round-trip in the device's byte order, a short file fails the load
// with the framework's exception, and the document's save writes exactly what it serialises.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/message_box/message_box_script.h"
#include "platform/mfc.h"
#include "tests/support/headless_device.h"

namespace {

// Checks archives and files from both sides: the tests write through CFile and CArchive and
// inspect the raw bytes on the host, or plant bytes on the host and load them. ReadHost and
// WriteHost reach the same files as device paths such as \values.bin, by way of the device's root
// folder. A storing archive must be closed before its file is read back, because it buffers what
// it is given. The last test puts a document on top and follows its modified flag through a save,
// a load and a failed save.
class ArchiveTest : public test_support::HeadlessDeviceTest {
protected:
    // A missing file gives an empty vector, so it shows up as a failed comparison and not as an
    // error of its own.
    std::vector<unsigned char> ReadHost(const char* name) const
    {
        std::ifstream in(device->Root() + "/" + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteHost(const char* name, const std::vector<unsigned char>& bytes) const
    {
        std::ofstream out(device->Root() + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(ArchiveTest, EveryValueRoundTripsLittleEndian)
{
    {
        CFile file;
        ASSERT_TRUE(file.Open(L"\\values.bin", CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        // The casts choose the operator and thereby the stored width. Together with the four raw
        // bytes below this makes 51 bytes.
        ar << BYTE(0xAB) << WORD(0x1234) << LONG(-2) << DWORD(0xDEADBEEF) << short(-3) << char('z') << true
           << LONGLONG(-5) << ULONGLONG(0x0102030405060708ull) << SIZE{800, 900} << POINT{-1, 7};
        ar.Write("tail", 4);
        ar.Close();
    }
    // Values follow each other without padding, type marks or lengths, so a reader has to know the
    // order and the types.
    std::vector<unsigned char> expected = {
        0xAB,                                           // BYTE
        0x34, 0x12,                                     // WORD
        0xFE, 0xFF, 0xFF, 0xFF,                         // LONG -2
        0xEF, 0xBE, 0xAD, 0xDE,                         // DWORD
        0xFD, 0xFF,                                     // short -3
        'z',  1,                                        // char, bool
        0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // LONGLONG -5
        8,    7,    6,    5,    4,    3,    2,    1,    // ULONGLONG
        0x20, 0x03, 0,    0,    0x84, 0x03, 0,    0,    // SIZE 800 x 900
        0xFF, 0xFF, 0xFF, 0xFF, 7,    0,    0,    0,    // POINT (-1, 7)
        't',  'a',  'i',  'l',
    };
    EXPECT_EQ(ReadHost("values.bin"), expected);

    CFile file;
    ASSERT_TRUE(file.Open(L"\\values.bin", CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    BYTE b = 0;
    WORD w = 0;
    LONG l = 0;
    DWORD dw = 0;
    short s = 0;
    char ch = 0;
    bool flag = false;
    LONGLONG ll = 0;
    ULONGLONG ull = 0;
    SIZE size{};
    POINT point{};
    char tail[5] = {};
    // Must repeat the order and types of the store; one different width would shift everything
    // after it.
    ar >> b >> w >> l >> dw >> s >> ch >> flag >> ll >> ull >> size >> point;
    // Ten bytes are asked for but four are left: Read returns the short count, where the operators
    // would throw. The zeroed fifth element ends the string.
    EXPECT_EQ(ar.Read(tail, 10), 4u);
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(dw, 0xDEADBEEFu);
    EXPECT_EQ(s, -3);
    EXPECT_EQ(ch, 'z');
    EXPECT_TRUE(flag);
    EXPECT_EQ(ll, -5);
    EXPECT_EQ(ull, 0x0102030405060708ull);
    EXPECT_EQ(size.cx, 800);
    EXPECT_EQ(size.cy, 900);
    EXPECT_EQ(point.x, -1);
    EXPECT_EQ(point.y, 7);
    EXPECT_STREQ(tail, "tail");
}

TEST_F(ArchiveTest, DataLargerThanTheBufferCrossesItsEdgeBothWays)
{
    std::vector<unsigned char> data(1000);
    // Steps of 7 repeat only after 256 bytes, twice the buffer size, so a 128-byte block that is
    // lost, doubled or swapped with its neighbour changes the data.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7);
    {
        CFile file(L"\\big.bin", CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store, 128);
        ar << WORD(0xBEEF); // so that later writes straddle the buffer's end
        // Two bytes are already in the 128-byte buffer, so this write fills the remaining 126 and
        // crosses its edge several times.
        ar.Write(data.data(), static_cast<UINT>(data.size()));
        ar.Close();
    }
    CFile file(L"\\big.bin", CFile::modeRead);
    CArchive ar(&file, CArchive::load, 128);
    WORD first = 0;
    ar >> first;
    std::vector<unsigned char> back(data.size());
    // Unlike Read, EnsureRead throws when it cannot deliver the full count, so no returned length
    // needs checking.
    ar.EnsureRead(back.data(), static_cast<UINT>(back.size()));
    EXPECT_EQ(first, 0xBEEF);
    EXPECT_EQ(back, data);
    EXPECT_EQ(file.GetLength(), 1002u);
}

TEST_F(ArchiveTest, ReadingPastTheEndThrowsEndOfFileAndLeavesTheValue)
{
    struct Case {
        std::vector<unsigned char> bytes;
    } cases[] = {{{}}, {{1}}, {{1, 2, 3, 4, 5, 6, 7}}};
    for (const Case& c : cases) {
        WriteHost("short.bin", c.bytes);
        CFile file(L"\\short.bin", CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        // Recognisable values that the file does not hold. With seven bytes the first half is
        // complete, yet cx must still be 11: a failed load stores nothing, not even part.
        SIZE size{11, 22};
        int cause = -1;
        try {
            ar >> size;
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            // The framework throws exceptions by pointer, so the catcher has to release them.
            e->Delete();
        }
        EXPECT_EQ(cause, CArchiveException::endOfFile) << c.bytes.size() << " bytes";
        EXPECT_EQ(size.cx, 11);
        EXPECT_EQ(size.cy, 22);
    }
}

TEST_F(ArchiveTest, FileOpenFailuresSayWhy)
{
    struct Case {
        const wchar_t* path;
        UINT flags;
        int cause;
    } cases[] = {
        {L"\\nothing.bin", CFile::modeRead, CFileException::fileNotFound},
        {L"\\no folder\\x.bin", CFile::modeCreate | CFile::modeWrite, CFileException::badPath},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        // With an exception object passed in, Open reports through its return value and fills in
        // the cause and the file name instead of throwing.
        EXPECT_FALSE(file.Open(c.path, c.flags, &error));
        EXPECT_EQ(error.m_cause, c.cause) << CString(c.path).Str().size();
        EXPECT_EQ(error.m_strFileName, CString(c.path));
    }
    // The throwing constructor carries the same cause.
    int cause = -1;
    try {
        CFile file(L"\\nothing.bin", CFile::modeRead);
    } catch (CFileException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(cause, CFileException::fileNotFound);
}

class SizeDoc : public CDocument {
public:
    CSize m_size{800, 900};
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_size;
        else
            ar >> m_size;
    }
};

TEST_F(ArchiveTest, DocumentSavesAndOpensItsSerialisedBytes)
{
    SizeDoc doc;
    // Set first so that the save has a flag to clear.
    doc.SetModifiedFlag();
    ASSERT_TRUE(doc.OnSaveDocument(L"\\doc.bin"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(ReadHost("doc.bin"), (std::vector<unsigned char>{0x20, 0x03, 0, 0, 0x84, 0x03, 0, 0}));

    SizeDoc other;
    // Differs from the class's default of 800 x 900; otherwise the check after loading would pass
    // without reading anything.
    other.m_size = CSize(1, 1);
    ASSERT_TRUE(other.OnOpenDocument(L"\\doc.bin"));
    EXPECT_EQ(other.m_size, CSize(800, 900));
    EXPECT_FALSE(other.IsModified());
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());

    // A save that cannot open its file reports it and keeps the modified flag.
    doc.SetModifiedFlag();
    EXPECT_FALSE(doc.OnSaveDocument(L"\\no folder\\doc.bin"));
    EXPECT_TRUE(doc.IsModified());
    // No box had been recorded before this save, so the single one belongs to it.
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
}

} // namespace
