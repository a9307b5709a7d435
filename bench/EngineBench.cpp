// Throughput of the classifier and the text-mode reader, in bytes per second, over a
// synthetic source that mixes code, comments and blank lines the way real sources do.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/ClassifyFile.h"
#include "engine/LineClassifier.h"
#include "engine/LineScan.h"
#include "engine/TextModeReader.h"

namespace {

std::string SyntheticSource(std::size_t bytes) {
    static const char* const kLines[] = {
        "#include <vector>\r\n",
        "\r\n",
        "/* A block comment that opens here\r\n",
        "   and goes on for a while */\r\n",
        "static int Count(const std::vector<int>& values) {  // one line comment\r\n",
        "    int total = 0;\r\n",
        "    for (int v : values) total += v; /* inline */\r\n",
        "    return total;\r\n",
        "}\r\n",
        "\t\t// indented comment\r\n",
    };
    std::string text;
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        text += kLines[i % std::size(kLines)];
    }
    return text;
}

class MemorySource : public ByteSource {
  public:
    explicit MemorySource(const std::string& bytes) : m_bytes(bytes) {}
    std::ptrdiff_t Read(char* buffer, std::size_t capacity) override {
        const std::size_t n = std::min(capacity, m_bytes.size() - m_pos);
        std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        return static_cast<std::ptrdiff_t>(n);
    }

  private:
    const std::string& m_bytes;
    std::size_t m_pos = 0;
};

void BM_ReadAndClassify(benchmark::State& state) {
    const std::string text = SyntheticSource(8u << 20);
    TextModeReader reader;
    for (auto _ : state) {
        MemorySource source(text);
        reader.Reset(source);
        LineClassifier classifier;
        FileTally tally;
        const char* data = nullptr;
        std::size_t size = 0;
        while (reader.Next(data, size) == TextModeReader::Status::Piece) {
            classifier.ClassifyLine(data, size, tally);
        }
        benchmark::DoNotOptimize(tally);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadAndClassify);

void BM_ReadOnly(benchmark::State& state) {
    const std::string text = SyntheticSource(8u << 20);
    TextModeReader reader;
    for (auto _ : state) {
        MemorySource source(text);
        reader.Reset(source);
        std::size_t pieces = 0;
        const char* data = nullptr;
        std::size_t size = 0;
        while (reader.Next(data, size) == TextModeReader::Status::Piece) {
            ++pieces;
        }
        benchmark::DoNotOptimize(pieces);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadOnly);

void BM_ClassifyOnly(benchmark::State& state) {
    const std::string text = SyntheticSource(8u << 20);
    for (auto _ : state) {
        LineClassifier classifier;
        FileTally tally;
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end) {
            const char* lf =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            const char* next = lf ? lf + 1 : end;
            classifier.ClassifyLine(p, static_cast<std::size_t>(next - p), tally);
            p = next;
        }
        benchmark::DoNotOptimize(tally);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ClassifyOnly);

// The same text through the reader and the line scan, as kelmora-count and Go read a file.
void BM_ReadAndClassifyLines(benchmark::State& state) {
    const std::string text = SyntheticSource(8u << 20);
    TextModeReader reader;
    for (auto _ : state) {
        MemorySource source(text);
        reader.Reset(source);
        LineClassifier classifier;
        FileTally tally;
        ClassifyToEnd(reader, classifier, tally);
        benchmark::DoNotOptimize(tally);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadAndClassifyLines);

// The line scan alone over text in memory, by path: 0 plain, 1 SSE2, 2 AVX2.
void BM_ClassifyLines(benchmark::State& state) {
    const auto path = static_cast<linescan::Path>(state.range(0));
    if (!linescan::Available(path)) {
        state.SkipWithError("this path is not available here");
        return;
    }
    const linescan::Kernel scan = linescan::KernelFor(path);
    const std::string text = SyntheticSource(8u << 20);
    for (auto _ : state) {
        LineClassifier::Depth depth = 0;
        FileTally tally;
        std::size_t taken = scan(text.data(), text.size(), false, depth, tally);
        benchmark::DoNotOptimize(taken);
        benchmark::DoNotOptimize(tally);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ClassifyLines)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
