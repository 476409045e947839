#include "behaviour/behaviour.h"
#include "scene/loadimageset.h"
#include "scene/scenemodel.h"

#include "petfakes/petfixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <random>

// One tick of n pets living their own lives (real random draws, falls, walks, climbs, timed actions).
static void BM_BehaviourTick(benchmark::State &state)
{
    PetWorld w;
    std::mt19937 engine(7);
    w.context.random.setDraw([&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); });
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        CreatePet(w.context);
    for (int i = 0; i < 200; ++i) // past the first fall, into a mix of actions
        BehaviourTick(w.context);
    for (auto _ : state)
        BehaviourTick(w.context);
    state.counters["pets"] = n;
}
BENCHMARK(BM_BehaviourTick)->Arg(1)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same tick against the program's own scene model, with the built-in animations: decoding is
// shared, so what is measured is the model's locking, moves and frame bookkeeping.
static void BM_BehaviourTickRealScene(benchmark::State &state)
{
    PetWorld w;
    SceneModel model;
    w.context.scene = &model;
    LoadImageSet(w.context.images, w.context.paths, *w.context.config);
    std::mt19937 engine(7);
    w.context.random.setDraw([&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); });
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        CreatePet(w.context);
    for (int i = 0; i < 200; ++i)
        BehaviourTick(w.context);
    for (auto _ : state)
        BehaviourTick(w.context);
    state.counters["pets"] = n;
    w.context.scene = &w.scene; // the model goes before the world
}
BENCHMARK(BM_BehaviourTickRealScene)->Arg(1)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // picture decoding loads Qt's image plugins
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
