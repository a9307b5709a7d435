#include "ReportWriter.h"

#include <cstring>

#include "engine/Report.h"

namespace {

class TextReport : public ReportWriter {
  public:
    explicit TextReport(OutputFile& out) : m_out(out) {}
    void Begin() override { m_out.Write(report::kHeader); }
    void FileRow(const std::string& entry, const FileTally& tally) override {
        char piece[report::kPieceCapacity];
        m_out.Write(std::string_view(piece, report::FormatCounts(tally, piece)));
        m_out.Write(entry);
        m_out.Write(report::kLineEnd);
    }
    void FailedRow(const std::string& entry, int) override {
        m_out.Write(report::kOpenFailed);
        m_out.Write(entry);
        m_out.Write(report::kLineEnd);
    }
    void Total(const FileTally& totals) override {
        char piece[report::kPieceCapacity];
        m_out.Write(std::string_view(piece, report::FormatTotal(totals, piece)));
    }
    void Cut(const std::string&, const std::string&) override {}
    void Empty() override {}

  private:
    OutputFile& m_out;
};

std::string JsonCounts(const FileTally& t) {
    return "\"lines\": " + std::to_string(t.lines) + ", \"code\": " + std::to_string(t.code) +
           ", \"comment\": " + std::to_string(t.comment);
}

class JsonReport : public ReportWriter {
  public:
    explicit JsonReport(OutputFile& out) : m_out(out) {}
    void Begin() override { m_out.Write("{\n  \"files\": ["); }
    void FileRow(const std::string& entry, const FileTally& tally) override {
        Row(entry, JsonCounts(tally));
    }
    void FailedRow(const std::string& entry, int error) override {
        Row(entry, "\"error\": \"File Open Failed\", \"reason\": \"" +
                       JsonEscape(std::strerror(error)) + "\"");
    }
    void Total(const FileTally& totals) override {
        m_out.Write(m_rows ? "\n  ],\n" : "],\n");
        m_out.Write("  \"total\": {" + JsonCounts(totals) + "}\n}\n");
    }
    void Cut(const std::string& entry, const std::string& message) override {
        m_out.Write(m_rows ? "\n  ],\n" : "],\n");
        m_out.Write("  \"total\": null,\n  \"error\": {\"path\": \"" + JsonEscape(entry) +
                    "\", \"message\": \"" + JsonEscape(message) + "\"}\n}\n");
    }
    void Empty() override { m_out.Write("{\n  \"files\": [],\n  \"total\": null\n}\n"); }

  private:
    void Row(const std::string& entry, const std::string& fields) {
        std::string row = m_rows++ ? ",\n    {" : "\n    {";
        row += "\"path\": \"" + JsonEscape(entry) + "\", ";
        if (!IsValidUtf8(entry)) {
            row += "\"path_base64\": \"" + Base64(entry) + "\", ";
        }
        row += fields + "}";
        m_out.Write(row);
    }
    OutputFile& m_out;
    int m_rows = 0;
};

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

class CsvReport : public ReportWriter {
  public:
    explicit CsvReport(OutputFile& out) : m_out(out) {}
    void Begin() override { Header(); }
    void FileRow(const std::string& entry, const FileTally& t) override {
        m_out.Write("file," + std::to_string(t.lines) + "," + std::to_string(t.code) + "," +
                    std::to_string(t.comment) + "," + CsvField(entry) + "\r\n");
    }
    void FailedRow(const std::string& entry, int) override {
        m_out.Write("failed,,,," + CsvField(entry) + "\r\n");
    }
    void Total(const FileTally& t) override {
        m_out.Write("total," + std::to_string(t.lines) + "," + std::to_string(t.code) + "," +
                    std::to_string(t.comment) + ",\r\n");
    }
    void Cut(const std::string&, const std::string&) override {}
    void Empty() override { Header(); }

  private:
    void Header() { m_out.Write("kind,lines,code,comment,path\r\n"); }
    OutputFile& m_out;
};

class TeeReport : public ReportWriter {
  public:
    TeeReport(std::unique_ptr<ReportWriter> a, std::unique_ptr<ReportWriter> b)
        : m_a(std::move(a)), m_b(std::move(b)) {}
    void Begin() override {
        m_a->Begin();
        m_b->Begin();
    }
    void FileRow(const std::string& entry, const FileTally& tally) override {
        m_a->FileRow(entry, tally);
        m_b->FileRow(entry, tally);
    }
    void FailedRow(const std::string& entry, int error) override {
        m_a->FailedRow(entry, error);
        m_b->FailedRow(entry, error);
    }
    void Total(const FileTally& totals) override {
        m_a->Total(totals);
        m_b->Total(totals);
    }
    void Cut(const std::string& entry, const std::string& message) override {
        m_a->Cut(entry, message);
        m_b->Cut(entry, message);
    }
    void Empty() override {
        m_a->Empty();
        m_b->Empty();
    }

  private:
    std::unique_ptr<ReportWriter> m_a;
    std::unique_ptr<ReportWriter> m_b;
};

}  // namespace

std::unique_ptr<ReportWriter> ReportWriter::Tee(std::unique_ptr<ReportWriter> first,
                                                std::unique_ptr<ReportWriter> second) {
    return std::make_unique<TeeReport>(std::move(first), std::move(second));
}

std::unique_ptr<ReportWriter> ReportWriter::Make(OutputFormat format, OutputFile& out) {
    switch (format) {
        case OutputFormat::Json:
            return std::make_unique<JsonReport>(out);
        case OutputFormat::Csv:
            return std::make_unique<CsvReport>(out);
        case OutputFormat::Report:
            break;
    }
    return std::make_unique<TextReport>(out);
}

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0.
std::size_t Utf8Length(const std::string& text, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    std::size_t n = 0;
    unsigned min = 0;
    if (c < 0x80) {
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > text.size()) {
        return 0;
    }
    unsigned code = c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (b(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return n;
}

}  // namespace

bool IsValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

std::string JsonEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8Length(text, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(text, i, n);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
        i += n;
    }
    return out;
}

std::string Base64(const std::string& bytes) {
    static const char table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) {
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? table[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}
