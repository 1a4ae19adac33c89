#pragma once
// Runs work(i) for every i in [0, count) on up to four threads (build tools share the machine
// with the compiler); returns how many calls returned false.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace tools {

template <class Work>
int ParallelFor(size_t count, Work work) {
  std::atomic<size_t> next{0};
  std::atomic<int> failures{0};
  auto worker = [&] {
    for (size_t i = next++; i < count; i = next++)
      if (!work(i)) ++failures;
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  return failures;
}

}  // namespace tools
