#include "ErrorText.h"

namespace tolvane {

std::string ErrorReportText(std::string message)
{
    // The last byte of a multi-byte UTF-8 character is 0x80 or above, so a
    // byte test decides as a test of the last character would.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

}
