// Start-up of the real game program, from exec to the end of its loading
// and to the main menu's first frame, with a player present, with vertical
// synchronisation on and off; then a few seconds of the main menu: frames a
// second, the frame interval's p50 / p99 / max, the processor time per
// frame (main thread and whole process) and the peak memory. Each run
// starts the program in a fresh copy of its folder on the X display given
// ($DISPLAY; xvfb-run works) with a probe loaded beside it that notes every
// present and every texture deleted. Loading frames are the presents that
// moved the mouse to the corner; the menu's first frame is the first
// present after the intro's pictures are deleted.
//
//   bench_startup [runs [menu seconds [other bin folder]]]
//
// With another bin folder (another build's) both builds take turns, run
// after run, so a change of load falls on both. Prints min / median / max
// of the runs.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/program_runs.h"

namespace fs = std::filesystem;
using namespace bench;

namespace {

struct Run {
  bool ok = false;
  double loading_end = 0, menu = 0;           // seconds after exec
  double loading_cpu = 0;                     // process time to the main loop's start
  double fps = 0, p50 = 0, p99 = 0, max = 0;  // menu frames, intervals in ms
  double main_cpu = 0, process_cpu = 0;       // ms per menu frame
  double peak_mb = 0;                         // at the end of the menu's seconds
};

Run StartOnce(const fs::path& bin, const fs::path& probe, bool vsync,
              double menu_seconds) {
  Run run;
  char name[] = "/tmp/tolmaric_startup_XXXXXX";
  if (!mkdtemp(name)) return run;
  const fs::path folder = name;
  if (!MakeProgramFolder(bin, folder, vsync ? 1 : 0)) {
    fs::remove_all(folder);
    return run;
  }
  const double exec_time = Now();
  ProgramRun program = StartProgram(folder, probe);
  if (program.pid < 0) {
    fs::remove_all(folder);
    return run;
  }
  const std::string& stat = program.stat_path;
  const std::string& main_stat = program.main_stat_path;

  bool seen_loading = false, main_loop = false, intro_gone = false;
  double last_loading = 0, menu_start_cpu = 0, menu_start_main = 0;
  std::vector<double> menu_presents;
  const double give_up = exec_time + 60;
  std::string line;
  while (NextProbeLine(&program, give_up, &line)) {
    if (line.empty()) continue;
    const char kind = line[0];
    const double t = 1e-9 * std::atof(line.c_str() + 2);
    if (kind == 'L') {
      seen_loading = true;
      last_loading = t;
    } else if (kind == 'P' && seen_loading && !main_loop) {
      main_loop = true;
      run.loading_end = last_loading - exec_time;
      run.loading_cpu = CpuSeconds(stat);
    } else if (kind == 'D' && main_loop) {
      intro_gone = true;
    } else if (kind == 'P' && intro_gone) {
      if (menu_presents.empty()) {
        run.menu = t - exec_time;
        menu_start_cpu = CpuSeconds(stat);
        menu_start_main = CpuSeconds(main_stat);
      }
      menu_presents.push_back(t);
      if (t - menu_presents.front() >= menu_seconds) break;
    }
  }
  if (menu_presents.size() > 2) {
    const int frames = static_cast<int>(menu_presents.size()) - 1;
    std::vector<double> intervals;
    for (size_t i = 1; i < menu_presents.size(); ++i)
      intervals.push_back(1e3 * (menu_presents[i] - menu_presents[i - 1]));
    run.fps = frames / (menu_presents.back() - menu_presents.front());
    run.p50 = Percentile(intervals, 0.5);
    run.p99 = Percentile(intervals, 0.99);
    run.max = *std::max_element(intervals.begin(), intervals.end());
    run.process_cpu = 1e3 * (CpuSeconds(stat) - menu_start_cpu) / frames;
    run.main_cpu = 1e3 * (CpuSeconds(main_stat) - menu_start_main) / frames;
    run.peak_mb = PeakMegabytes(program.pid);
    run.ok = true;
  }
  StopProgram(&program);
  fs::remove_all(folder);
  return run;
}

void Report(const std::string& build, bool vsync, const std::vector<Run>& runs) {
  std::vector<Run> ok;
  for (const Run& r : runs)
    if (r.ok) ok.push_back(r);
  std::printf(
      "%s, vsync %s: %zu of %zu runs reached the menu      min    median       max\n",
      build.c_str(), vsync ? "on" : "off", ok.size(), runs.size());
  auto column = [&ok](double Run::*field) {
    std::vector<double> v;
    for (const Run& r : ok) v.push_back(r.*field);
    return v;
  };
  PrintSpread("exec to the end of loading (s)", column(&Run::loading_end), "%.2f");
  PrintSpread("exec to the menu's first frame (s)", column(&Run::menu), "%.2f");
  PrintSpread("processor time of loading (s)", column(&Run::loading_cpu), "%.2f");
  PrintSpread("menu frames a second", column(&Run::fps), "%.2f");
  PrintSpread("menu frame interval p50 (ms)", column(&Run::p50), "%.2f");
  PrintSpread("menu frame interval p99 (ms)", column(&Run::p99), "%.2f");
  PrintSpread("menu frame interval max (ms)", column(&Run::max), "%.2f");
  PrintSpread("menu CPU per frame, main (ms)", column(&Run::main_cpu), "%.2f");
  PrintSpread("menu CPU per frame, process (ms)", column(&Run::process_cpu), "%.2f");
  PrintSpread("peak memory in the menu (MB)", column(&Run::peak_mb), "%.1f");
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const double menu_seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 5.0;
  std::vector<fs::path> builds;
  if (!bench::ChooseBuilds("bench_startup", argc, argv, &builds)) return 2;
  const fs::path probe = builds[0] / "libtolmaric_present_probe.so";
  std::vector<std::vector<Run>> results(builds.size() * 2);
  for (int r = 0; r < runs; ++r)
    for (int vsync = 1; vsync >= 0; --vsync)
      for (size_t b = 0; b < builds.size(); ++b) {
        Run run = StartOnce(builds[b], probe, vsync == 1, menu_seconds);
        std::fprintf(stderr, "run %d %s vsync %d: %s menu %.2f s\n", r + 1,
                     builds[b].c_str(), vsync, run.ok ? "ok" : "failed", run.menu);
        results[b * 2 + static_cast<size_t>(vsync)].push_back(run);
      }
  for (size_t b = 0; b < builds.size(); ++b)
    for (int vsync = 1; vsync >= 0; --vsync)
      Report(builds[b].string(), vsync == 1, results[b * 2 + static_cast<size_t>(vsync)]);
  return 0;
}
