#pragma once

#include <string>
#include <string_view>

namespace tolvane::cli {

// When an output path may be replaced if a file is there already.
enum class Replace {
    Never,     // an existing file is an error ("--force replaces it")
    IfPng,     // only a PNG picture, known by its signature, is replaced
    Always,    // any regular file (--force)
};

// Writes `bytes` to the output named `path`; "-" is standard output.
//
// A regular file, or a symbolic link to one, is replaced as a whole or not at
// all: the bytes go to a temporary file in the target's own folder, which is
// renamed over it. A link stays a link and its target is replaced; the new
// file keeps the old one's mode, and its owner and group where the caller may
// set them. Anything else at the path (a folder, a device, a FIFO, a socket,
// a link to nothing) is refused and left as it is. The temporary file never
// outlives a failure, nor SIGINT, SIGTERM or SIGHUP while it is written.
// Throws std::runtime_error with a message for the user.
void WriteOutput(const std::string& path, std::string_view bytes, Replace replace);

// Writes to standard output, checking that every byte got there. Throws
// std::runtime_error if not (a full disk, a closed output, a broken pipe).
void WriteStandardOutput(std::string_view bytes);

// Flushes and closes standard output at the end of the program; throws as
// WriteStandardOutput does when what was written did not all arrive.
void CloseStandardOutput();

// `text` fit to echo on a terminal: control characters as \n, \t or \xNN.
std::string Printable(std::string_view text);

}
