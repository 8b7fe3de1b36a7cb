// Run by hand from a build without sanitizers:
//   bench/pc_model/pc_model_filter_bench
// BM_DragStep: one band point moved on the graph (the band's curve recomputed) and its channel's
// summed curve brought up to date, as the graph does for every mouse move.
// BM_TwelveChannelsAfterRead: every band record of twelve output channels taken into the model, the
// crossovers set as a whole-device read sets them, and every channel's summed curve recomputed.
#include "KTVEQ.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

const CRect kPlot(35, 10, 35 + 660, 10 + 300);

void BM_DragStep(benchmark::State& state)
{
    DataSynced = 0;
    CKTVEQ eq;
    eq.BuildOutputEq(30, 32, 9, 20, 20000);
    eq.SetGraphRect(kPlot);
    for (int i = 0; i < 31; ++i)
        eq.At(i)->SetGainCode(150 + 3 * i);
    eq.UpdateSumCurve();
    DataSynced = 1;
    CFilter* band = eq.At(17);
    band->BeginDrag(band->GetBandPointRect().CenterPoint());
    const CPoint start = band->GetBandPointRect().CenterPoint();
    int step = 0;
    for (auto _ : state) {
        // A small circle of mouse moves, so every step changes frequency or gain.
        const int dx = (step % 8) * 3;
        const int dy = ((step / 8) % 4) * 7;
        ++step;
        benchmark::DoNotOptimize(band->DragBandPoint(CPoint(start.x + dx, start.y - dy)));
        eq.UpdateSumCurve();
        benchmark::DoNotOptimize(eq.GetSumPoints()[120]);
    }
    DataSynced = 0;
}
BENCHMARK(BM_DragStep);

void BM_TwelveChannelsAfterRead(benchmark::State& state)
{
    DataSynced = 0;
    std::vector<std::unique_ptr<CKTVEQ>> channels;
    for (int c = 0; c < kOutputChannels; ++c) {
        channels.push_back(std::make_unique<CKTVEQ>());
        channels.back()->BuildOutputEq(30, 32, 7, 20, 20000);
        channels.back()->SetGraphRect(kPlot);
    }
    int pass = 0;
    for (auto _ : state) {
        // Each pass reads different values, so nothing is left as it was.
        const int shift = pass++ % 2;
        for (int c = 0; c < kOutputChannels; ++c) {
            CKTVEQ& eq = *channels[c];
            for (int b = 0; b < 31; ++b) {
                const BandRecord r{static_cast<WORD>(IsoBandCentres[b] + shift),
                                   static_cast<WORD>(400 + 120 + (b * 7 + c) % 160 + shift), static_cast<WORD>(15 + b),
                                   0, static_cast<BYTE>(b == 0 ? 1 : b == 30 ? 2 : 0)};
                eq.SetBandFromRecord(r, b);
            }
            CFilter* crossovers[2] = {eq.GetHighPass(), eq.GetLowPass()};
            const int freqs[2] = {40 + c + shift, 12000 - c - shift};
            for (int k = 0; k < 2; ++k) {
                crossovers[k]->SetFreq(freqs[k], FALSE);
                crossovers[k]->SetFamily(c % 3, FALSE);
                crossovers[k]->SetSlope((c + k + shift) % 8, FALSE);
                crossovers[k]->StepSentFreq(0);
            }
            eq.UpdateSumCurve();
            benchmark::DoNotOptimize(eq.GetSumPoints()[120]);
        }
    }
}
BENCHMARK(BM_TwelveChannelsAfterRead)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
