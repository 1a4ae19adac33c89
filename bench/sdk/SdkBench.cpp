#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Core.hpp"
#include "engine/java/Java.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Settings.hpp"
#include "sdk/DadianMessage.hpp"
#include "sdk/QIVADHelper.hpp"
#include "sdk/QIVAnalytics.hpp"

using namespace engine;

namespace {

// One world for every benchmark: a scene with the facade, the JVM with the stand-in SDK.
QIVADHelper* Facade() {
  static QIVADHelper* helper = [] {
    Debug::SetEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / "skid_bench_sdk";
    std::filesystem::create_directories(dir);
    Application::SetPersistentDataPath(dir.string());
    Settings::Override("sdkClassPath", STANDIN_SDK);
    Settings::Override("analysisUrl", "http://127.0.0.1:1/analysis.php");
    Engine::Get().Init();
    return QIVADHelper::Instance();
  }();
  return helper;
}

void ClearRecords() {
  QIVAnalytics::ClearSent();
  java::Class::Find("standin.Calls").CallStatic("clear");
}

// What a screen pays for one event: the bundle, two puts and the static call.
void BM_AnalyticsClickRecordInt(benchmark::State& state) {
  if (!Facade()->IsEnvReady()) return state.SkipWithError("the stand-in SDK is not on the class path");
  int n = 0;
  for (auto _ : state) {
    QIVAnalytics::ClickRecordInt(DadianMessage::_00010, ++n, QIVAnalytics::AnalyticsType::logEventThenFlush);
    if ((n & 1023) == 0) {
      state.PauseTiming();
      ClearRecords();
      state.ResumeTiming();
    }
  }
  ClearRecords();
}
BENCHMARK(BM_AnalyticsClickRecordInt);

// The cheapest call through the bridge: a static method with one int.
void BM_AnalyticsClickNoBundle(benchmark::State& state) {
  if (!Facade()->IsEnvReady()) return state.SkipWithError("the stand-in SDK is not on the class path");
  int n = 0;
  for (auto _ : state) {
    QIVAnalytics::Click(QIVAnalytics::AnalyticsType::logEvent);
    if ((++n & 1023) == 0) {
      state.PauseTiming();
      ClearRecords();
      state.ResumeTiming();
    }
  }
  ClearRecords();
}
BENCHMARK(BM_AnalyticsClickNoBundle);

// What every frame pays: the hand-back with no advert event raised.
void BM_HandBackNoEvents(benchmark::State& state) {
  QIVADHelper* h = Facade();
  h->adRewardShowedCallback = [] {};
  for (auto _ : state) h->HandBack();
}
BENCHMARK(BM_HandBackNoEvents);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Engine::Get().Shutdown();  // the scene goes before the statics it uses
  return 0;
}
