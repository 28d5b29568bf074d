// The module tolvane._core: the model's crowds and networks (Crowds.cpp,
// Networks.cpp), with the companion's messages as Python's errors.

#include "Shared.h"

#include "model/Errors.h"
#include "model/Population.h"
#include "platform/core/ErrorText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::python {

// Must be called from inside a catch handler, as FromFile does, because its last way out is a bare
// throw. If the path's own state explains the failure, a FileError carries the errno; otherwise
// the known cause becomes a GivenError, and without a known cause the error being handled goes on
// unchanged.
[[noreturn]] void RethrowForFile(const std::string& path, const std::exception& error)
{
    // The data file's problems come without its name, the graph readers'
    // with it.
    const std::optional<std::string> cause = DataFileCause(error, path, false);
    // Asked of the file without opening it: opening a pipe would wait for
    // its writer.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw FileError(errno, cause ? path + ": " + *cause : error.what());
    // The stat call has succeeded here, so errno says nothing about a directory; EISDIR is given
    // by hand and reaches Python as IsADirectoryError.
    if (S_ISDIR(status.st_mode))
        throw FileError(EISDIR, cause ? path + ": " + *cause : error.what());
    // Read permission is asked of regular files alone; a pipe or a device goes on to the cause
    // below.
    if (S_ISREG(status.st_mode) && ::access(path.c_str(), R_OK) != 0)
        throw FileError(errno, cause ? path + ": " + *cause : error.what());
    if (cause)
        throw GivenError(path + ": " + *cause);
    throw;
}

Distribution DistributionOf(const std::string& what, const std::string& text, bool exit)
{
    const std::optional<Distribution> parsed = ParseDistribution(text, exit);
    if (!parsed)
        throw GivenError(what + ": must be " + DistributionWords(exit) + ", not '" + text + "'");
    return *parsed;
}

int ThreadsOf(const std::optional<int>& threads)
{
    if (threads && (*threads < 1 || *threads > 1024))
        throw GivenError("threads: 1 … 1024, not " + std::to_string(*threads));
    // hardware_concurrency may return 0 where the count is unknown, so the maximum with 1 keeps at
    // least one thread.
    return threads.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

// Turns the three Python arguments into one setup, for Cascade and ScanNetworks alike. Steps may
// be 0 but settle_limit starts at 1, and giving both is refused. With neither, steps stays empty
// and settleLimit keeps the setup's own default.
NetworkRunSetup RunRuleOf(const std::string& update, const std::optional<int>& steps, const std::optional<int>& settleLimit)
{
    const std::optional<UpdateRule> rule = ParseUpdate(update);
    if (!rule)
        throw GivenError("update: 'sync', 'async' or 'partial:A' with 0 < A ≤ 1, not '" + update + "'");
    if (steps && settleLimit)
        throw GivenError("steps: give steps or settle_limit, not both");
    if (steps && (*steps < 0 || *steps > NetworkRunSetup::MaxSettleSteps))
        throw GivenError("steps: 0 … " + std::to_string(NetworkRunSetup::MaxSettleSteps) + ", not " + std::to_string(*steps));
    if (settleLimit && (*settleLimit < 1 || *settleLimit > NetworkRunSetup::MaxSettleSteps))
        throw GivenError("settle_limit: 1 … " + std::to_string(NetworkRunSetup::MaxSettleSteps) + ", not " + std::to_string(*settleLimit));
    NetworkRunSetup setup;
    setup.update = rule->update;
    setup.share = rule->share;
    setup.steps = steps;
    if (settleLimit)
        setup.settleLimit = *settleLimit;
    return setup;
}

std::vector<double> NumbersOf(const py::handle& given, const std::string& what)
{
    py::array_t<double, py::array::c_style | py::array::forcecast> array;
    try {
        // forcecast lets integers and other convertible types through as doubles, and c_style
        // makes the data contiguous, which the pointer range at the end relies on. A failed
        // conversion leaves the array empty, so both ways of failing meet in the one test below.
        array = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(given);
    } catch (const py::error_already_set&) {
    }
    if (!array)
        throw GivenError(what + ": give numbers (a sequence or a numpy array)");
    if (array.ndim() != 1)
        throw GivenError(what + ": give a one-dimensional array, not one of " + std::to_string(array.ndim()) + " dimensions");
    // Copied out, so the result no longer depends on the Python array. NaN and infinities pass
    // through here; callers that need finite numbers test for them.
    return std::vector<double>(array.data(), array.data() + array.size());
}

}

PYBIND11_MODULE(_core, module)
{
    namespace py = pybind11;
    using namespace tolvane::python;
    module.doc() = "The threshold model's core, compiled: crowds, networks and their runs. Use the package tolvane.";
    module.attr("version") = TOLVANE_VERSION;
    py::register_exception_translator([](std::exception_ptr failure) {
        try {
            // The order of the handlers matters: the specific types must stand before
            // std::exception, which would otherwise take them and turn them all into ValueError.
            if (failure)
                std::rethrow_exception(failure);
        } catch (const py::error_already_set&) {
            throw;  // Python's own, KeyboardInterrupt among them
        } catch (const py::builtin_exception&) {
            throw;
        } catch (const FileError& error) {
            // Three errno values have a Python class of their own here, and other values become a
            // plain OSError. Python gets the message alone, so the exception's errno attribute is
            // not filled.
            PyObject* type = error.errorNumber == ENOENT ? PyExc_FileNotFoundError : error.errorNumber == EACCES ? PyExc_PermissionError
                : error.errorNumber == EISDIR                                                                    ? PyExc_IsADirectoryError
                                                                                                                 : PyExc_OSError;
            PyErr_SetString(type, error.what());
        } catch (const GivenError& error) {
            PyErr_SetString(PyExc_ValueError, error.what());
        } catch (const std::bad_alloc&) {
            PyErr_SetString(PyExc_MemoryError, "not enough memory");
        } catch (const std::exception& error) {
            // The readers' and the model's mistakes, in the companion's words.
            PyErr_SetString(PyExc_ValueError, tolvane::DataProblemText(error, false).value_or(error.what()).c_str());
        }
    });
    AddCrowds(module);
    AddNetworks(module);
}
