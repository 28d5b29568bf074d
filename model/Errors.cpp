/*
 * Builds the messages and numbers the model's errors carry, and words data problems for display. A
 * known cause supplies both its number and its message, while Other puts the given number into a
 * generic message; both paths end in the same private constructor. DataProblemText works from the
 * line and text stored in the exception, not from what().
 */
#include "Errors.h"

#include <cstdio>

namespace tolvane {

namespace {

const char* MessageFor(InOutError::Cause cause)
{
    switch (cause) {
    case InOutError::Cause::FileNotFound:
        return "ファイルが見つかりません";
    case InOutError::Cause::PathNotFound:
        return "ファイル名の指定が間違っています";
    case InOutError::Cause::TooManyOpenFiles:
        return "オープンしたファイルが多すぎます";
    case InOutError::Cause::AccessDenied:
        return "ファイルへのアクセスが拒否されました";
    case InOutError::Cause::NumberFormat:
        return "入力値が数値ではありません";
    }
    // Reached only by a value that matches no enumerator.
    return "";
}

}

InOutError::InOutError(Cause cause)
    : InOutError(static_cast<int>(cause), MessageFor(cause))
{
}

InOutError::InOutError(int number, const std::string& message)
    : Error(message)
    , m_number(number)
{
}

InOutError InOutError::Other(int number)
{
    return InOutError(number, "I/O エラー (" + std::to_string(number) + ")");
}

NumberFormatError::NumberFormatError(long long line, std::string text)
    : InOutError(Cause::NumberFormat)
    , m_line(line)
    , m_text(std::move(text))
{
}

NegativeThresholdError::NegativeThresholdError(long long line)
    : Error("しきい値が負の値です (" + std::to_string(line) + " 行目)")
    , m_line(line)
{
}

InvalidFloatOperation::InvalidFloatOperation()
    : Error("不正な浮動小数点数演算命令")
{
}

std::string Printable(std::string_view text)
{
    std::string shown;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and wrongly pass the control
        // character test below.
        const auto code = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (code < 0x20 || code == 0x7f) {
            // Backslash, x, two hex digits and the terminator: code 0x1B becomes \x1B.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
            shown += escaped;
        } else {
            // Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole.
            shown += c;
        }
    }
    return shown;
}

std::optional<std::string> DataProblemText(const std::exception& error, bool ja)
{
    // Matches on type, so a plain InOutError with number 106 yields nothing.
    if (const auto* bad = dynamic_cast<const NumberFormatError*>(&error))
        return ja ? std::to_string(bad->Line()) + " 行目: '" + Printable(bad->Text()) + "' は整数ではありません"
                  : "line " + std::to_string(bad->Line()) + ": '" + Printable(bad->Text()) + "' is not a whole number";
    if (const auto* negative = dynamic_cast<const NegativeThresholdError*>(&error))
        return ja ? std::to_string(negative->Line()) + " 行目: 参加しきい値が負の値です"
                  : "line " + std::to_string(negative->Line()) + ": an entry threshold is negative";
    return std::nullopt;
}

}
