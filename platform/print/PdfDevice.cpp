#include "PdfDevice.h"

#include <cstdio>

#include "platform/files/SaveFile.h"
#include "platform/print/TabbedText.h"

namespace {

// Courier's bounding box above and below the baseline, and its advance, in 1/1000 em.
constexpr int kCourierTop = 805;
constexpr int kCourierBottom = 250;
constexpr int kCourierAdvance = 600;

int CeilPerMille(int size, int perMille) {
    return static_cast<int>((static_cast<long long>(size) * perMille + 999) / 1000);
}

long long Advance(int fontSize, int length) {
    return static_cast<long long>(length) * fontSize * kCourierAdvance / 1000;
}

// A PDF string of 8-bit text: '(', ')' and '\' escaped with a backslash, and every byte
// outside printable ASCII as a three-digit octal escape, which the font's WinAnsiEncoding
// then reads as the ANSI code page does.
void AppendString(std::string& out, const char* text, int length) {
    out += '(';
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += ')';
}

// The code points of the ANSI code page's bytes 0x80 to 0x9F; the rest are Latin-1's own.
// The five unassigned bytes keep their own values, as the system's conversion does.
constexpr unsigned short kAnsiHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// A PDF text string for the document information: UTF-16BE with its byte-order mark, as hex.
std::string TextString(std::string_view text) {
    std::string out = "<FEFF";
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const unsigned code = c >= 0x80 && c <= 0x9F ? kAnsiHigh[c - 0x80] : c;
        char hex[5];
        std::snprintf(hex, sizeof hex, "%04X", code);
        out += hex;
    }
    out += '>';
    return out;
}

// The page's frame around what was drawn: device units to points, y turned upwards from the
// printable area's bottom edge, and a clip to the printable area.
std::string PagePrologue() {
    char text[160];
    std::snprintf(text, sizeof text, "q\n%g 0 0 %g %d %d cm\n0 0 %d %d re W n\n",
                  1.0 / CPdfDevice::kUnitsPerPoint, 1.0 / CPdfDevice::kUnitsPerPoint,
                  CPdfDevice::kMargin / CPdfDevice::kUnitsPerPoint,
                  CPdfDevice::kMargin / CPdfDevice::kUnitsPerPoint, CPdfDevice::kPrintableWidth,
                  CPdfDevice::kPrintableHeight);
    return text;
}

std::string Points(int units) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%d", units / CPdfDevice::kUnitsPerPoint,
                  units % CPdfDevice::kUnitsPerPoint);
    return text;
}

}  // namespace

CPdfDevice::CPdfDevice(int fontSize)
    : m_fontSize(fontSize > 0 ? fontSize : 1), m_metrics(CourierMetrics(m_fontSize)) {}

TEXTMETRIC CPdfDevice::CourierMetrics(int fontSize) {
    TEXTMETRIC metrics;
    metrics.tmAscent = CeilPerMille(fontSize, kCourierTop);
    metrics.tmDescent = CeilPerMille(fontSize, kCourierBottom);
    metrics.tmHeight = metrics.tmAscent + metrics.tmDescent;
    metrics.tmInternalLeading = metrics.tmHeight - fontSize;
    metrics.tmExternalLeading = 0;
    metrics.tmAveCharWidth = static_cast<int>(Advance(fontSize, 1));
    metrics.tmMaxCharWidth = metrics.tmAveCharWidth;
    return metrics;
}

int CPdfDevice::FontSizeForHeight(int lineHeight) {
    int size = (lineHeight / 5) * 5;
    while (size > 5 && CourierMetrics(size).tmHeight > lineHeight) {
        size -= 5;
    }
    return size > 5 ? size : 5;
}

void CPdfDevice::StartPage() {
    if (m_inPage) {
        EndPage();
    }
    m_pages.emplace_back();
    m_inPage = true;
}

void CPdfDevice::EndPage() {
    m_inPage = false;
}

bool CPdfDevice::GetTextMetrics(TEXTMETRIC* metrics) const {
    *metrics = m_metrics;
    return true;
}

CSize CPdfDevice::TabbedTextOut(int x, int y, const char* text, int count, int tabPositions,
                                const int* tabStops, int tabOrigin) {
    if (!m_inPage) {
        StartPage();
    }
    std::string& page = m_pages.back();
    const int baseline = kPrintableHeight - (y + m_metrics.tmAscent);
    char op[96];
    std::snprintf(op, sizeof op, "BT\n/F1 %d Tf\n", m_fontSize);
    page += op;
    const int size = m_fontSize;
    const int end = LayOutTabbedText(
        x, text, count, tabPositions, tabStops, tabOrigin, m_metrics.tmAveCharWidth,
        [size](const char*, int length) { return static_cast<int>(Advance(size, length)); },
        [&](int runX, const char* run, int length) {
            std::snprintf(op, sizeof op, "1 0 0 1 %d %d Tm\n", runX, baseline);
            page += op;
            AppendString(page, run, length);
            page += " Tj\n";
        });
    page += "ET\n";
    return {end - x, m_metrics.tmHeight};
}

std::string CPdfDevice::GetBytes() const {
    const std::size_t pageCount = m_pages.empty() ? 1 : m_pages.size();
    // Objects: 1 catalog, 2 page tree, 3 font, 4 document information, then a page and its
    // content stream for every page.
    constexpr int kFirstPage = 5;
    const int objectCount = kFirstPage + 2 * static_cast<int>(pageCount);
    std::vector<std::size_t> offsets(static_cast<std::size_t>(objectCount), 0);

    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    const auto beginObject = [&](int id) {
        offsets[static_cast<std::size_t>(id)] = out.size();
        out += std::to_string(id) + " 0 obj\n";
    };
    const auto pageId = [](std::size_t index) { return kFirstPage + 2 * static_cast<int>(index); };

    beginObject(1);
    out += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    beginObject(2);
    out += "<< /Type /Pages /Kids [";
    for (std::size_t i = 0; i < pageCount; ++i) {
        if (i > 0) {
            out += ' ';
        }
        out += std::to_string(pageId(i));
        out += " 0 R";
    }
    out += "] /Count " + std::to_string(pageCount) + " >>\nendobj\n";
    beginObject(3);
    out +=
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>\n"
        "endobj\n";
    beginObject(4);
    out += "<< /Title " + TextString(m_title) + " /Producer (Kelmora) >>\nendobj\n";

    const std::string prologue = PagePrologue();
    const std::string mediaBox = "[0 0 " + Points(kPageWidth) + " " + Points(kPageHeight) + "]";
    for (std::size_t i = 0; i < pageCount; ++i) {
        const int id = pageId(i);
        beginObject(id);
        out += "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox +
               " /Resources << /Font << /F1 3 0 R >> >> /Contents " + std::to_string(id + 1) +
               " 0 R >>\nendobj\n";
        static const std::string kNoPage;
        const std::string& body = m_pages.empty() ? kNoPage : m_pages[i];
        const std::size_t length = prologue.size() + body.size() + 2;  // and "Q\n"
        beginObject(id + 1);
        out += "<< /Length " + std::to_string(length) + " >>\nstream\n";
        out += prologue;
        out += body;
        out += "Q\nendstream\nendobj\n";
    }

    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objectCount) + "\n0000000000 65535 f \n";
    for (int id = 1; id < objectCount; ++id) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n",
                      offsets[static_cast<std::size_t>(id)]);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objectCount) +
           " /Root 1 0 R /Info 4 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

bool CPdfDevice::Save(const std::string& path, CFileException* error) const {
    const std::string bytes = GetBytes();
    CSaveFile file;
    if (!file.Open(path.c_str(), error)) {
        return false;
    }
    // CSaveFile raises the framework's file exception after dropping its temporary file;
    // here the exception becomes the result.
    try {
        file.Write(bytes.data(), bytes.size());
        file.Close();
    } catch (const CFileException& failure) {
        if (error != nullptr) {
            *error = failure;
        }
        return false;
    }
    return true;
}
