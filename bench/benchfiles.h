#pragma once
// The benchmark files of the one benchmark program (main.cpp). Every
// bench/*_bench.cpp is linked into it and still runs as a program of its own,
// started under its own name (bench/bench_<file>, a link the build makes to
// the shared executable): its benchmarks are kept aside here as they are
// declared (BENCHMARK in benchdb.h), and only the started file's are handed
// to Google Benchmark, so that a run, a --benchmark_filter and
// --benchmark_list_tests see that file's benchmarks alone; its BENCH_MAIN
// stands for the main it had, and is called with the arguments as given.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace benchfiles {

struct File {
    std::vector<benchmark::internal::Benchmark*> benchmarks;
    int (*main)(int, char**) = nullptr;
    int mains = 0;   // BENCH_MAINs written in the file: main.cpp starts one that has one
};

// Every file, by its name without folder and ".cpp" ("windows_bench").
inline std::map<std::string, File>& files() {
    static std::map<std::string, File> all;
    return all;
}

// "/.../bench/windows_bench.cpp" -> "windows_bench".
inline std::string nameOf(const char* path) {
    std::string name(path);
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    return name;
}

// A benchmark declared in the file at `path`, not yet given to the library.
inline benchmark::internal::Benchmark* keep(const char* path, benchmark::internal::Benchmark* b) {
    files()[nameOf(path)].benchmarks.push_back(b);
    return b;
}

inline bool setMain(const char* path, int (*main)(int, char**)) {
    File& file = files()[nameOf(path)];
    file.main = main;
    ++file.mains;
    return true;
}

}  // namespace benchfiles

// A file's entry: `BENCH_MAIN(argc, argv) { ... }` where its own main was.
// The function's name is counted, so that files compiled as one unit (the
// build's unity batches) each keep their own; __FILE__ is the file it is
// written in, also inside a batch.
#define BENCH_MAIN_NAMED(n, argc, argv)                                                          \
    static int benchMain##n(int argc, char** argv);                                                \
    [[maybe_unused]] static const bool benchMainSet##n = ::benchfiles::setMain(__FILE__, &benchMain##n); \
    static int benchMain##n(int argc, char** argv)
#define BENCH_MAIN_COUNTED(n, argc, argv) BENCH_MAIN_NAMED(n, argc, argv)
#define BENCH_MAIN(argc, argv) BENCH_MAIN_COUNTED(__COUNTER__, argc, argv)
