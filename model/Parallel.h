#pragma once

// The model's one way to work on several cores: threads started for a piece
// of work, and parts of a job shared among threads.

#include <functional>
#include <thread>
#include <vector>

namespace tolvane {

// Up to `count` threads each running `work` (fewer where the system gives
// no more; none at all is possible): the caller joins them.
std::vector<std::thread> StartWorkers(int count, const std::function<void()>& work);

// Runs `work(part)` for every part 0 … parts − 1, each once, on up to
// `parts` threads, the caller's among them; returns when all are done.
void InParallel(unsigned parts, const std::function<void(unsigned)>& work);

// Runs `work(i)` for every i of 0 … count − 1 on up to `threads` threads,
// the caller's among them, each i once on whichever thread takes it next.
// The first exception stops the taking of more and is rethrown here once
// every thread is done.
void ForEachIndex(int count, int threads, const std::function<void(int)>& work);

}
