// SPDX-License-Identifier: MIT
// Throughput of the classifier and the text-mode reader, in bytes per second, over a
// synthetic source that mixes code, comments and blank lines the way real sources do.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/ByteSource.h"
#include "engine/ClassifyFile.h"
#include "engine/LineClassifier.h"
#include "engine/LineScan.h"
#include "engine/TextModeReader.h"

namespace {

std::string SyntheticText(std::size_t bytes) {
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

// The text the benchmarks run over: the file named by KELMORA_BENCH_TEXT (bench/compare.sh
// gives the headers it measures, joined), or the synthetic source.
std::string SyntheticSource(std::size_t bytes) {
    if (const char* path = std::getenv("KELMORA_BENCH_TEXT"); path != nullptr && *path != '\0') {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        if (!text.str().empty()) {
            return text.str();
        }
    }
    return SyntheticText(bytes);
}
void BM_ReadAndClassify(benchmark::State& state) {
    const std::string text = SyntheticSource(8u << 20);
    TextModeReader reader;
    for (auto _ : state) {
        MemoryByteSource source(text);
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
        MemoryByteSource source(text);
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

// The text cut at LFs into blocks of 256 KiB, each copied into a buffer before it is
// classified (the copy is not timed), so the classifiers are timed on text in the cache, as
// they meet it behind the reader.
class Blocks {
  public:
    static constexpr std::size_t kSize = 256 * 1024;
    explicit Blocks(const std::string& text) : m_text(text), m_buffer(kSize) {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = std::min(text.size(), start + kSize);
            if (end < text.size()) {
                const std::size_t lf = text.rfind('\n', end - 1);
                end = lf != std::string::npos && lf >= start ? lf + 1 : end;
            }
            m_ranges.emplace_back(start, end - start);
            start = end;
        }
    }
    template <class Classify>
    void Run(benchmark::State& state, Classify classify) {
        for (const auto& [start, size] : m_ranges) {
            state.PauseTiming();
            std::memcpy(m_buffer.data(), m_text.data() + start, size);
            state.ResumeTiming();
            classify(m_buffer.data(), size);
        }
    }

  private:
    const std::string& m_text;
    std::vector<char> m_buffer;
    std::vector<std::pair<std::size_t, std::size_t>> m_ranges;
};

// The byte-by-byte classifier, line by line, the reference.
void BM_ClassifyOnly(benchmark::State& state) {
    const std::string text = SyntheticSource(8u << 20);
    Blocks blocks(text);
    for (auto _ : state) {
        LineClassifier classifier;
        FileTally tally;
        blocks.Run(state, [&](const char* p, std::size_t size) {
            const char* const end = p + size;
            while (p < end) {
                const char* lf = static_cast<const char*>(
                    std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
                const char* next = lf ? lf + 1 : end;
                classifier.ClassifyLine(p, static_cast<std::size_t>(next - p), tally);
                p = next;
            }
        });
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
        MemoryByteSource source(text);
        reader.Reset(source);
        LineClassifier classifier;
        FileTally tally;
        ClassifyToEnd(reader, classifier, tally);
        benchmark::DoNotOptimize(tally);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadAndClassifyLines);

// The line scan alone over the same blocks, by path: 0 plain, 1 SSE2, 2 AVX2. Lines longer
// than a piece, which the scan leaves to the reader, go to the byte-by-byte classifier.
void BM_ClassifyLines(benchmark::State& state) {
    const auto path = static_cast<linescan::Path>(state.range(0));
    if (!linescan::Available(path)) {
        state.SkipWithError("this path is not available here");
        return;
    }
    const linescan::Kernel scan = linescan::KernelFor(path);
    const std::string text = SyntheticSource(8u << 20);
    Blocks blocks(text);
    for (auto _ : state) {
        LineClassifier classifier;
        FileTally tally;
        blocks.Run(state, [&](const char* p, std::size_t size) {
            while (size > 0) {
                std::size_t taken = classifier.ClassifyLines(p, size, false, tally, scan);
                if (taken == 0) {
                    taken = std::min(size, TextModeReader::kPieceLimit);
                    classifier.ClassifyLine(p, taken, tally);
                }
                p += taken;
                size -= taken;
            }
        });
        benchmark::DoNotOptimize(tally);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ClassifyLines)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

BENCHMARK_MAIN();
