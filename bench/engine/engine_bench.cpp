// Benchmarks: one frame with 1,000 behaviours and 100 pending timers; a bus post to 8 listeners.
#include <benchmark/benchmark.h>

#include "bench/engine/alloc_counter.h"
#include "game/core/event_dispatcher.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

using namespace oru;

class Busy : public Behaviour {
  public:
    int frames = 0;
    void Update() override { ++frames; }
    void Ping() { ++frames; }

  protected:
    // Invoke finds a method by its text name, so Ping must be listed here for the timers to reach
    // it. The table is built once, on the first call, and shared by all instances.
    const MethodTable& Methods() const override {
        static const auto t = MethodTable::Of<Busy>({{"Ping", &Busy::Ping}});
        return t;
    }
};

// Shared by both benchmarks; the fixed seed keeps random choices equal between runs.
EngineOptions Options() {
    EngineOptions o;
    o.inMemoryPreferences = true;
    o.randomSeed = 1;
    return o;
}

void BM_FrameWith1000BehavioursAnd100Timers(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine(Options());
    Scene& s = engine.CreateLiveScene("Bench");
    std::vector<Busy*> busy;
    for (int i = 0; i < 1000; ++i) busy.push_back(&s.CreateObject("B").AddComponent<Busy>());
    // 100 timers that stay pending (due far ahead) plus a repeating one that fires each frame.
    for (int i = 0; i < 100; ++i) busy[static_cast<std::size_t>(i)]->Invoke("Ping", 1e9);
    // The period equals the step below, so this timer comes due again with each frame.
    busy[0]->InvokeRepeating("Ping", 0, 1.0 / 60);
    // One frame runs before timing starts, which keeps first-frame work out of the measurement.
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.counters["behaviours"] = static_cast<double>(engine.BehaviourCount());
    state.counters["timers"] = static_cast<double>(engine.PendingTimerCount());
}
BENCHMARK(BM_FrameWith1000BehavioursAnd100Timers);

class Listener : public Behaviour {
  public:
    int heard = 0;
    // Adding up the length makes each listener really read the posted string.
    void Hear(Component*, const game::BusParam& p) { heard += static_cast<int>(p.AsString().size()); }
};

void BM_PostTo8Listeners(benchmark::State& state) {
    Log::SetConsole(false);
    Engine engine(Options());
    Scene& s = engine.CreateLiveScene("Bench");
    auto& bus = game::EventDispatcher::Instance();
    for (int i = 0; i < 8; ++i) {
        auto& l = s.CreateObject("L").AddComponent<Listener>();
        bus.RegisterListener(game::EventID::OnAddTextChatOutput,
                             game::BusListener::Member(&l, &Listener::Hear));
    }
    const std::string line = "A line long enough that copying it would have to allocate memory.";
    // Read after the engine, the listeners and the line exist, so their allocations are not
    // counted.
    const std::size_t before = bench::AllocationCount();
    std::size_t posts = 0;
    for (auto _ : state) {
        game::EventDispatcherExtension::PostEvent(nullptr, game::EventID::OnAddTextChatOutput, line);
        ++posts;
    }
    // Taken before the counters are filled in, because adding a counter may itself allocate.
    const std::size_t allocations = bench::AllocationCount() - before;
    state.counters["allocations_per_post"] =
        posts ? static_cast<double>(allocations) / static_cast<double>(posts) : 0;
    // The raw count is tested, not the average: one allocation in a million posts would show as
    // 0.000001 and still fail the run.
    if (allocations != 0) state.SkipWithError("a post allocated memory");
}
BENCHMARK(BM_PostTo8Listeners);

}  // namespace

// Supplies main, which runs the benchmarks registered above.
BENCHMARK_MAIN();
