#include "Errors.h"

namespace tolvane {

std::string InOutError::MessageFor(int number)
{
    switch (number) {
    case 2:
        return "ファイルが見つかりません";
    case 3:
        return "ファイル名の指定が間違っています";
    case 4:
        return "オープンしたファイルが多すぎます";
    case 5:
        return "ファイルへのアクセスが拒否されました";
    case 106:
        return "入力値が数値ではありません";
    default:
        return "I/O エラー (" + std::to_string(number) + ")";
    }
}

InOutError::InOutError(int number)
    : Error(MessageFor(number))
    , m_number(number)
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
