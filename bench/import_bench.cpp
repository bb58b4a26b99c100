// SPDX-License-Identifier: GPL-3.0-or-later
// Importing the 150-year Central Park record (GHCN-Daily, 4 MB): reading,
// gap search and writing ASCIDATA, CLIMATE and the note.
#include "ingest/import.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <zlib.h>

namespace {

namespace fs = std::filesystem;

// The record, uncompressed once into a directory of its own.
const fs::path& CentralPark() {
    static const fs::path file = [] {
        const fs::path dir = fs::temp_directory_path() / "tessaret-import-bench";
        fs::create_directories(dir);
        const fs::path out = dir / "USW00094728.dly";
        const std::string gz = std::string(TESSARET_BENCH_DATA) + "/ghcnd/USW00094728.dly.gz";
        gzFile in = gzopen(gz.c_str(), "rb");
        if (in == nullptr) {
            throw std::runtime_error("cannot open " + gz);
        }
        std::ofstream o(out, std::ios::binary);
        char buffer[1 << 16];
        int n = 0;
        while ((n = gzread(in, buffer, sizeof buffer)) > 0) {
            o.write(buffer, n);
        }
        gzclose(in);
        return out;
    }();
    return file;
}

void BM_ImportCentralPark(benchmark::State& state) {
    using namespace tessaret::ingest;
    const fs::path& file = CentralPark();
    ImportOptions options;
    options.Force = true;
    for (auto _ : state) {
        const ImportPlan plan = PlanImport(file, "NYC", options);
        WriteImport(file.parent_path(), plan, options, "bench");
        benchmark::DoNotOptimize(plan.Written);
    }
}
BENCHMARK(BM_ImportCentralPark)->Unit(benchmark::kMillisecond);

} // namespace
