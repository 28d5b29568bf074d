#pragma once

#include "model/Errors.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvane {

// When an output path may be replaced if a file is there already.
enum class Replace {
    Never,   // an existing file is an error ("--force replaces it")
    IfPng,   // only a PNG picture, known by its signature, is replaced
    Always,  // any regular file (--force)
};

// Why an output was refused or failed, for a program that tells it in its
// own words; the message of the error says it in English.
enum class OutputProblem {
    Folder,  // a folder stands at the path
    Pipe,
    Socket,
    Device,
    NotRegular,    // anything else that is no regular file
    DanglingLink,  // a link to a file that does not exist
    CannotLook,    // the path cannot be looked at (errno)
    Exists,        // Replace::Never and a file is there
    NotPng,        // Replace::IfPng and the file is no PNG picture
    NameTooLong,   // the folder's name is too long for a temporary file
    CannotCreate,  // no file can be made in the folder (errno)
    WriteFailed,   // a write, a sync or the close failed (errno)
    CannotMove,    // the finished file cannot be renamed into place (errno)
    Appeared,      // a file appeared at a free name while it was written
};

class OutputError : public std::runtime_error {
public:
    OutputError(const std::string& message, OutputProblem problem, int error, std::string path = {})
        : std::runtime_error(message)
        , problem(problem)
        , error(error)
        , path(std::move(path))
    {
    }
    OutputProblem problem;
    int error;         // the system's error number, 0 for none
    std::string path;  // the output's name as given; empty for standard output
};

// Writes `bytes` to the output named `path`; "-" is standard output.
//
// A regular file, or a symbolic link to one, is replaced as a whole or not at
// all: the bytes go to a temporary file in the target's own folder, which is
// renamed over it. A link stays a link and its target is replaced; the new
// file keeps the old one's mode, and its owner and group where the caller may
// set them. Anything else at the path (a folder, a device, a FIFO, a socket,
// a link to nothing) is refused and left as it is. The temporary file never
// outlives a failure, nor SIGINT, SIGTERM, SIGHUP or SIGQUIT while it is
// written; a file-size limit (SIGXFSZ) makes the write fail instead of
// killing the program. Throws OutputError with a message for the user.
void WriteOutput(const std::string& path, std::string_view bytes, Replace replace);

// The same for an output too large to hold at once: `write` is called once
// and hands its bytes piece by piece to the function it is given, which
// writes them to the temporary file (or standard output). An exception from
// `write` leaves the path as it was.
using OutputPieces = std::function<void(const std::function<void(std::string_view)>&)>;
void WriteOutput(const std::string& path, const OutputPieces& write, Replace replace);

// The checks WriteOutput makes before it writes, without writing: for a
// program that should refuse an output before long work, not after it.
// Also refuses a folder that does not exist. Throws OutputError.
void CheckOutput(const std::string& path, Replace replace);

// Writes to standard output, checking that every byte got there. Throws
// std::runtime_error if not (a full disk, a closed output, a broken pipe).
void WriteStandardOutput(std::string_view bytes);

// Flushes and closes standard output at the end of the program; throws as
// WriteStandardOutput does when what was written did not all arrive.
void CloseStandardOutput();

// Printable(text), text fit to echo on a terminal, comes with the model's
// errors (model/Errors.h).

}
