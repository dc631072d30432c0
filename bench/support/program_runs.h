// For the benchmarks that run the real game program: a fresh copy of a bin
// folder to run it in, its start with a probe library preloaded that writes
// lines to a pipe, the lines read back, its end, the processor time and peak
// memory the system counts for it, and the spreads of several runs printed.
// Depends on the C++ library and POSIX (fork, exec, pipes, /proc).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// Monotonic seconds.
double Now();

// User and system time of /proc/<pid>/stat or /proc/<pid>/task/<tid>/stat,
// in seconds.
double CpuSeconds(const std::string& stat_path);
// VmHWM of a process, in megabytes.
double PeakMegabytes(pid_t pid);

// The program, its audio layer and settings copied from bin into folder, the
// data linked; a player named "Bench" is present. vsync 0 or 1 is written into
// the options; -1 keeps what they say.
bool MakeProgramFolder(const std::filesystem::path& bin,
                       const std::filesystem::path& folder, int vsync);

// A running game program started by StartProgram.
struct ProgramRun {
  pid_t pid = -1;
  int probe_fd = -1;  // read end of the probe's pipe
  std::string pending;
  std::string stat_path, main_stat_path;  // the process and its main thread
};

// Starts ./Tolmaric in folder (its single-instance lock there too, sound on
// the dummy driver unless SDL_AUDIODRIVER says otherwise) with the probe
// preloaded and TOLMARIC_PROBE_FD naming the pipe; extra_env are NAME=value
// pairs for the probe. pid -1 when it could not start.
ProgramRun StartProgram(const std::filesystem::path& folder,
                        const std::filesystem::path& probe,
                        const std::vector<std::string>& extra_env = {});
// The probe's next line (without its newline); false when the program ended
// or the deadline (Now()) passed.
bool NextProbeLine(ProgramRun* run, double deadline, std::string* line);
// Asks the program to end as the system does (SIGINT), kills it after 5 s.
void StopProgram(ProgramRun* run);

// The builds to run, this benchmark's own bin folder first and the one named
// by argv[3] after it; false, having said why, without a display or where a
// folder holds no game program.
bool ChooseBuilds(const char* name, int argc, char** argv,
                  std::vector<std::filesystem::path>* builds);

// The value at p (0..1) of the sorted values, 0 for none.
double Percentile(std::vector<double> v, double p);
// "  what   min median max" with format for each; "no runs" for none.
void PrintSpread(const char* what, std::vector<double> v, const char* format);

}  // namespace bench
