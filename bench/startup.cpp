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
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// User and system time of a process or of one of its threads, in seconds.
double CpuSeconds(const std::string& stat_path) {
  std::ifstream in(stat_path);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// VmHWM of a process, in megabytes.
double PeakMegabytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

struct Run {
  bool ok = false;
  double loading_end = 0, menu = 0;           // seconds after exec
  double loading_cpu = 0;                     // process time to the main loop's start
  double fps = 0, p50 = 0, p99 = 0, max = 0;  // menu frames, intervals in ms
  double main_cpu = 0, process_cpu = 0;       // ms per menu frame
  double peak_mb = 0;                         // at the end of the menu's seconds
};

bool MakeProgramFolder(const fs::path& bin, const fs::path& folder, bool vsync) {
  std::error_code error;
  fs::create_directories(folder, error);
  for (const char* file : {"Tolmaric", "libtolmaric_audio.so"})
    fs::copy_file(bin / file, folder / file, error);
  for (const char* link : {"Data", "objects"})
    fs::create_directory_symlink(fs::canonical(bin / link), folder / link, error);
  fs::copy(bin / "Settings", folder / "Settings", fs::copy_options::recursive, error);
  if (error) return false;
  std::ifstream in(bin / "options.ini");
  std::ofstream out(folder / "options.ini");
  std::string line;
  while (std::getline(in, line))
    out << (line.rfind("VSYNC=", 0) == 0 ? std::string("VSYNC=") + (vsync ? "1" : "0")
                                         : line)
        << '\n';
  std::ofstream(folder / "Settings" / "players.ini")
      << "[Global]\nTotal=1\nActive=1\n\n[Player01]\nName=Bench\n";
  return fs::exists(folder / "Tolmaric");
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

Run StartOnce(const fs::path& bin, const fs::path& probe, bool vsync,
              double menu_seconds) {
  Run run;
  char name[] = "/tmp/tolmaric_startup_XXXXXX";
  if (!mkdtemp(name)) return run;
  const fs::path folder = name;
  if (!MakeProgramFolder(bin, folder, vsync)) {
    fs::remove_all(folder);
    return run;
  }
  int fds[2];
  if (pipe(fds) != 0) return run;
  const double exec_time = Now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (chdir(folder.c_str()) != 0) _exit(127);
    setenv("TOLMARIC_PROBE_FD", std::to_string(fds[1]).c_str(), 1);
    setenv("LD_PRELOAD", probe.c_str(), 1);
    if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The single-instance lock lives there: another copy of the game running
    // on the machine neither stops this one nor is stopped by it.
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    signal(SIGINT, SIG_DFL);  // a shell may have left it ignored
    execl("./Tolmaric", "Tolmaric", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
  const std::string main_stat =
      "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat";

  bool seen_loading = false, main_loop = false, intro_gone = false;
  double last_loading = 0, menu_start_cpu = 0, menu_start_main = 0;
  std::vector<double> menu_presents;
  std::string pending;
  const double give_up = exec_time + 60;
  while (Now() < give_up) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[4096];
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;  // the program ended
    pending.append(buffer, static_cast<size_t>(n));
    size_t end;
    bool done = false;
    while ((end = pending.find('\n')) != std::string::npos) {
      const char kind = pending[0];
      const double t = 1e-9 * std::atof(pending.c_str() + 2);
      pending.erase(0, end + 1);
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
        if (t - menu_presents.front() >= menu_seconds) {
          done = true;
          break;
        }
      }
    }
    if (done) break;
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
    run.peak_mb = PeakMegabytes(pid);
    run.ok = true;
  }
  kill(pid, SIGINT);
  int status = 0;
  for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(100000);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  close(fds[0]);
  fs::remove_all(folder);
  return run;
}

void PrintSpread(const char* what, std::vector<double> v, const char* format) {
  std::sort(v.begin(), v.end());
  std::printf("  %-36s", what);
  if (v.empty()) {
    std::printf("no runs\n");
    return;
  }
  char text[64];
  for (double x : {v.front(), v[v.size() / 2], v.back()}) {
    std::snprintf(text, sizeof text, format, x);
    std::printf(" %9s", text);
  }
  std::printf("\n");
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
  const fs::path here = fs::canonical("/proc/self/exe").parent_path();
  const fs::path probe = here / "libtolmaric_present_probe.so";
  std::vector<fs::path> builds = {here};
  if (argc > 3) builds.push_back(fs::absolute(argv[3]));
  if (!getenv("DISPLAY")) {
    std::fprintf(stderr, "bench_startup: no X display (run it under xvfb-run)\n");
    return 2;
  }
  for (const fs::path& bin : builds)
    if (!fs::exists(bin / "Tolmaric")) {
      std::fprintf(stderr, "bench_startup: no game program in %s\n", bin.c_str());
      return 2;
    }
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
