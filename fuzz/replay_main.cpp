// Runs a fuzz target once over every file of the given directories (or
// files), without libFuzzer: the seed corpora as regression tests.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Defined by the fuzz target linked into the same binary; C linkage on both sides makes the names
// match.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Returns 1 so that callers can add it to a count. A broken invariant has no return value: the
// target aborts the process.
int replayFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return 1;
}

int replay(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
    return -1;
  }
  if (!S_ISDIR(st.st_mode)) return replayFile(path);
  DIR* d = opendir(path.c_str());
  int n = 0;
  while (dirent* e = readdir(d)) {
    // Skips "." and ".." along with hidden files.
    if (e->d_name[0] == '.') continue;
    n += replayFile(path + "/" + e->d_name);
  }
  closedir(d);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  int total = 0;
  for (int i = 1; i < argc; ++i) {
    int n = replay(argv[i]);
    // replay() gives -1 for a path that stat cannot read.
    if (n < 0) return 1;
    total += n;
  }
  // Zero inputs is a failure, so an empty corpus directory cannot pass as a test that ran.
  if (total == 0) {
    std::fprintf(stderr, "replay: no inputs\n");
    return 1;
  }
  std::printf("replayed %d inputs\n", total);
  return 0;
}
