// Run by hand from a build without sanitizers:
//   bench/pc_model/pc_model_fir_bench
// BM_Design256WithResponse: what the FIR designer does on the user-interface thread after every
// change of a setting: a 256-tap Kaiser band-pass design and its 4096-point response.
#include "FirDesign.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_Design256WithResponse(benchmark::State& state)
{
    auto design = std::make_unique<FirDesign>();
    int step = 0;
    for (auto _ : state) {
        // Move the low-pass edge a little each time, as a spin does.
        DesignFir(*design, 256, kFirBandPass, kFirKaiser, 60, 10000 + (step++ % 50), 1000, false);
        benchmark::DoNotOptimize(design->level[1000]);
    }
}
BENCHMARK(BM_Design256WithResponse)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
