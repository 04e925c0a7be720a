// The one benchmark program. Every bench/*_bench.cpp is linked in and runs as
// a program of its own (benchfiles.h), started under its name: the build
// makes bench/bench_<file> a link to this executable (bench_windows_bench runs
// windows_bench.cpp's benchmarks, with the arguments given). A file whose
// benchmarks start the program again as a child (a fresh process, a second
// writer) starts QCoreApplication::applicationFilePath(), which is this
// executable under its own name: the started file is handed down to it in
// DRAVONIK_BENCH_FILE, which the child's environment inherits.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "benchfiles.h"

namespace {

constexpr const char* kInherited = "DRAVONIK_BENCH_FILE";

// The file the program was started for: its link's name, else the one the
// parent handed down; empty when neither names a file.
std::string startedFile(const char* argv0) {
    std::string base(argv0);
    if (const auto slash = base.find_last_of('/'); slash != std::string::npos) base.erase(0, slash + 1);
    const std::string prefix = "bench_";
    if (base.rfind(prefix, 0) == 0 && benchfiles::files().count(base.substr(prefix.size())))
        return base.substr(prefix.size());
    const char* inherited = std::getenv(kInherited);
    if (inherited && benchfiles::files().count(inherited)) return inherited;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string name = startedFile(argc > 0 ? argv[0] : "");
    if (name.empty()) {
        std::fprintf(stderr, "Start a benchmark file's program by its name:\n");
        for (const auto& [file, _] : benchfiles::files()) std::fprintf(stderr, "  bench/bench_%s\n", file.c_str());
        return 2;
    }
    const benchfiles::File& file = benchfiles::files().at(name);
    if (file.mains != 1) {
        std::fprintf(stderr, "%s.cpp: %d BENCH_MAIN, one expected\n", name.c_str(), file.mains);
        return 2;
    }
    ::setenv(kInherited, name.c_str(), 1);
    // The other files' benchmarks are never handed to the library (nor freed:
    // they live as long as the program).
    for (benchmark::internal::Benchmark* b : file.benchmarks) benchmark::internal::RegisterBenchmarkInternal(b);
    return file.main(argc, argv);
}
