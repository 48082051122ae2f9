// SPDX-License-Identifier: GPL-3.0-or-later
#include "sample_files.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// Builds small PNG and PDF files in memory, byte by byte, with no image or PDF library. For a PNG,
// pixel rows are computed, wrapped as an uncompressed zlib stream and framed into chunks, each
// closed by a CRC over its type and data. For a PDF, numbered objects are appended while their
// byte offsets are noted for the cross-reference table. Both use std::string as a byte buffer, so
// sizes and offsets must be read at the exact moment they are needed.
std::uint32_t crc32(const std::string &data, std::size_t from)
{
    // Built once, on first use. For n = 128 the value is shifted seven times down to 1, and the
    // eighth step yields 0xEDB88320.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Starting from all ones and inverting at the end is part of the checksum; an empty range
    // gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i)
        crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void putBigEndian(std::string &out, std::uint32_t value)
{
    // The counter must be signed, since the loop ends at -8. The value 13 becomes 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void putChunk(std::string &png, const char *type, const std::string &data)
{
    putBigEndian(png, static_cast<std::uint32_t>(data.size()));
    // Noted after the length is written, because the CRC covers type and data but not the length,
    // and the length counts data alone.
    const std::size_t start = png.size();
    png += type;
    png += data;
    putBigEndian(png, crc32(png, start));
}

// A zlib stream made of stored (uncompressed) deflate blocks: valid everywhere, no zlib needed.
std::string storedZlib(const std::string &raw)
{
    std::string out = {'\x78', '\x01'};
    std::size_t offset = 0;
    // Runs at least once, so empty input still gets the final block that the format requires.
    do {
        // A stored block holds at most 65535 bytes because its length has 16 bits. 70000 bytes
        // become a block of 65535 and a last one of 4465.
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        // Length and its complement go low byte first, unlike the checksum at the end.
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>((length >> 8) & 0xFF);
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw, offset, length);
        offset += length;
    } while (offset < raw.size());
    // Adler-32 over the uncompressed bytes. The single byte 97 gives a = 98 and b = 98, stored as
    // 00 62 00 62. Reducing at each step keeps the sums from overflowing.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

std::string pdfText(const std::string &utf8)
{
    // Latin-1 code points map to the same bytes in WinAnsiEncoding.
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        unsigned code = c;
        if (c >= 0xC0 && (c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
            // "é" arrives as C3 A9 and becomes the single byte E9.
            code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
            ++i;
        } else if (c >= 0x80) {
            // Longer sequences are skipped whole, so "€" disappears instead of leaving stray
            // bytes.
            while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80)
                ++i;
            continue;
        }
        if (code > 0xFF)
            continue;
        // Unescaped, these would end or alter the PDF string.
        if (code == '(' || code == ')' || code == '\\')
            out += '\\';
        out += static_cast<char>(code);
    }
    return out;
}

} // namespace

std::string makePng(int width, int height, std::uint32_t tint)
{
    const double tr = ((tint >> 16) & 0xFF) / 255.0;
    const double tg = ((tint >> 8) & 0xFF) / 255.0;
    const double tb = (tint & 0xFF) / 255.0;
    std::string raw;
    // Three bytes per pixel plus one filter byte per row: 4 by 2 pixels need 26.
    raw.reserve((static_cast<std::size_t>(width) * 3 + 1) * static_cast<std::size_t>(height));
    const double sunX = width * 0.68;
    const double sunY = height * 0.42;
    const double sunR = height * 0.16;
    for (int y = 0; y < height; ++y) {
        // Each PNG row starts with its filter type, here none.
        raw += '\0';
        const double v = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            double r;
            double g;
            double b;
            // The horizon: with height 100, rows 0 to 61 are sky and the rest sea.
            if (v < 0.62) {
                r = 0.98 - v * 0.5 * (1 - tr);
                g = 0.75 - v * 0.4 + tg * 0.15;
                b = 0.55 + v * 0.3 * tb;
                const double d = std::hypot(x - sunX, y - sunY);
                if (d < sunR) {
                    r = 1.0;
                    g = 0.86;
                    b = 0.45;
                }
            } else {
                const double wave = 0.04 * std::sin(x * 0.18 + y * 0.9);
                r = 0.10 + tr * 0.15 + wave;
                g = 0.35 + tg * 0.2 + wave;
                b = 0.55 + tb * 0.3 + wave;
            }
            // Through unsigned char: a value past 127 does not fit a (signed) char, and the byte is the same.
            raw += static_cast<char>(static_cast<unsigned char>(std::clamp(r, 0.0, 1.0) * 255));
            raw += static_cast<char>(static_cast<unsigned char>(std::clamp(g, 0.0, 1.0) * 255));
            raw += static_cast<char>(static_cast<unsigned char>(std::clamp(b, 0.0, 1.0) * 255));
        }
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    // Built from a list because a plain literal would stop at the first zero byte. The values mean
    // 8 bits per channel and RGB colour.
    header += std::string{'\x08', '\x02', '\x00', '\x00', '\x00'};
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", storedZlib(raw));
    putChunk(png, "IEND", "");
    return png;
}

std::string makePdf(const std::string &title, const std::vector<std::string> &lines)
{
    std::string content = "BT /F1 20 Tf 56 770 Td (" + pdfText(title) + ") Tj ET\n";
    // PDF coordinates start at the bottom, so y falls by 20 per line; the 37th line sits at 10.
    int y = 730;
    for (const auto &line : lines) {
        content += "BT /F1 12 Tf 56 " + std::to_string(y) + " Td (" + pdfText(line) + ") Tj ET\n";
        y -= 20;
    }
    // Position decides the number: entry i becomes object i + 1, and references such as "4 0 R"
    // rely on that order.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Taken before the append, so it points at the object's first byte; the first object
        // starts at 15.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const auto offset : offsets) {
        char entry[24];
        // Each entry must be exactly 20 bytes, including the space before the line break, since
        // readers find entries by multiplication.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}
