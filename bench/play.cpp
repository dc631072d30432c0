// Play in the real game program: the program as built, in a fresh copy of
// its folder, in a window on the X display given ($DISPLAY; xvfb-run works),
// on the real OpenGL device with its own pacing and the vertical
// synchronisation its options.ini asks for, sound on SDL's dummy driver.
//
// What is scripted is the player's part, by a probe library preloaded into
// the program (libtolmaric_play_probe.so, beside this one; the program is
// not changed): mouse events put into SDL's queue click from the main menu
// to the new game of pack 1, the engine's random generator is seeded with 7
// when play begins, and then the test bot plays level 1, shown the field
// read from the program's own records, with lives topped up so that it never
// runs out. The probe also notes every present and counts, in every 4th
// frame, the pixels the driver drew with blending off, the normal blend and
// the additive one (the driver's own sample counts).
//
//   bench_play [runs [play seconds [other bin folder]]]
//
// Over the play seconds (20 by default) of each run (5 by default) it
// measures: frames a second, the frame interval's p50 / p99 / max, the
// processor time per frame of the main thread and of the whole process
// (the driver's threads included), the fill per frame in frames' worth of
// 800 x 600 by blend mode, and the peak memory (VmHWM); it prints min /
// median / max of the runs. With another bin folder (another build's) both
// builds take turns, run after run, which one goes first alternating, and
// the ratios this build / other build of each round are printed too.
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

constexpr int kFillEvery = 4;
constexpr double kFramePixels = 800.0 * 600.0;

struct Run {
  bool ok = false;
  bool stayed_in_play = true;                 // the level did not end meanwhile
  double fps = 0, p50 = 0, p99 = 0, max = 0;  // intervals in ms
  double main_cpu = 0, process_cpu = 0;       // ms per frame
  double opaque = 0, blended = 0, additive = 0, fill = 0;  // frames' worth
  double peak_mb = 0;
  std::string error;
};

Run PlayOnce(const fs::path& bin, const fs::path& probe, double play_seconds) {
  Run run;
  char name[] = "/tmp/tolmaric_play_XXXXXX";
  if (!mkdtemp(name)) return run;
  const fs::path folder = name;
  if (!MakeProgramFolder(bin, folder, -1)) {
    fs::remove_all(folder);
    run.error = "no program folder";
    return run;
  }
  ProgramRun program =
      StartProgram(folder, probe,
                   {"TOLMARIC_PROBE_SEED=7",
                    "TOLMARIC_PROBE_FILL_EVERY=" + std::to_string(kFillEvery)});
  if (program.pid < 0) {
    fs::remove_all(folder);
    run.error = "no start";
    return run;
  }
  // Loading, the intro and the menus to the level take about 20 s in a
  // release build.
  double give_up = Now() + 180;
  bool playing = false;
  double start_cpu = 0, start_main = 0;
  std::vector<double> presents;
  double fill[3] = {0, 0, 0};
  int fill_frames = 0;
  std::string line;
  while (NextProbeLine(&program, give_up, &line)) {
    if (line.size() < 2) continue;
    const char kind = line[0];
    if (kind == 'E') {
      run.error = line.substr(2);
      break;
    }
    if (kind == 'S') {
      playing = true;
      continue;
    }
    if (!playing) continue;
    const double t = 1e-9 * std::atof(line.c_str() + 2);
    if (kind == 'C') {
      run.stayed_in_play = false;
    } else if (kind == 'F') {
      long long at = 0;
      unsigned long long n[3] = {0, 0, 0};
      if (sscanf(line.c_str(), "F %lld %llu %llu %llu", &at, &n[0], &n[1], &n[2]) == 4 &&
          !presents.empty() && 1e-9 * static_cast<double>(at) >= presents.front()) {
        for (int k = 0; k < 3; ++k) fill[k] += static_cast<double>(n[k]);
        ++fill_frames;
      }
    } else if (kind == 'P') {
      if (presents.empty()) {
        start_cpu = CpuSeconds(program.stat_path);
        start_main = CpuSeconds(program.main_stat_path);
        give_up = t + play_seconds + 30;
      }
      presents.push_back(t);
      if (t - presents.front() >= play_seconds) break;
    }
  }
  if (presents.size() > 2 && presents.back() - presents.front() >= play_seconds) {
    const int frames = static_cast<int>(presents.size()) - 1;
    std::vector<double> intervals;
    for (size_t i = 1; i < presents.size(); ++i)
      intervals.push_back(1e3 * (presents[i] - presents[i - 1]));
    run.fps = frames / (presents.back() - presents.front());
    run.p50 = Percentile(intervals, 0.5);
    run.p99 = Percentile(intervals, 0.99);
    run.max = *std::max_element(intervals.begin(), intervals.end());
    run.process_cpu = 1e3 * (CpuSeconds(program.stat_path) - start_cpu) / frames;
    run.main_cpu = 1e3 * (CpuSeconds(program.main_stat_path) - start_main) / frames;
    run.peak_mb = PeakMegabytes(program.pid);
    if (fill_frames > 0) {
      run.opaque = fill[0] / fill_frames / kFramePixels;
      run.blended = fill[1] / fill_frames / kFramePixels;
      run.additive = fill[2] / fill_frames / kFramePixels;
      run.fill = run.opaque + run.blended + run.additive;
    }
    run.ok = true;
  } else if (run.error.empty()) {
    run.error = playing ? "the program ended in play" : "play never began";
  }
  StopProgram(&program);
  fs::remove_all(folder);
  return run;
}

struct Figure {
  const char* what;
  double Run::*field;
  const char* format;
};

const Figure kFigures[] = {
    {"frames a second", &Run::fps, "%.2f"},
    {"frame interval p50 (ms)", &Run::p50, "%.2f"},
    {"frame interval p99 (ms)", &Run::p99, "%.2f"},
    {"frame interval max (ms)", &Run::max, "%.2f"},
    {"CPU per frame, main thread (ms)", &Run::main_cpu, "%.2f"},
    {"CPU per frame, process (ms)", &Run::process_cpu, "%.2f"},
    {"fill per frame, opaque (frames)", &Run::opaque, "%.2f"},
    {"fill per frame, blended (frames)", &Run::blended, "%.2f"},
    {"fill per frame, additive (frames)", &Run::additive, "%.2f"},
    {"fill per frame, all (frames)", &Run::fill, "%.2f"},
    {"peak memory (MB)", &Run::peak_mb, "%.1f"},
};

void Report(const std::string& build, const std::vector<Run>& runs) {
  std::vector<double> column;
  int ok = 0, in_play = 0;
  for (const Run& r : runs) {
    ok += r.ok;
    in_play += r.ok && r.stayed_in_play;
  }
  std::printf(
      "%s: %d of %zu runs played (%d stayed in play)     min    median       max\n",
      build.c_str(), ok, runs.size(), in_play);
  for (const Figure& f : kFigures) {
    column.clear();
    for (const Run& r : runs)
      if (r.ok) column.push_back(r.*f.field);
    PrintSpread(f.what, column, f.format);
  }
}

// This build / the other, round by round, for the rounds both played.
void ReportRatios(const std::vector<Run>& mine, const std::vector<Run>& other) {
  std::printf(
      "this build / other build, by round                   min    median       max\n");
  for (const Figure& f : kFigures) {
    std::vector<double> ratios;
    for (size_t i = 0; i < mine.size() && i < other.size(); ++i)
      if (mine[i].ok && other[i].ok && other[i].*f.field > 0)
        ratios.push_back(mine[i].*f.field / (other[i].*f.field));
    if (ratios.empty())
      std::printf("  %-36s none (the other build has none)\n", f.what);
    else
      PrintSpread(f.what, ratios, "%.3f");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const double play_seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 20.0;
  std::vector<fs::path> builds;
  if (!bench::ChooseBuilds("bench_play", argc, argv, &builds)) return 2;
  const fs::path probe = builds[0] / "libtolmaric_play_probe.so";
  std::vector<std::vector<Run>> results(builds.size());
  for (int r = 0; r < runs; ++r)
    for (size_t turn = 0; turn < builds.size(); ++turn) {
      const size_t b = (turn + static_cast<size_t>(r)) % builds.size();
      Run run = PlayOnce(builds[b], probe, play_seconds);
      std::fprintf(stderr, "run %d %s: %s%s %.2f ms a frame\n", r + 1, builds[b].c_str(),
                   run.ok ? "ok" : "failed: ", run.error.c_str(), run.process_cpu);
      results[b].push_back(run);
    }
  bool all_played = true;
  for (size_t b = 0; b < builds.size(); ++b) {
    Report(builds[b].string(), results[b]);
    for (const Run& r : results[b]) all_played &= r.ok;
  }
  if (builds.size() > 1) ReportRatios(results[0], results[1]);
  return all_played ? 0 : 1;
}
