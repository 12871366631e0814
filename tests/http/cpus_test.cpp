/*
 * Checks how a thread count is derived from the CPUs a process may run on and the cgroup CPU quota
 * that caps them. The parsers take plain text, and the cgroup search reads through a callback
 * backed by a map, so those results don't depend on the machine. Only the affinity test asks the
 * real scheduler, and it changes the mask in a child process.
 */
#include "http/cpus.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>

namespace {

TEST(ParseCpuMax, QuotaOverPeriod) {
  struct Case {
    const char* text;
    // The value is quota divided by period, in CPUs: 150000 / 100000 = 1.5. "max", a missing
    // field, a zero or negative number, or trailing text gives no limit at all.
    std::optional<double> want;
  } cases[] = {
      {"150000 100000\n", 1.5},
      {"200000 100000", 2.0},
      {"50000 100000\n", 0.5},
      {"max 100000\n", std::nullopt},
      {"", std::nullopt},
      {"100000", std::nullopt},
      {"0 100000", std::nullopt},
      {"-1 100000", std::nullopt},
      {"100000 0", std::nullopt},
      {"12x 100000", std::nullopt},
      {"100000 100000 5", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(http::parseCpuMax(c.text), c.want) << "\"" << c.text << "\"";
  }
}

TEST(ParseCfsQuota, MinusOneIsNone) {
  EXPECT_EQ(http::parseCfsQuota("300000\n", "100000\n"), 3.0);
  EXPECT_EQ(http::parseCfsQuota("25000", "100000"), 0.25);
  // In the v1 files a quota of -1 means unlimited. A zero period also gives no limit, so it is
  // never used as a divisor.
  EXPECT_EQ(http::parseCfsQuota("-1\n", "100000\n"), std::nullopt);
  EXPECT_EQ(http::parseCfsQuota("100000", "0"), std::nullopt);
  EXPECT_EQ(http::parseCfsQuota("", "100000"), std::nullopt);
}

TEST(ThreadsFor, AffinityCappedByTheQuotaRoundedUp) {
  // A fractional limit rounds up, so 1.5 gives 2 and 14.01 gives 15. The limit can only lower the
  // count: 8.0 with 2 CPUs stays 2. The result is at least 1, even for 0 CPUs or a limit of 0.1.
  struct Case {
    unsigned affinity;
    std::optional<double> limit;
    unsigned want;
  } cases[] = {
      {15, std::nullopt, 15}, {7, std::nullopt, 7}, {15, 4.0, 4},
      {15, 1.5, 2},           {15, 0.25, 1},        {2, 8.0, 2},
      {0, std::nullopt, 1},   {1, 0.1, 1},          {15, 14.01, 15},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(http::threadsFor(c.affinity, c.limit), c.want)
        << c.affinity << " CPUs, limit " << c.limit.value_or(-1);
  }
}

// A machine's cgroup files, by path.
http::ReadFile files(std::map<std::string, std::string> byPath) {
  // The closure owns the map, so the reader works after the argument is gone. A path that isn't
  // listed reads as a missing file.
  return [byPath = std::move(byPath)](const std::string& path) -> std::optional<std::string> {
    auto it = byPath.find(path);
    if (it == byPath.end()) return std::nullopt;
    return it->second;
  };
}

// The fourth field is the root of the mount within the hierarchy and the fifth is where it is
// mounted; the file system type follows the lone dash.
const char* kV2Mount = "30 23 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n";
// A hybrid machine: v1 controllers on mounts of their own, named in the last field, beside a v2
// tree under "unified".
const char* kHybridMounts =
    "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "37 36 0:33 / /sys/fs/cgroup/cpu,cpuacct rw,relatime - cgroup cgroup rw,cpu,cpuacct\n"
    "39 36 0:35 / /sys/fs/cgroup/cpuset rw,relatime - cgroup cgroup rw,cpuset\n"
    "46 36 0:42 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";

TEST(CgroupCpuLimit, TightestQuotaAlongThePathInEitherHierarchy) {
  // Each group from the process's own up to the mount is looked at, and the smallest quota wins:
  // 8.0 on c, none on b and 3.0 on a give 3.0. The mount's root is cut from the group path first,
  // so /kubepods/pod1/ctr under root /kubepods is read at /sys/fs/cgroup/pod1/ctr.
  struct Case {
    const char* name;
    const char* procCgroup;
    const char* mountinfo;
    std::map<std::string, std::string> files;
    std::optional<double> want;
  } cases[] = {
      {"v2, no quota",
       "0::/user.slice/app\n",
       kV2Mount,
       {{"/sys/fs/cgroup/user.slice/app/cpu.max", "max 100000\n"},
        {"/sys/fs/cgroup/user.slice/cpu.max", "max 100000\n"}},
       std::nullopt},
      {"v2, quota on the process's own group",
       "0::/user.slice/app\n",
       kV2Mount,
       {{"/sys/fs/cgroup/user.slice/app/cpu.max", "250000 100000\n"}},
       2.5},
      {"v2, a parent's quota is tighter",
       "0::/a/b/c\n",
       kV2Mount,
       {{"/sys/fs/cgroup/a/b/c/cpu.max", "800000 100000\n"},
        {"/sys/fs/cgroup/a/cpu.max", "300000 100000\n"},
        {"/sys/fs/cgroup/a/b/cpu.max", "max 100000\n"}},
       3.0},
      {"v2 inside a container: the mount root is the process's group",
       "0::/\n",
       "30 23 0:26 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n",
       {{"/sys/fs/cgroup/cpu.max", "100000 100000\n"}},
       1.0},
      {"v2 with the mount root still in the path",
       "0::/kubepods/pod1/ctr\n",
       "30 23 0:26 /kubepods /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n",
       {{"/sys/fs/cgroup/pod1/ctr/cpu.max", "50000 100000\n"}},
       0.5},
      {"v1 cfs quota with cpu and cpuacct together",
       "4:memory:/x\n2:cpu,cpuacct:/batch/job\n0::/\n",
       kHybridMounts,
       {{"/sys/fs/cgroup/cpu,cpuacct/batch/job/cpu.cfs_quota_us", "400000\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/batch/job/cpu.cfs_period_us", "100000\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
       4.0},
      {"v1 unlimited, the hybrid v2 tree has no cpu controller",
       "2:cpu,cpuacct:/\n0::/\n",
       kHybridMounts,
       {{"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us", "-1\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us", "100000\n"}},
       std::nullopt},
      {"both hierarchies: the tighter wins",
       "2:cpu,cpuacct:/g\n0::/g\n",
       kHybridMounts,
       {{"/sys/fs/cgroup/cpu,cpuacct/g/cpu.cfs_quota_us", "600000\n"},
        {"/sys/fs/cgroup/cpu,cpuacct/g/cpu.cfs_period_us", "100000\n"},
        {"/sys/fs/cgroup/unified/g/cpu.max", "200000 100000\n"}},
       2.0},
      {"the cpuset hierarchy is not the cpu one",
       "3:cpuset:/g\n",
       kHybridMounts,
       {{"/sys/fs/cgroup/cpuset/g/cpu.cfs_quota_us", "100000\n"},
        {"/sys/fs/cgroup/cpuset/g/cpu.cfs_period_us", "100000\n"}},
       std::nullopt},
      {"no cgroup files at all", "", "", {}, std::nullopt},
      {"garbage", "::::\nzz\n", "1 2 3\n - -\n", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(http::cgroupCpuLimit(c.procCgroup, c.mountinfo, files(c.files)), c.want) << c.name;
  }
}

// A child process narrowed to fewer CPUs counts only those.
TEST(AffinityCpus, ChildUnderANarrowedMaskCountsItsMask) {
  cpu_set_t mine;
  CPU_ZERO(&mine);
  ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
  ASSERT_EQ(http::affinityCpus(), static_cast<unsigned>(CPU_COUNT(&mine)));
  if (CPU_COUNT(&mine) < 2) GTEST_SKIP() << "this process may run on one CPU only";
  cpu_set_t narrow;
  CPU_ZERO(&narrow);
  // Takes the first two CPUs from this process's own mask, since those it may use need not be 0
  // and 1.
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
    if (CPU_ISSET(cpu, &mine)) {
      CPU_SET(cpu, &narrow);
      ++taken;
    }
  }
  // The mask is narrowed in a child so that the test process and later tests keep theirs.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // _exit skips the exit handlers and buffered output inherited from the parent. The count
    // travels back as the exit status, where 100 stands for a mask that couldn't be set.
    if (sched_setaffinity(0, sizeof narrow, &narrow) != 0) _exit(100);
    _exit(static_cast<int>(http::affinityCpus()));
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // The exit status means something only after a normal exit, so a child killed by a signal fails
  // here first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
