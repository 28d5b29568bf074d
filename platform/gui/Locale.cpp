/*
 * Reads the system locale's decimal point, accepting only a single non-surrogate UTF-16 unit.
 */
#include "Locale.h"

#include <QLocale>

namespace tolvane {

std::string LocaleDecimalSeparator()
{
    const QString separator = QLocale::system().decimalPoint();
    if (separator.size() != 1 || separator.at(0).isSurrogate())
        return ".";
    return separator.toStdString();
}

}
