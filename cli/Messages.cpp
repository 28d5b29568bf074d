/*
 * Turns a caught exception into the single line shown to the user. The exception's dynamic type
 * decides the form: in Japanese a failed output gets its own wording, a failure of the data file
 * is led by the path the caller passes in, and what is left carries its message alone. The
 * language is a parameter, so it can be found once with JapaneseLocale and passed on.
 */
#include "Messages.h"

#include "model/Errors.h"
#include "platform/core/ErrorText.h"
#include "platform/core/FileOutput.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <sys/stat.h>

namespace tolvane::cli {

bool JapaneseLocale()
{
    // An empty variable counts as unset, and the first one with a value settles it: LC_ALL=C
    // beside LANG=ja_JP.UTF-8 gives false.
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const char* value = std::getenv(name);
        if (value && *value)
            return std::string_view(value).starts_with("ja");
    }
    return false;
}

namespace {

// Why an output was not written, in Japanese.
std::string OutputCauseInJapanese(const OutputError& error)
{
    switch (error.problem) {
    case OutputProblem::Folder:
        return "フォルダーです。ファイルの名前を指定してください";
    case OutputProblem::Pipe:
    case OutputProblem::Socket:
    case OutputProblem::Device:
    case OutputProblem::NotRegular:
        return "パイプやデバイスなど普通のファイルではないので、そのままにしました";
    case OutputProblem::DanglingLink:
        return "存在しないファイルへのリンクです";
    case OutputProblem::Exists:
        return "すでにあります。--force で置き換えます";
    case OutputProblem::NotPng:
        return "すでにあり、PNG 画像ではありません。--force で置き換えます";
    case OutputProblem::Appeared:
        return "書き込みの間にほかのプログラムが作ったので、置き換えませんでした";
    case OutputProblem::NameTooLong:
        return "フォルダーの名前が長すぎます";
    case OutputProblem::CannotLook:
        return "調べられません";
    case OutputProblem::CannotCreate:
        return "フォルダーにファイルを作れません";
    case OutputProblem::WriteFailed:
        return error.error == EPIPE ? "すべて書き込む前に閉じられました" : "書き込みに失敗しました";
    case OutputProblem::CannotMove:
        return "書き込んだファイルを置けません";
    }
    // Reached only by a value outside the cases above; the line then has no cause text.
    return "";
}

}

std::string FailureLine(const std::exception& error, const std::string& file, bool japanese)
{
    if (const auto* output = dynamic_cast<const OutputError*>(&error); output && japanese) {
        const std::string where = output->path.empty() ? std::string("標準出力") : Printable(output->path);
        // The system's text for the error number follows in brackets, except for 0, which means no
        // number, and for EPIPE.
        const std::string number = output->error && output->error != EPIPE ? " (" + std::string(std::strerror(output->error)) + ")" : std::string();
        return "tolvane-cli: " + where + ": " + OutputCauseInJapanese(*output) + number;
    }
    const bool fileError = dynamic_cast<const InOutError*>(&error) || dynamic_cast<const NegativeThresholdError*>(&error)
        || dynamic_cast<const NoMembersError*>(&error);
    // Worded here because this error's what() lacks the data set's number.
    if (const auto* none = dynamic_cast<const NoMembersError*>(&error))
        return "tolvane-cli: " + Printable(file) + ": "
            + (japanese ? "データセット " + std::to_string(none->dataSet) + " にはメンバーがいません (どの行も参加しきい値が 100 を超えているか、行がありません)"
                        : "data set " + std::to_string(none->dataSet) + " has no members (every row's entry is above 100, or there are no rows)");
    // Where DataFileCause returns no wording, the exception's own message stands in.
    if (fileError)
        return "tolvane-cli: " + Printable(file) + ": " + DataFileCause(error, file, japanese).value_or(error.what());
    return "tolvane-cli: " + Printable(error.what());
}

std::string OutOfMemoryLine(bool japanese)
{
    return japanese ? "tolvane-cli: メモリが足りません" : "tolvane-cli: not enough memory";
}

}
