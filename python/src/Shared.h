#pragma once

// What the module's functions share: numpy arrays in and out, the
// companion's messages raised as Python's errors, and long work run with
// the interpreter free and stopped by Ctrl+C.

#include "model/Network.h"
#include "model/Population.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tolvane::python {

namespace py = pybind11;

// A mistake in what the caller gave: raised as ValueError.
class GivenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that could not be read at all: raised as OSError (its subclass
// for `error`, FileNotFoundError for ENOENT).
class FileError : public std::runtime_error {
public:
    FileError(int error, const std::string& message)
        : std::runtime_error(message)
        , errorNumber(error)
    {
    }
    int errorNumber;
};

// Raises a file's problem as OSError when the file cannot be opened for
// reading (so the reader's message is the companion's), else rethrows it.
[[noreturn]] void RethrowForFile(const std::string& path, const std::exception& error);

// Runs `work` on a thread of its own with the interpreter free; Ctrl+C (a
// signal Python sees) sets `stop` and raises KeyboardInterrupt once the
// work has stopped. The work's own exception is rethrown here.
template <typename Result>
Result Interruptible(std::atomic<bool>& stop, const std::function<Result()>& work)
{
    std::optional<Result> result;
    std::exception_ptr failure;
    bool interrupted = false;
    {
        py::gil_scoped_release free;
        std::mutex lock;
        std::condition_variable finished;
        bool done = false;
        std::thread worker([&] {
            try {
                result.emplace(work());
            } catch (...) {
                failure = std::current_exception();
            }
            const std::lock_guard guard(lock);
            done = true;
            finished.notify_all();
        });
        std::unique_lock guard(lock);
        while (!finished.wait_for(guard, std::chrono::milliseconds(50), [&] { return done; })) {
            guard.unlock();
            {
                py::gil_scoped_acquire held;
                if (!interrupted && PyErr_CheckSignals() != 0) {
                    interrupted = true;
                    stop = true;
                }
            }
            guard.lock();
        }
        guard.unlock();
        worker.join();
    }
    if (interrupted)
        throw py::error_already_set();
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}

// A one-dimensional array of doubles, a copy of `values`.
inline py::array_t<double> Doubles(const std::vector<double>& values)
{
    py::array_t<double> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

template <typename Value>
py::array_t<Value> ArrayOf(std::vector<Value>&& values)
{
    // The vector moves into a capsule the array keeps: no copy.
    auto* held = new std::vector<Value>(std::move(values));
    py::capsule owner(held, [](void* data) { delete static_cast<std::vector<Value>*>(data); });
    return py::array_t<Value>(static_cast<py::ssize_t>(held->size()), held->data(), owner);
}

// The numbers of a one-dimensional array given for `what`, as doubles;
// refuses another shape.
std::vector<double> NumbersOf(const py::handle& given, const std::string& what);

// A distribution's text given for `what` (entry, exit0 …), or the
// companion's words for one that is none.
Distribution DistributionOf(const std::string& what, const std::string& text, bool exit);

// The threads a call runs on: `threads` (1 … 1024), or every core.
int ThreadsOf(const std::optional<int>& threads);

// How a network's runs go as a call gives it: the update (sync, async,
// partial:A) and the steps or the settle limit, checked.
NetworkRunSetup RunRuleOf(const std::string& update, const std::optional<int>& steps, const std::optional<int>& settleLimit);

void AddCrowds(py::module_& module);
void AddNetworks(py::module_& module);

}
