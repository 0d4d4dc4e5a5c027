// What the operator's metrics add to each spin: the per-machine counters, the players seen and the
// route's answer count and latency, from 8 threads at once as the game-work threads do.
#include <benchmark/benchmark.h>

#include "game/ServiceMetrics.h"

namespace {

server::ServiceMetrics& sharedMetrics() {
    static server::ServiceMetrics metrics;
    static server::RouteFigures& route = metrics.addRoute("/game/app/lanterna+.spin");
    (void)route;
    return metrics;
}

void BM_MetricsOfOneSpin(benchmark::State& state) {
    server::ServiceMetrics& metrics = sharedMetrics();
    server::RouteFigures& route = const_cast<server::RouteFigures&>(metrics.routes().front());
    int64_t player = state.thread_index() * 100000;
    for (auto _ : state) {
        metrics.recordSpin(113, ++player % 40000, 100, 250, 1'800'000'000);
        route.record(200, 180);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MetricsOfOneSpin)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
