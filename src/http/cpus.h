// How many CPUs this process may run on: its affinity mask, capped by the CPU
// quota of its cgroup where one is set (v2 cpu.max, v1 cfs quota and period),
// as the Go runtime sizes GOMAXPROCS. The machine's core count says nothing
// about either: a process under taskset or in a container gets less.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace http {

// The server's default thread count: one per CPU this process may use.
unsigned usableCpus();

// The CPUs in this process's affinity mask (the machine's count when the
// mask cannot be read).
unsigned affinityCpus();

// The pieces, apart so that tests can give them any machine's files.

// A cgroup v2 cpu.max text: "150000 100000" is 1.5 CPUs, "max 100000" none.
std::optional<double> parseCpuMax(std::string_view text);
// cgroup v1 cpu.cfs_quota_us and cpu.cfs_period_us: "-1" is no quota.
std::optional<double> parseCfsQuota(std::string_view quota, std::string_view period);

// Reads a whole file, or nothing when it cannot.
using ReadFile = std::function<std::optional<std::string>(const std::string& path)>;

// The tightest CPU quota on this process's cgroup and the cgroups above it,
// from the texts of /proc/self/cgroup and /proc/self/mountinfo, in both
// hierarchies; none when no quota is set anywhere.
std::optional<double> cgroupCpuLimit(std::string_view procCgroup, std::string_view mountinfo,
                                     const ReadFile& read);

// Threads for `affinity` CPUs under a quota of `limit` CPUs: a fraction of a
// CPU rounds up, and there is always one.
unsigned threadsFor(unsigned affinity, std::optional<double> limit);

}  // namespace http
