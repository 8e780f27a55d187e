// The figures that say whether lull is as quick as a bare window, side by side in one table:
//   start-up to the first presented frame (the program opens, draws one frame, presents it and
//   exits; wall time from spawn to exit), peak memory (VmHWM, the resident high-water mark),
//   the GPU frame mid-session at 540 × 960 and 1080 × 1920 against a frame that only clears,
//   where valgrind is installed, the simulator's instructions per frame, and one simulation step
//   of 2,000 live particles as a share of a 120 Hz frame (bench_particle_step).
// Start-up and memory are medians of alternated runs, so a busy machine slows both sides alike;
// the ratio is the figure to read.
//   bare_compare --lull PATH --bare PATH --probe PATH [--particles PATH] [--runs N] [--no-callgrind]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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
  std::string lull, bare, probe, particles;
  int runs = 7;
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
    else if (a == "--runs" && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--no-callgrind")
      callgrind = false;
    else {
      std::fprintf(
          stderr,
          "usage: bare_compare --lull PATH --bare PATH --probe PATH [--particles PATH] [--runs N] [--no-callgrind]\n");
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

  // The first launch fills the sound cache; it is reported on its own.
  const RunResult cold = Run(lullStart, out);
  if (!cold.ok) {
    std::fprintf(stderr, "bare_compare: %s did not run\n", lull.c_str());
    return 1;
  }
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

  for (const char* size : {"540x960", "1080x1920"}) {
    const RunResult l = Run({probe, "--window", size}, out);
    double lw = 0, lc = 0, bw = 0, bc = 0;
    const bool lok = l.ok && FrameMs(l.out, lw, lc);
    const RunResult b = Run({bare, "--window", size, "--frames", "240"}, out);
    const bool bok = b.ok && FrameMs(b.out, bw, bc);
    if (!lok || !bok) {
      std::printf("GPU frame %s: a probe failed\n", size);
      status = 1;
      continue;
    }
    Row(("GPU frame mid-session, " + std::string(size)).c_str(), Fmt("%.2f ms", lw), Fmt("%.2f ms", bw), lw / bw,
        std::string(size) == "1080x1920" ? "<= 4x" : "");
    Row("  process CPU per frame", Fmt("%.2f ms", lc), Fmt("%.2f ms", bc), lc / bc, "");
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
