/*
 * Helpers that a benchmark calls in order: MakeProgramFolder prepares a throwaway copy of a bin
 * folder, StartProgram forks the game there with the probe preloaded and keeps the pipe's read end
 * in a ProgramRun, NextProbeLine turns that pipe into lines, and StopProgram ends and reaps the
 * child. CpuSeconds and PeakMegabytes read the /proc paths and pid that ProgramRun holds, so they
 * must run before StopProgram. Percentile, PrintSpread and ChooseBuilds handle the runs' numbers
 * and the command line.
 */
#include "bench/support/program_runs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace bench {

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

double CpuSeconds(const std::string& stat_path) {
  std::ifstream in(stat_path);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // The search starts from the last ')' because the program's name inside the parentheses may
  // itself hold spaces or ')'; an unreadable file gives empty text and 0.
  size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  // Skipping ") " puts the stream at field 3, the state; fields 14 and 15 are utime and stime in
  // clock ticks.
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double PeakMegabytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

bool MakeProgramFolder(const fs::path& bin, const fs::path& folder, int vsync) {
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
    out << (vsync >= 0 && line.rfind("VSYNC=", 0) == 0
                ? std::string("VSYNC=") + (vsync ? "1" : "0")
                : line)
        << '\n';
  // Written after the Settings copy, so it replaces whatever players.ini the bin folder had.
  std::ofstream(folder / "Settings" / "players.ini")
      << "[Global]\nTotal=1\nActive=1\n\n[Player01]\nName=Bench\n";
  return fs::exists(folder / "Tolmaric");
}

ProgramRun StartProgram(const fs::path& folder, const fs::path& probe,
                        const std::vector<std::string>& extra_env) {
  ProgramRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // _exit rather than exit, so the child never flushes the parent's stdio buffers or runs its
    // exit handlers.
    if (chdir(folder.c_str()) != 0) _exit(127);
    // The write end is left open across exec, and the probe finds it by this number.
    setenv("TOLMARIC_PROBE_FD", std::to_string(fds[1]).c_str(), 1);
    setenv("LD_PRELOAD", probe.c_str(), 1);
    for (const std::string& pair : extra_env) {
      size_t eq = pair.find('=');
      if (eq != std::string::npos)
        setenv(pair.substr(0, eq).c_str(), pair.c_str() + eq + 1, 1);
    }
    // Checked after extra_env, so a pair given there wins over the dummy driver.
    if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The single-instance lock lives there: another copy of the game running
    // on the machine neither stops this one nor is stopped by it.
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    signal(SIGINT, SIG_DFL);  // a shell may have left it ignored
    execl("./Tolmaric", "Tolmaric", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent must drop its write end, or read would never see end of file when the game exits.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return run;
  }
  run.pid = pid;
  run.probe_fd = fds[0];
  run.stat_path = "/proc/" + std::to_string(pid) + "/stat";
  // The main thread's id equals the pid, so this is the main thread's own counters.
  run.main_stat_path =
      "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat";
  return run;
}

bool NextProbeLine(ProgramRun* run, double deadline, std::string* line) {
  for (;;) {
    size_t end = run->pending.find('\n');
    if (end != std::string::npos) {
      line->assign(run->pending, 0, end);
      run->pending.erase(0, end + 1);
      return true;
    }
    // Whole lines already buffered are handed out even after the deadline; a trailing part without
    // a newline is dropped once the pipe closes.
    if (run->probe_fd < 0 || Now() >= deadline) return false;
    pollfd p{run->probe_fd, POLLIN, 0};
    // The 100 ms timeout makes the deadline checked at least that often.
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[4096];
    ssize_t n = read(run->probe_fd, buffer, sizeof buffer);
    if (n <= 0) return false;  // the program ended
    run->pending.append(buffer, static_cast<size_t>(n));
  }
}

void StopProgram(ProgramRun* run) {
  if (run->pid > 0) {
    kill(run->pid, SIGINT);
    int status = 0;
    // Up to 50 waits of 100 ms, about 5 s, before the kill.
    for (int i = 0; i < 50 && waitpid(run->pid, &status, WNOHANG) == 0; ++i)
      usleep(100000);
    if (waitpid(run->pid, &status, WNOHANG) == 0) {
      kill(run->pid, SIGKILL);
      waitpid(run->pid, &status, 0);
    }
  }
  // Resetting both fields makes a second call do nothing.
  if (run->probe_fd >= 0) close(run->probe_fd);
  run->pid = -1;
  run->probe_fd = -1;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Nearest rank rounded: for 10 values, p 0.5 gives index 5 (the upper middle) and p 0.99 gives
  // 9.41, so index 9, the largest.
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

void PrintSpread(const char* what, std::vector<double> v, const char* format) {
  std::sort(v.begin(), v.end());
  std::printf("  %-36s", what);
  if (v.empty()) {
    std::printf("no runs\n");
    return;
  }
  char text[64];
  // For an even count the median shown is the upper of the two middle values.
  for (double x : {v.front(), v[v.size() / 2], v.back()}) {
    std::snprintf(text, sizeof text, format, x);
    std::printf(" %9s", text);
  }
  std::printf("\n");
}

bool ChooseBuilds(const char* name, int argc, char** argv,
                  std::vector<std::filesystem::path>* builds) {
  namespace fs = std::filesystem;
  // The folder of the running benchmark itself; argv[3] is resolved against the current directory.
  builds->assign({fs::canonical("/proc/self/exe").parent_path()});
  if (argc > 3) builds->push_back(fs::absolute(argv[3]));
  if (!getenv("DISPLAY")) {
    std::fprintf(stderr, "%s: no X display (run it under xvfb-run)\n", name);
    return false;
  }
  for (const fs::path& bin : *builds)
    if (!fs::exists(bin / "Tolmaric")) {
      std::fprintf(stderr, "%s: no game program in %s\n", name, bin.c_str());
      return false;
    }
  return true;
}

}  // namespace bench
