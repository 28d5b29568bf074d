/*
 * Checks from a table how ErrorReportText ends a message.
 */
#include "platform/core/ErrorText.h"

#include <gtest/gtest.h>

namespace tolvane {
namespace {

TEST(ErrorReportText, AddsAPeriodUnlessTheLastCodeIs46OrLess)
{
    // The endings ')' (41), '-' (45) and '.' (46) stay as they are, and an empty message gains
    // nothing.
    const std::pair<const char*, const char*> cases[] = {
        { "ファイルが見つかりません", "ファイルが見つかりません." },
        { "I/O エラー (32)", "I/O エラー (32)" },
        { "", "" },
        { "Done.", "Done." },
        { "Odd-", "Odd-" },
        { "x/", "x/." },  // "/" is 47
        { "ends in 9", "ends in 9." },
    };
    for (auto [message, text] : cases)
        EXPECT_EQ(ErrorReportText(message), text) << message;
}

}
}
