// SPDX-License-Identifier: MIT
// The language syntax's classifier alone, on text held in memory, beside the three-token
// line scan on the same text: the headers under /usr/include as C, and the Python, Perl and
// shell files under /usr/lib and /usr/share, each by its own rules. Bytes per second per core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ClassifyFile.h"
#include "engine/LanguageClassifier.h"
#include "engine/LanguageTable.h"
#include "engine/LineClassifier.h"
#include "engine/TextModeReader.h"

namespace {

namespace fs = std::filesystem;

// Up to `limit` bytes of the files under `roots` whose names end in one of `endings`.
std::string Gather(const std::vector<const char*>& roots, const std::vector<std::string>& endings,
                   std::size_t limit) {
    std::string text;
    for (const char* root : roots) {
        std::error_code ec;
        for (fs::recursive_directory_iterator
                 it(root, fs::directory_options::skip_permission_denied, ec),
             end;
             it != end && text.size() < limit; it.increment(ec)) {
            if (ec || !it->is_regular_file(ec) || it->is_symlink(ec)) {
                continue;
            }
            const std::string name = it->path().filename().string();
            bool wanted = false;
            for (const std::string& e : endings) {
                wanted = wanted || (name.size() > e.size() &&
                                    name.compare(name.size() - e.size(), e.size(), e) == 0);
            }
            if (!wanted) {
                continue;
            }
            std::ifstream in(it->path(), std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            text += s.str();
        }
    }
    return text;
}

const std::string& Text(int which) {
    static const std::string texts[] = {
        Gather({"/usr/include"}, {".h"}, 64 << 20),
        Gather({"/usr/lib", "/usr/share"}, {".py"}, 32 << 20),
        Gather({"/usr/lib", "/usr/share"}, {".pm", ".pl"}, 16 << 20),
        Gather({"/usr/lib", "/usr/share"}, {".sh"}, 8 << 20),
    };
    return texts[which];
}
const char* const kLanguages[] = {"C", "Python", "Perl", "Bourne Shell"};

void BM_LanguageSyntax(benchmark::State& state) {
    const std::string& text = Text(static_cast<int>(state.range(0)));
    const int language = LanguageTable::Get().Find(kLanguages[state.range(0)]);
    LanguageClassifier classifier;
    std::vector<LanguageClassifier::Part> parts;
    for (auto _ : state) {
        classifier.Count(text.data(), text.size(), language, parts);
        benchmark::DoNotOptimize(parts.data());
    }
    state.SetLabel(kLanguages[state.range(0)]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LanguageSyntax)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The three-token rule through the text-mode reader and the line scan, on the same text.
class MemorySource : public ByteSource {
  public:
    explicit MemorySource(const std::string& text) : m_text(text) {}
    std::ptrdiff_t Read(char* buffer, std::size_t capacity) override {
        const std::size_t n = std::min(capacity, m_text.size() - m_pos);
        std::copy_n(m_text.data() + m_pos, n, buffer);
        m_pos += n;
        return static_cast<std::ptrdiff_t>(n);
    }

  private:
    const std::string& m_text;
    std::size_t m_pos = 0;
};

void BM_KelmoraSyntax(benchmark::State& state) {
    const std::string& text = Text(static_cast<int>(state.range(0)));
    TextModeReader reader;
    for (auto _ : state) {
        MemorySource source(text);
        reader.Reset(source);
        LineClassifier classifier;
        FileTally tally;
        ClassifyToEnd(reader, classifier, tally);
        benchmark::DoNotOptimize(tally);
    }
    state.SetLabel(kLanguages[state.range(0)]);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_KelmoraSyntax)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
