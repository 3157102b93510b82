/*
 * Builds the six digits by hand, high then low nibble of red, green and blue.
 */
#include "ColorToHtmlHex.h"

namespace menuform {

QString ColorToHtmlHex(const QColor &color) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const int parts[3] = {color.red(), color.green(), color.blue()};
    QString hex(6, QChar(u'0'));
    for (int i = 0; i < 3; ++i) {
        // Red 64 is 0x40: 64 >> 4 gives digits[4], "4", and 64 & 0xF gives digits[0], "0".
        hex[2 * i] = QLatin1Char(digits[(parts[i] >> 4) & 0xF]);
        hex[2 * i + 1] = QLatin1Char(digits[parts[i] & 0xF]);
    }
    return hex;
}

} // namespace menuform
