#pragma once

#include <string>
#include <string_view>

namespace tolvane::cli {

enum class Replace { No, Yes };

// Writes `bytes` to `path` through a temporary file in the same folder and a
// rename, so that a crash never leaves half a file. Without Replace::Yes an
// existing file is left alone and the write fails. Throws std::runtime_error
// with a message for the user.
void WriteFileAtomically(const std::string& path, std::string_view bytes, Replace replace);

}
