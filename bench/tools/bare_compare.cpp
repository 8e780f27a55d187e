// The figures that say whether lull is as quick as a bare window, side by side in one table:
//   start-up to the first presented frame (the program opens, draws one frame, presents it and
//   exits; wall time from spawn to exit), peak memory (VmHWM, the resident high-water mark),
//   the GPU frame mid-session at 540 × 960 and 1080 × 1920 against a frame that only clears,
//   the menu's frame against a clear at 1080 × 1920, the mid-session frame against the same frame
//   with the menu page switched off, the CPU per second of the menu left alone against the bare
//   window presenting at the same rate (frames counted at the swap by libswap_counter), where
//   valgrind is installed, the simulator's instructions per frame, and one simulation step of
//   2,000 live particles as a share of a 120 Hz frame (bench_particle_step).
// Every figure is the median of alternated runs (--runs starts, --frame-runs of the others), so a
// busy machine slows both sides alike; the ratio is the figure to read.
//   bare_compare --lull PATH --bare PATH --probe PATH [--swap-counter PATH] [--particles PATH]
//                [--runs N] [--frame-runs N] [--no-callgrind]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct RunResult {
  bool ok = false;
  double seconds = 0;
  long peakKiB = 0;  // ru_maxrss: the child's VmHWM
  std::string out;   // its standard output
};

double Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

RunResult Run(const std::vector<std::string>& args, const fs::path& outFile) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  RunResult r;
  pid_t pid = 0;
  const double t0 = Now();
  const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return r;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return r;
  r.seconds = Now() - t0;
  r.peakKiB = usage.ru_maxrss;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream f(outFile);
  std::stringstream ss;
  ss << f.rdbuf();
  r.out = ss.str();
  return r;
}

// The CPU time a running process has used so far (user + system, /proc), seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');  // the name may hold spaces
  if (close == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// "swaps N SECONDS" as libswap_counter keeps it.
bool Swaps(const fs::path& file, double& count, double& at) {
  std::ifstream f(file);
  std::string word;
  return static_cast<bool>(f >> word >> count >> at) && word == "swaps";
}

struct Steady {
  bool ok = false;
  double cpuPerSecond = 0, framesPerSecond = 0;
};

// A program left running with no input: its CPU per second and presented frames per second over
// `measure` seconds, after `settle` seconds; stopped with SIGTERM.
Steady RunSteady(const std::vector<std::string>& args, const std::string& counter, const fs::path& swapFile,
                 double settle, double measure) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) envs.emplace_back(*e);
  envs.push_back("LD_PRELOAD=" + counter);
  envs.push_back("LULL_SWAP_COUNT_FILE=" + swapFile.string());
  std::vector<char*> envp;
  for (std::string& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::error_code ec;
  fs::remove(swapFile, ec);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  Steady r;
  if (err != 0) return r;
  auto sleep = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
  sleep(settle);
  double n0 = 0, t0 = 0, n1 = 0, t1 = 0;
  const double c0 = CpuSeconds(pid);
  const bool first = Swaps(swapFile, n0, t0);
  sleep(measure);
  const double c1 = CpuSeconds(pid);
  const bool second = Swaps(swapFile, n1, t1);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!first || !second || c0 < 0 || c1 < 0 || t1 <= t0) return r;
  r.ok = true;
  r.cpuPerSecond = (c1 - c0) / measure;
  r.framesPerSecond = (n1 - n0) / (t1 - t0);
  return r;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// "frame_ms WALL CPU" from a probe's output.
bool FrameMs(const std::string& out, double& wall, double& cpu) {
  const size_t at = out.find("frame_ms ");
  return at != std::string::npos && std::sscanf(out.c_str() + at, "frame_ms %lf %lf", &wall, &cpu) == 2;
}

void Row(const char* figure, const std::string& lull, const std::string& bare, double ratio, const char* goal) {
  std::printf("%-36s %16s %16s %8.2fx   %s\n", figure, lull.c_str(), bare.c_str(), ratio, goal);
}

std::string Fmt(const char* f, double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, a);
  return buf;
}

// The alternated runs behind a row's medians, lull's and the reference's, in run order.
void Runs(const char* f, const std::vector<double>& lull, const std::vector<double>& bare) {
  auto list = [&](const std::vector<double>& v) {
    std::string out;
    for (double x : v) out += (out.empty() ? "" : ", ") + Fmt(f, x);
    return out;
  };
  std::printf("%-36s lull %s; against %s\n", "  (runs)", list(lull).c_str(), list(bare).c_str());
}

// Total instructions of a callgrind run ("summary:" line of its output file).
long long CallgrindTotal(const fs::path& file) {
  std::ifstream f(file);
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
      return std::atoll(line.c_str() + line.find(':') + 1);
  return -1;
}

std::string Which(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "");
  std::string dir;
  while (std::getline(ss, dir, ':'))
    if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0) return (fs::path(dir) / name).string();
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::string lull, bare, probe, particles, counter;
  // Starts of each program (README's performance account gives the figures of this many), and
  // alternated runs of each of the other measurements.
  int runs = 9, frameRuns = 5;
  bool callgrind = true;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--lull" && i + 1 < argc) lull = argv[++i];
    else if (a == "--bare" && i + 1 < argc)
      bare = argv[++i];
    else if (a == "--probe" && i + 1 < argc)
      probe = argv[++i];
    else if (a == "--particles" && i + 1 < argc)
      particles = argv[++i];
    else if (a == "--swap-counter" && i + 1 < argc)
      counter = argv[++i];
    else if (a == "--runs" && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--frame-runs" && i + 1 < argc)
      frameRuns = std::max(1, std::atoi(argv[++i]));
    else if (a == "--no-callgrind")
      callgrind = false;
    else {
      std::fprintf(stderr,
                   "usage: bare_compare --lull PATH --bare PATH --probe PATH [--swap-counter PATH] [--particles PATH] "
                   "[--runs N] "
                   "[--frame-runs N] [--no-callgrind]\n");
      return 2;
    }
  }
  if (lull.empty() || bare.empty() || probe.empty()) {
    std::fprintf(stderr, "bare_compare: --lull, --bare and --probe are needed\n");
    return 2;
  }

  // Everything lull writes (settings, logs, the sound cache) goes to a folder of this run.
  const fs::path work = fs::temp_directory_path() / ("lull_bench_" + std::to_string(getpid()));
  fs::create_directories(work);
  setenv("XDG_CACHE_HOME", (work / "cache").c_str(), 1);
  setenv("XDG_STATE_HOME", (work / "state").c_str(), 1);
  setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
  const fs::path quit = work / "quit.json";
  std::ofstream(quit) << R"({"scene": "exercise", "steps": [{"key": "escape", "down": true}]})";
  const fs::path out = work / "out.txt";
  const std::vector<std::string> lullStart = {lull, "--window", "540x960", "--script", quit.string()};
  const std::vector<std::string> bareStart = {bare, "--window", "540x960"};
  int status = 0;

  // First launches, each with caches and stored data of its own that do not exist yet, alternated
  // with the bare window; the first of them fills the cache the later starts read.
  RunResult cold;
  std::vector<double> coldMiB, coldBareMiB;
  for (int i = 0; i < frameRuns; ++i) {
    const fs::path home = i == 0 ? work : work / ("first" + std::to_string(i));
    setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    const RunResult c = Run(lullStart, out), b = Run(bareStart, out);
    if (!c.ok || !b.ok) {
      std::fprintf(stderr, "bare_compare: %s did not run\n", (c.ok ? bare : lull).c_str());
      return 1;
    }
    if (i == 0) cold = c;
    coldMiB.push_back(static_cast<double>(c.peakKiB) / 1024);
    coldBareMiB.push_back(static_cast<double>(b.peakKiB) / 1024);
  }
  setenv("XDG_CACHE_HOME", (work / "cache").c_str(), 1);
  setenv("XDG_STATE_HOME", (work / "state").c_str(), 1);
  setenv("XDG_DATA_HOME", (work / "data").c_str(), 1);
  // That launch quits before its worker has read or made every sound, so one run that lasts a few
  // seconds fills the cache; without it every measured start would synthesize in the background.
  const RunResult fill =
      Run({lull, "--window", "540x960", "--screenshot", (work / "fill.png").string(), "--after", "3"}, out);
  int clips = 0;
  std::error_code dirError;
  for (const auto& e : fs::directory_iterator(work / "cache" / "lull", dirError))
    clips += e.path().extension() == ".clip";
  if (!fill.ok || clips == 0) {
    std::fprintf(stderr, "bare_compare: the sound cache was not filled\n");
    return 1;
  }
  std::vector<double> lt, bt, lm, bm;
  for (int i = 0; i < runs; ++i) {
    const RunResult l = Run(lullStart, out), b = Run(bareStart, out);
    if (!l.ok || !b.ok) {
      std::fprintf(stderr, "bare_compare: a start-up run failed\n");
      return 1;
    }
    lt.push_back(l.seconds);
    bt.push_back(b.seconds);
    lm.push_back(static_cast<double>(l.peakKiB) / 1024);
    bm.push_back(static_cast<double>(b.peakKiB) / 1024);
  }

  std::printf("%-36s %16s %16s %9s   %s\n", "figure", "lull", "bare window", "ratio", "goal");
  const double ls = Median(lt), bs = Median(bt), lmm = Median(lm), bmm = Median(bm);
  Row("start to first frame, 540x960", Fmt("%.3f s", ls), Fmt("%.3f s", bs), ls / bs, "<= 1.5x");
  Row("  (first launch, empty sound cache)", Fmt("%.3f s", cold.seconds), "", cold.seconds / bs, "");
  Row("peak memory (VmHWM) at start", Fmt("%.1f MiB", lmm), Fmt("%.1f MiB", bmm), lmm / bmm,
      ("<= bare + 40 MiB (+" + Fmt("%.1f", lmm - bmm) + ")").c_str());
  Runs("%.1f", lm, bm);
  const double cm = Median(coldMiB), cbm = Median(coldBareMiB);
  Row("  (first launch, empty caches)", Fmt("%.1f MiB", cm), Fmt("%.1f MiB", cbm), cm / cbm,
      ("<= bare + 40 MiB (+" + Fmt("%.1f", cm - cbm) + ")").c_str());
  Runs("%.1f", coldMiB, coldBareMiB);

  // The probe and the bare window alternated, medians: wall and process CPU per frame.
  struct Frames {
    bool ok = true;
    std::vector<double> wall, cpu;
    double Wall() const { return Median(wall); }
    double Cpu() const { return Median(cpu); }
  };
  auto frameRun = [&](const std::vector<std::string>& args, Frames& into) {
    const RunResult r = Run(args, out);
    double w = 0, c = 0;
    if (!r.ok || !FrameMs(r.out, w, c)) {
      into.ok = false;
      return;
    }
    into.wall.push_back(w);
    into.cpu.push_back(c);
  };
  for (const char* size : {"540x960", "1080x1920"}) {
    Frames session, menu, clear;
    const bool big = std::string(size) == "1080x1920";
    for (int i = 0; i < frameRuns; ++i) {
      frameRun({probe, "--window", size}, session);
      frameRun({bare, "--window", size, "--frames", "240"}, clear);
      if (big) frameRun({probe, "--window", size, "--menu", "--warm", "4"}, menu);
    }
    if (!session.ok || !clear.ok || !menu.ok) {
      std::printf("GPU frame %s: a probe failed\n", size);
      status = 1;
      continue;
    }
    Row(("GPU frame mid-session, " + std::string(size)).c_str(), Fmt("%.2f ms", session.Wall()),
        Fmt("%.2f ms", clear.Wall()), session.Wall() / clear.Wall(), big ? "<= 4x" : "");
    Row("  process CPU per frame", Fmt("%.2f ms", session.Cpu()), Fmt("%.2f ms", clear.Cpu()),
        session.Cpu() / clear.Cpu(), "");
    if (big) {
      Row(("GPU frame at the menu, " + std::string(size)).c_str(), Fmt("%.2f ms", menu.Wall()),
          Fmt("%.2f ms", clear.Wall()), menu.Wall() / clear.Wall(), "<= 3x");
      Runs("%.2f", menu.wall, clear.wall);
    }
  }

  // The page that has faded out: mid-session frames with and without it, alternated.
  {
    Frames with, without;
    for (int i = 0; i < frameRuns; ++i) {
      frameRun({probe, "--window", "540x960"}, with);
      frameRun({probe, "--window", "540x960", "--no-menu-page"}, without);
    }
    if (with.ok && without.ok) {
      std::printf("%-36s %16s %16s %9s\n", "", "faded menu page", "no menu page", "");
      Row("CPU per frame mid-session, 540x960", Fmt("%.2f ms", with.Cpu()), Fmt("%.2f ms", without.Cpu()),
          with.Cpu() / without.Cpu(), "<= 1.5x");
      Runs("%.2f", with.cpu, without.cpu);
    } else {
      std::printf("mid-session without the menu page: a probe failed\n");
      status = 1;
    }
  }

  // The menu left alone against the bare window presenting as many frames a second.
  if (counter.empty()) {
    std::printf("%-36s %16s\n", "idle menu CPU per second", "(no --swap-counter)");
  } else {
    std::vector<double> lc, bc, lf, bf;
    const fs::path swaps = work / "swaps.txt";
    const std::vector<std::string> idle = {lull, "--window", "540x960"};
    for (int i = 0; i < frameRuns; ++i) {
      const Steady l = RunSteady(idle, counter, swaps, 6, 10);
      if (!l.ok) break;
      const Steady b = RunSteady(
          {bare, "--window", "540x960", "--frames", "0", "--rate", Fmt("%.2f", std::max(1.0, l.framesPerSecond))},
          counter, swaps, 2, 10);
      if (!b.ok) break;
      lc.push_back(l.cpuPerSecond);
      lf.push_back(l.framesPerSecond);
      bc.push_back(b.cpuPerSecond);
      bf.push_back(b.framesPerSecond);
    }
    if (static_cast<int>(lc.size()) == frameRuns) {
      std::printf("%-36s %16s %16s %9s\n", "", "lull", "bare, same rate", "");
      Row("idle menu, CPU per second", Fmt("%.3f s/s", Median(lc)), Fmt("%.3f s/s", Median(bc)),
          Median(lc) / Median(bc), "<= 2x");
      Runs("%.3f", lc, bc);
      Row("  frames per second at the swap", Fmt("%.1f", Median(lf)), Fmt("%.1f", Median(bf)), Median(lf) / Median(bf),
          "");
    } else {
      std::printf("idle menu: a run failed\n");
      status = 1;
    }
  }

  const std::string valgrind = callgrind ? Which("valgrind") : std::string();
  if (valgrind.empty()) {
    std::printf("%-36s %16s\n", "headless instructions per frame",
                callgrind ? "(valgrind not installed)" : "(skipped)");
  } else {
    // Two simulator runs that differ only in length: the difference is the frames' own cost,
    // start-up and teardown cancel out.
    long long total[2] = {0, 0};
    const int rounds[2] = {1, 3};  // 5 s of strokes each
    for (int k = 0; k < 2; ++k) {
      const fs::path scenario = work / ("sim" + std::to_string(k) + ".json");
      std::ofstream s(scenario);
      // A session on the simulator's 1080 x 1920 screen: the press lands above the settings card
      // and waits for the session to start before the strokes (otherwise it drags the menu).
      s << R"({"scene": "exercise", "steps": [{"wait": 1}, {"press": [540, 1362]}, {"wait": 0.1})";
      for (int r = 0; r < rounds[k]; ++r)
        s << R"(, {"move": [640, 700], "seconds": 2.5}, {"move": [440, 1362], "seconds": 2.5})";
      s << "]}";
      s.close();
      const fs::path cg = work / ("callgrind" + std::to_string(k) + ".out");
      const RunResult r = Run(
          {valgrind, "--tool=callgrind", "--callgrind-out-file=" + cg.string(), lull, "sim", scenario.string()}, out);
      total[k] = r.ok ? CallgrindTotal(cg) : -1;
    }
    if (total[0] > 0 && total[1] > total[0]) {
      const int frames = (rounds[1] - rounds[0]) * 5 * 60;  // at the simulator's 60 frames per second
      std::printf("%-36s %16s\n", "headless instructions per frame",
                  Fmt("%.0f", static_cast<double>(total[1] - total[0]) / frames).c_str());
    } else {
      std::printf("%-36s %16s\n", "headless instructions per frame", "(callgrind run failed)");
      status = 1;
    }
  }
  if (!particles.empty()) {
    // The benchmark's own counter: the step's time over 1/120 s.
    const RunResult r = Run({particles, "--benchmark_filter=BM_SimulateStep2000Live", "--benchmark_format=json"}, out);
    const size_t at = r.out.find("\"share_of_120hz_frame\":");
    double share = 0;
    if (r.ok && at != std::string::npos &&
        std::sscanf(r.out.c_str() + at, "\"share_of_120hz_frame\": %lf", &share) == 1) {
      std::printf("%-36s %16s %16s %9s   %s\n", "2,000 live particles, one step", Fmt("%.3f %%", share * 100).c_str(),
                  "of a 120 Hz frame", "", "<= 2 %");
    } else {
      std::printf("%-36s %16s\n", "2,000 live particles, one step", "(benchmark failed)");
      status = 1;
    }
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  return status;
}
