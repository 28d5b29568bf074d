#include "Errors.h"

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

}
