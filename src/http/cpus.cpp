/*
 * Turns the kernel's CPU mask and cgroup files into a thread count. usableCpus reads the two /proc
 * texts and passes them to cgroupCpuLimit, which finds the mount and the process's path in each
 * hierarchy, then reads the quota files from that cgroup up to the mount. The smallest quota found
 * goes to threadsFor with the size of the affinity mask. The parsing helpers pass around views
 * into those texts, so the texts must outlive them. A missing or malformed quota means no limit,
 * never an error.
 */
#include "http/cpus.h"

#include <sched.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace http {
namespace {

// Newlines count as blanks here because the cgroup files end with one.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

std::optional<long long> parseInteger(std::string_view s) {
  s = trim(s);
  long long n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // The number must fill the whole text: "100x", "max" and a value too large for long long all
  // give nothing. "-1" does parse; the quota parsers turn it away by its sign.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return n;
}

// The pieces are views into `s`, and empty ones are kept: "a,,b" gives "a", "", "b". A text that
// ends in the separator yields a last empty piece, which the line parsers below skip.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string_view::npos ? at : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// Compares whole names, so "cpu" is not found in "cpuset,cpuacct".
bool listHas(std::string_view commaList, std::string_view item) {
  for (std::string_view x : split(commaList, ',')) {
    if (x == item) return true;
  }
  return false;
}

struct Mount {
  std::string root;        // the part of the hierarchy mounted there
  std::string mountPoint;  // where
};

// The mount of the v2 hierarchy (`controller` empty) or of the v1 hierarchy
// holding `controller`.
std::optional<Mount> findMount(std::string_view mountinfo, std::string_view controller) {
  for (std::string_view line : split(mountinfo, '\n')) {
    std::vector<std::string_view> f = split(line, ' ');
    // A mountinfo line has a varying number of optional fields before the "-", so the type and
    // super options can be located only from the dash.
    size_t dash = 0;
    while (dash < f.size() && f[dash] != "-") ++dash;
    // Keeps the indexing below in range: f[3] and f[4] must lie before the dash, f[dash + 3]
    // within the line. It also drops the empty piece after the last newline.
    if (dash < 5 || dash + 3 >= f.size()) continue;
    std::string_view type = f[dash + 1];
    std::string_view superOptions = f[dash + 3];
    bool match = controller.empty() ? type == "cgroup2"
                                    : type == "cgroup" && listHas(superOptions, controller);
    if (match) return Mount{std::string(f[3]), std::string(f[4])};
  }
  return std::nullopt;
}

// This process's path in the v2 hierarchy (`controller` empty) or in the v1
// hierarchy holding `controller`.
std::optional<std::string> cgroupPath(std::string_view procCgroup, std::string_view controller) {
  for (std::string_view line : split(procCgroup, '\n')) {
    size_t a = line.find(':');
    size_t b = a == std::string_view::npos ? a : line.find(':', a + 1);
    if (b == std::string_view::npos) continue;
    // "4:cpu,cpuacct:/a" splits into "4", "cpu,cpuacct" and "/a"; the v2 line looks like "0::/a".
    // The path is all that follows the second colon, so colons in it survive.
    std::string_view id = line.substr(0, a), controllers = line.substr(a + 1, b - a - 1);
    std::string_view path = line.substr(b + 1);
    bool match =
        controller.empty() ? id == "0" && controllers.empty() : listHas(controllers, controller);
    if (match) return std::string(path);
  }
  return std::nullopt;
}

// The directories from the process's cgroup up to the hierarchy's mount.
std::vector<std::string> cgroupDirs(const Mount& m, std::string path) {
  // Inside a cgroup namespace the path is already relative to the mount.
  if (m.root != "/" && path.starts_with(m.root)) path.erase(0, m.root.size());
  std::vector<std::string> dirs;
  // With mount point "/m", the path "/a/b" gives "/m/a/b", "/m/a" and then "/m" below. A path of
  // "/" skips the loop, so the mount is listed once.
  while (!path.empty() && path != "/") {
    dirs.push_back(m.mountPoint + path);
    size_t slash = path.rfind('/');
    path.resize(slash == std::string::npos ? 0 : slash);
  }
  dirs.push_back(m.mountPoint);
  return dirs;
}

// An empty limit changes nothing: 2.0, then none, then 1.5 leaves 1.5.
void keepTighter(std::optional<double>& best, std::optional<double> limit) {
  if (limit && (!best || *limit < *best)) best = limit;
}

std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Reads to the end instead of asking for the size first, since files under /proc report a size
  // of zero.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::optional<double> parseCpuMax(std::string_view text) {
  std::vector<std::string_view> f = split(trim(text), ' ');
  // The text is trimmed before the split, so the newline does not cling to the period.
  if (f.size() != 2 || f[0] == "max") return std::nullopt;
  std::optional<long long> quota = parseInteger(f[0]), period = parseInteger(f[1]);
  if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
  return static_cast<double>(*quota) / static_cast<double>(*period);
}

std::optional<double> parseCfsQuota(std::string_view quota, std::string_view period) {
  std::optional<long long> q = parseInteger(quota), p = parseInteger(period);
  if (!q || !p || *q <= 0 || *p <= 0) return std::nullopt;
  return static_cast<double>(*q) / static_cast<double>(*p);
}

std::optional<double> cgroupCpuLimit(std::string_view procCgroup, std::string_view mountinfo,
                                     const ReadFile& read) {
  std::optional<double> best;
  std::optional<Mount> v2 = findMount(mountinfo, "");
  std::optional<std::string> v2Path = cgroupPath(procCgroup, "");
  if (v2 && v2Path) {
    // A quota on a parent binds its children too, so the walk doesn't stop at the first file
    // found. Directories without a readable cpu.max are passed over.
    for (const std::string& dir : cgroupDirs(*v2, *v2Path)) {
      if (std::optional<std::string> text = read(dir + "/cpu.max")) {
        keepTighter(best, parseCpuMax(*text));
      }
    }
  }
  // Both hierarchies can be mounted at once, so `best` carries over from v2 and a v1 quota
  // replaces it only when smaller.
  std::optional<Mount> v1 = findMount(mountinfo, "cpu");
  std::optional<std::string> v1Path = cgroupPath(procCgroup, "cpu");
  if (v1 && v1Path) {
    for (const std::string& dir : cgroupDirs(*v1, *v1Path)) {
      std::optional<std::string> quota = read(dir + "/cpu.cfs_quota_us");
      std::optional<std::string> period = read(dir + "/cpu.cfs_period_us");
      if (quota && period) keepTighter(best, parseCfsQuota(*quota, *period));
    }
  }
  return best;
}

unsigned threadsFor(unsigned affinity, std::optional<double> limit) {
  unsigned n = affinity == 0 ? 1 : affinity;
  if (limit && *limit > 0) {
    double cap = std::ceil(*limit);
    // Compared as doubles before the cast, so a huge quota never reaches the conversion to
    // unsigned. With 8 CPUs, a limit of 2.5 gives 3 threads and a limit of 20 leaves 8.
    if (cap < n) n = static_cast<unsigned>(cap);
  }
  return n == 0 ? 1 : n;
}

unsigned affinityCpus() {
  // Sized for machines beyond the fixed set's 1024 CPUs too.
  for (int cpus = CPU_SETSIZE; cpus <= (1 << 16); cpus *= 2) {
    cpu_set_t* set = CPU_ALLOC(cpus);
    if (set == nullptr) break;
    size_t size = CPU_ALLOC_SIZE(cpus);
    CPU_ZERO_S(size, set);
    if (sched_getaffinity(0, size, set) == 0) {
      int n = CPU_COUNT_S(size, set);
      CPU_FREE(set);
      if (n > 0) return static_cast<unsigned>(n);
      break;
    }
    CPU_FREE(set);
    // EINVAL is how the kernel reports a set smaller than its own mask, the one failure a doubled
    // set can cure. Other errors fall through to the hardware count.
    if (errno != EINVAL) break;
  }
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

unsigned usableCpus() {
  std::optional<std::string> procCgroup = readWholeFile("/proc/self/cgroup");
  std::optional<std::string> mountinfo = readWholeFile("/proc/self/mountinfo");
  std::optional<double> limit;
  // If either file is unreadable, the limit stays empty and the affinity mask alone decides.
  if (procCgroup && mountinfo) limit = cgroupCpuLimit(*procCgroup, *mountinfo, readWholeFile);
  return threadsFor(affinityCpus(), limit);
}

}  // namespace http
