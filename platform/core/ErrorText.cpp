/*
 * Puts failures into words for the user. DataFileCause tries DataProblemText first, then an
 * InOutError's number, in English or Japanese; ErrorReportText ends a message with a period.
 * Neither calls the other or keeps state.
 */
#include "ErrorText.h"

#include "model/Errors.h"

#include <sys/stat.h>

namespace tolvane {

// The cast matters where plain char is signed: a byte from 0x80 up would turn negative there and
// get no period.
std::string ErrorReportText(std::string message)
{
    // The last byte of a multi-byte UTF-8 character is 0x80 or above, so a
    // byte test decides as a test of the last character would.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

std::optional<std::string> DataFileCause(const std::exception& error, const std::string& file, bool ja)
{
    if (std::optional<std::string> problem = DataProblemText(error, ja))
        return problem;
    // The pointer form gives null for another exception type instead of throwing, which becomes
    // the empty result.
    const auto* failed = dynamic_cast<const InOutError*>(&error);
    if (!failed)
        return std::nullopt;
    const InOutError& io = *failed;
    switch (io.Number()) {
    case static_cast<int>(InOutError::Cause::FileNotFound):
        // In Japanese, the model's own words (the classic window's).
        return ja ? std::string(io.what()) : "file not found";
    case static_cast<int>(InOutError::Cause::PathNotFound):
        return ja ? "途中のフォルダーが見つかりません" : "a folder on its path does not exist";
    case static_cast<int>(InOutError::Cause::TooManyOpenFiles):
        return ja ? "開いているファイルが多すぎます" : "too many open files";
    // One number covers several causes, so stat, which follows links, tells them apart; if it
    // fails too, the answer is the permission text.
    case static_cast<int>(InOutError::Cause::AccessDenied): {
        struct stat status {};
        const bool known = ::stat(file.c_str(), &status) == 0;
        if (known && S_ISDIR(status.st_mode))
            return ja ? "フォルダーです" : "it is a folder";
        if (known && !S_ISREG(status.st_mode))
            return ja ? "普通のファイルではありません" : "it is not a regular file";
        return ja ? "読む許可がありません" : "permission denied";
    }
    case InOutError::LockedForWriting:
        return ja ? "ほかのプログラムが書き込み中でロックしています" : "locked by another program that is writing to it";
    case InOutError::NumberFormat:
        return ja ? "整数でない値があります" : "a value is not a whole number";
    // The closing ")" is code 41, so ErrorReportText adds no period.
    default:
        return (ja ? "I/O エラー (" : "I/O error (") + std::to_string(io.Number()) + ")";
    }
}

}
