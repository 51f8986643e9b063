// Row routines for every pixel format the raster code draws on.
#include "platform/gdi/pixel_format.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Reads, writes and fills runs of pixels in each storage format, converting to and from Pixel
// values of the form 0x00RRGGBB. TargetFromBitmap describes a bitmap and picks its format with
// FormatFor, and CodecFor turns that format into a set of three row routines. Indexed formats go
// through the colour table: TableColor on the way out and NearestIndex on the way in. The routines
// take x and count in pixels and do not check them against the row, so the caller has to clip
// first.
Pixel TableColor(const RasterTarget& target, unsigned index)
{
    // A stored index can lie past a short table; it then reads as black.
    if (static_cast<int>(index) >= target.colorCount)
        return 0;
    const RGBQUAD& q = target.colorTable[index];
    return (static_cast<Pixel>(q.rgbRed) << 16) | (static_cast<Pixel>(q.rgbGreen) << 8) | q.rgbBlue;
}

// Maps colours to table indexes, remembering the last answer: runs of one colour are the rule.
class IndexMapper {
public:
    explicit IndexMapper(const RasterTarget& target) : m_target(target) {}
    int operator()(Pixel color)
    {
        // The flag is needed because a first colour of 0 would equal the initial m_lastColor
        // without having been looked up.
        if (!m_valid || color != m_lastColor) {
            m_lastColor = color;
            m_lastIndex = NearestIndex(m_target.colorTable, m_target.colorCount, color);
            m_valid = true;
        }
        return m_lastIndex;
    }

private:
    const RasterTarget& m_target;
    bool m_valid = false;
    Pixel m_lastColor = 0;
    int m_lastIndex = 0;
};

// ---- 1 bit per pixel, most significant bit first

void ReadMono(const RasterTarget& t, const std::uint8_t* row, int x, int count, Pixel* out)
{
    Pixel colors[2] = {TableColor(t, 0), TableColor(t, 1)};
    if (t.colorCount < 2) {
        colors[0] = 0;
        colors[1] = 0xFFFFFF;
    }
    for (int i = 0; i < count; ++i) {
        int px = x + i;
        out[i] = colors[(row[px >> 3] >> (7 - (px & 7))) & 1];
    }
}

void SetMonoBit(std::uint8_t* row, int px, int bit)
{
    std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (px & 7));
    if (bit)
        row[px >> 3] |= mask;
    else
        row[px >> 3] &= static_cast<std::uint8_t>(~mask);
}

void WriteMono(const RasterTarget& t, std::uint8_t* row, int x, int count, const Pixel* in)
{
    IndexMapper map(t);
    for (int i = 0; i < count; ++i)
        SetMonoBit(row, x + i, map(in[i]) & 1);
}

void FillMono(const RasterTarget& t, std::uint8_t* row, int x, int count, Pixel value)
{
    int bit = NearestIndex(t.colorTable, t.colorCount, value) & 1;
    int px = x;
    int end = x + count;
    for (; px < end && (px & 7) != 0; ++px)
        SetMonoBit(row, px, bit);
    // The bits before the first byte boundary are done, so whole bytes can be set at once. For x 5
    // and count 20, pixels 5 to 7 go singly, two bytes cover 8 to 23, and pixel 24 is left to the
    // last loop.
    int wholeBytes = (end - px) / 8;
    if (wholeBytes > 0) {
        std::memset(row + (px >> 3), bit ? 0xFF : 0x00, static_cast<size_t>(wholeBytes));
        px += wholeBytes * 8;
    }
    for (; px < end; ++px)
        SetMonoBit(row, px, bit);
}

// ---- 4 bits per pixel, high nibble first

void ReadIndexed4(const RasterTarget& t, const std::uint8_t* row, int x, int count, Pixel* out)
{
    for (int i = 0; i < count; ++i) {
        int px = x + i;
        std::uint8_t byte = row[px >> 1];
        out[i] = TableColor(t, (px & 1) ? (byte & 0x0F) : (byte >> 4));
    }
}

void SetNibble(std::uint8_t* row, int px, int index)
{
    // Two pixels share a byte, so the other nibble is kept: pixel 5 changes only the low half of
    // byte 2.
    std::uint8_t& byte = row[px >> 1];
    if (px & 1)
        byte = static_cast<std::uint8_t>((byte & 0xF0) | (index & 0x0F));
    else
        byte = static_cast<std::uint8_t>((byte & 0x0F) | ((index & 0x0F) << 4));
}

void WriteIndexed4(const RasterTarget& t, std::uint8_t* row, int x, int count, const Pixel* in)
{
    IndexMapper map(t);
    for (int i = 0; i < count; ++i)
        SetNibble(row, x + i, map(in[i]));
}

void FillIndexed4(const RasterTarget& t, std::uint8_t* row, int x, int count, Pixel value)
{
    int index = NearestIndex(t.colorTable, t.colorCount, value);
    for (int i = 0; i < count; ++i)
        SetNibble(row, x + i, index);
}

// ---- 8 bits per pixel

void ReadIndexed8(const RasterTarget& t, const std::uint8_t* row, int x, int count, Pixel* out)
{
    for (int i = 0; i < count; ++i)
        out[i] = TableColor(t, row[x + i]);
}

void WriteIndexed8(const RasterTarget& t, std::uint8_t* row, int x, int count, const Pixel* in)
{
    IndexMapper map(t);
    for (int i = 0; i < count; ++i)
        row[x + i] = static_cast<std::uint8_t>(map(in[i]));
}

void FillIndexed8(const RasterTarget& t, std::uint8_t* row, int x, int count, Pixel value)
{
    std::memset(row + x, NearestIndex(t.colorTable, t.colorCount, value), static_cast<size_t>(count));
}

// ---- masked 16 and 32 bits per pixel

struct Channel {
    int shift = 0; // position of the mask's lowest bit
    int bits = 0;  // number of bits in the mask
    DWORD mask = 0;
};

// Finds where a mask's run of set bits starts and how long it is: 0x03E0 gives shift 5 and 5 bits.
// Set bits above a gap are not counted, so a mask is expected to be one run.
Channel ChannelOf(DWORD mask)
{
    Channel c;
    c.mask = mask;
    if (mask == 0)
        return c;
    while (((mask >> c.shift) & 1) == 0)
        ++c.shift;
    // The limit of 32 stops the shift for a mask that reaches the top bit, such as 0xFF000000.
    while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1))
        ++c.bits;
    return c;
}

unsigned Expand(DWORD value, const Channel& c)
{
    if (c.bits == 0)
        return 0;
    unsigned v = (value & c.mask) >> c.shift;
    if (c.bits >= 8)
        return v >> (c.bits - 8);
    // Replicate the high bits into the low ones so that full scale maps to 255.
    unsigned result = v << (8 - c.bits);
    // For 5 bits, 19 is shifted to 152 and gains its own top bits, 4, to make 156; 31 becomes 248
    // and then 255.
    for (int filled = c.bits; filled < 8; filled += c.bits)
        result |= result >> filled;
    return result & 0xFF;
}

DWORD Compress(unsigned value8, const Channel& c)
{
    if (c.bits == 0)
        return 0;
    // Drops the low bits without rounding, which undoes Expand: 156 >> 3 is 19 again.
    DWORD v = c.bits >= 8 ? static_cast<DWORD>(value8) << (c.bits - 8) : value8 >> (8 - c.bits);
    return (v << c.shift) & c.mask;
}

// Works out the three channels once, so that a row's pixels need only shifts and masks. Each
// masked row routine builds its own from the target's masks, and a mask of 0 makes its channel
// read as 0 and write nothing.
struct MaskCodec {
    Channel red, green, blue;
    explicit MaskCodec(const RasterTarget& t)
        : red(ChannelOf(t.masks[0])), green(ChannelOf(t.masks[1])), blue(ChannelOf(t.masks[2]))
    {
    }
    Pixel Decode(DWORD raw) const { return (Expand(raw, red) << 16) | (Expand(raw, green) << 8) | Expand(raw, blue); }
    DWORD Encode(Pixel p) const
    {
        return Compress((p >> 16) & 0xFF, red) | Compress((p >> 8) & 0xFF, green) | Compress(p & 0xFF, blue);
    }
};

void ReadMasked16(const RasterTarget& t, const std::uint8_t* row, int x, int count, Pixel* out)
{
    MaskCodec codec(t);
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* p = row + (x + i) * 2;
        out[i] = codec.Decode(static_cast<DWORD>(p[0] | (p[1] << 8)));
    }
}

void WriteMasked16(const RasterTarget& t, std::uint8_t* row, int x, int count, const Pixel* in)
{
    MaskCodec codec(t);
    for (int i = 0; i < count; ++i) {
        DWORD raw = codec.Encode(in[i]);
        std::uint8_t* p = row + (x + i) * 2;
        p[0] = static_cast<std::uint8_t>(raw);
        p[1] = static_cast<std::uint8_t>(raw >> 8);
    }
}

void FillMasked16(const RasterTarget& t, std::uint8_t* row, int x, int count, Pixel value)
{
    DWORD raw = MaskCodec(t).Encode(value);
    for (int i = 0; i < count; ++i) {
        std::uint8_t* p = row + (x + i) * 2;
        p[0] = static_cast<std::uint8_t>(raw);
        p[1] = static_cast<std::uint8_t>(raw >> 8);
    }
}

void ReadMasked32(const RasterTarget& t, const std::uint8_t* row, int x, int count, Pixel* out)
{
    MaskCodec codec(t);
    for (int i = 0; i < count; ++i) {
        DWORD raw;
        std::memcpy(&raw, row + (x + i) * 4, 4);
        out[i] = codec.Decode(raw);
    }
}

void WriteMasked32(const RasterTarget& t, std::uint8_t* row, int x, int count, const Pixel* in)
{
    MaskCodec codec(t);
    for (int i = 0; i < count; ++i) {
        DWORD raw = codec.Encode(in[i]);
        std::memcpy(row + (x + i) * 4, &raw, 4);
    }
}

void FillMasked32(const RasterTarget& t, std::uint8_t* row, int x, int count, Pixel value)
{
    DWORD raw = MaskCodec(t).Encode(value);
    for (int i = 0; i < count; ++i)
        std::memcpy(row + (x + i) * 4, &raw, 4);
}

// ---- 24 bits per pixel, blue-green-red

void ReadBgr24(const RasterTarget&, const std::uint8_t* row, int x, int count, Pixel* out)
{
    const std::uint8_t* p = row + x * 3;
    for (int i = 0; i < count; ++i, p += 3)
        out[i] = (static_cast<Pixel>(p[2]) << 16) | (static_cast<Pixel>(p[1]) << 8) | p[0];
}

void WriteBgr24(const RasterTarget&, std::uint8_t* row, int x, int count, const Pixel* in)
{
    std::uint8_t* p = row + x * 3;
    for (int i = 0; i < count; ++i, p += 3) {
        p[0] = static_cast<std::uint8_t>(in[i]);
        p[1] = static_cast<std::uint8_t>(in[i] >> 8);
        p[2] = static_cast<std::uint8_t>(in[i] >> 16);
    }
}

void FillBgr24(const RasterTarget&, std::uint8_t* row, int x, int count, Pixel value)
{
    std::uint8_t b = static_cast<std::uint8_t>(value), g = static_cast<std::uint8_t>(value >> 8),
                 r = static_cast<std::uint8_t>(value >> 16);
    std::uint8_t* p = row + x * 3;
    for (int i = 0; i < count; ++i, p += 3) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
    }
}

// ---- 32 bits per pixel, blue-green-red-unused (the display format)

void ReadBgrx32(const RasterTarget&, const std::uint8_t* row, int x, int count, Pixel* out)
{
    std::memcpy(out, row + x * 4, static_cast<size_t>(count) * 4);
    // The unused fourth byte may hold anything; clearing it lets equal colours compare equal as
    // Pixels.
    for (int i = 0; i < count; ++i)
        out[i] &= 0xFFFFFF;
}

void WriteBgrx32(const RasterTarget&, std::uint8_t* row, int x, int count, const Pixel* in)
{
    std::memcpy(row + x * 4, in, static_cast<size_t>(count) * 4);
}

void FillBgrx32(const RasterTarget&, std::uint8_t* row, int x, int count, Pixel value)
{
    // Needed for the long path, which stores the first pixel before any test and would turn a
    // negative count into a huge length.
    if (count <= 0)
        return;
    std::uint8_t* start = row + x * 4;
    // Short spans, as the rows of a pen stroke are, are quicker a pixel at a time than by the calls
    // that pay off on long ones.
    constexpr int kShortSpan = 16;
    if (count <= kShortSpan) {
        for (int i = 0; i < count; ++i)
            std::memcpy(start + i * 4, &value, 4);
        return;
    }
    std::memcpy(start, &value, 4);
    // The span fills itself by doubling copies of what is already written: memcpy's wide stores
    // make a long span several times faster than a store a pixel, and backgrounds are long spans.
    std::size_t total = static_cast<std::size_t>(count) * 4;
    // The written part doubles each time and the last copy is cut to fit: 20 pixels are 80 bytes,
    // reached by 4, 8, 16, 32, 64 and 80. As n is never more than done, source and destination do
    // not overlap, which memcpy requires.
    for (std::size_t done = 4; done < total;) {
        std::size_t n = std::min(done, total - done);
        std::memcpy(start + done, start, n);
        done += n;
    }
}

// The order must follow the PixelFormat values, because CodecFor uses them as the index.
const RowCodec kCodecs[] = {
    {ReadMono, WriteMono, FillMono},
    {ReadIndexed4, WriteIndexed4, FillIndexed4},
    {ReadIndexed8, WriteIndexed8, FillIndexed8},
    {ReadMasked16, WriteMasked16, FillMasked16},
    {ReadBgr24, WriteBgr24, FillBgr24},
    {ReadBgrx32, WriteBgrx32, FillBgrx32},
    {ReadMasked32, WriteMasked32, FillMasked32},
};

} // namespace

const RowCodec& CodecFor(PixelFormat format) { return kCodecs[static_cast<int>(format)]; }

// Gives 0 for Indexed8 too, although its pixels fill a byte, so 0 means that a pixel holds a table
// index and not a colour.
int WholeBytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::Masked16:
        return 2;
    case PixelFormat::Bgr24:
        return 3;
    case PixelFormat::Bgrx32:
    case PixelFormat::Masked32:
        return 4;
    default:
        return 0;
    }
}

PixelFormat FormatFor(int bitsPerPixel, const DWORD masks[3])
{
    switch (bitsPerPixel) {
    case 1:
        return PixelFormat::Mono1;
    case 4:
        return PixelFormat::Indexed4;
    case 8:
        return PixelFormat::Indexed8;
    case 16:
        return PixelFormat::Masked16;
    case 24:
        return PixelFormat::Bgr24;
    // Taken as 32 bits. All-zero masks, no masks, and the standard layout share the display's
    // format, whose routines copy rows whole; only other masks need decoding pixel by pixel.
    default:
        if (masks != nullptr && (masks[0] | masks[1] | masks[2]) != 0 &&
            !(masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF))
            return PixelFormat::Masked32;
        return PixelFormat::Bgrx32;
    }
}

RasterTarget TargetFromBitmap(GdiBitmap& bitmap)
{
    RasterTarget t;
    DWORD masks[3] = {bitmap.redMask, bitmap.greenMask, bitmap.blueMask};
    t.format = FormatFor(bitmap.bitsPerPixel, masks);
    t.width = bitmap.width;
    t.height = bitmap.height;
    t.stride = bitmap.stride;
    // Ends a deferral, since Pixels() allocates the memory. When that fails bits is null, so the
    // caller has to test it before drawing.
    t.bits = bitmap.Pixels();
    t.bottomUp = bitmap.bottomUp;
    // Points into the bitmap's own vector, so the target is good only while the bitmap lives and
    // its table is not resized.
    t.colorTable = bitmap.colorTable.data();
    t.colorCount = static_cast<int>(bitmap.colorTable.size());
    // Zero masks at 16 bits mean 5-5-5. At 32 bits they may stay 0, because FormatFor has then
    // chosen Bgrx32, which reads no masks.
    if (bitmap.bitsPerPixel == 16 && (masks[0] | masks[1] | masks[2]) == 0) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    std::memcpy(t.masks, masks, sizeof masks);
    t.monochromeDevice = bitmap.bitsPerPixel == 1 && !bitmap.dibSection;
    return t;
}

// Measures squared distance in red, green and blue. The strict comparison lets the first of equal
// entries win, and an empty table gives 0. In the 16-colour default table, 0x640000 is 10000 from
// black and 784 from (128, 0, 0), so it maps to index 1.
int NearestIndex(const RGBQUAD* table, int count, Pixel color)
{
    int r = static_cast<int>((color >> 16) & 0xFF), g = static_cast<int>((color >> 8) & 0xFF),
        b = static_cast<int>(color & 0xFF);
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        int dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
        long distance = static_cast<long>(dr) * dr + static_cast<long>(dg) * dg + static_cast<long>(db) * db;
        if (bestDistance < 0 || distance < bestDistance) {
            bestDistance = distance;
            best = i;
            if (distance == 0)
                break;
        }
    }
    return best;
}

void DefaultColorTable(int bitsPerPixel, std::vector<RGBQUAD>& table)
{
    static const BYTE kBasic[16][3] = {
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    };
    table.clear();
    if (bitsPerPixel == 1) {
        table = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        return;
    }
    if (bitsPerPixel != 4 && bitsPerPixel != 8)
        return;
    for (const auto& c : kBasic)
        table.push_back({c[2], c[1], c[0], 0});
    if (bitsPerPixel == 4)
        return;
    // A 6 by 6 by 6 cube in steps of 51, with blue changing fastest. It fills 16 to 231, so r 1, g
    // 2, b 3 is at 16 + 36 + 12 + 3 = 67.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table.push_back({static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(r * 51), 0});
    // The last 24 entries are a grey ramp: 232 gives 0, 233 gives 11 and 255 gives 255.
    while (table.size() < 256) {
        BYTE level = static_cast<BYTE>((table.size() - 232) * 255 / 23);
        table.push_back({level, level, level, 0});
    }
}

} // namespace platform
