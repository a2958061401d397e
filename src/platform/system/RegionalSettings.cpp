// SPDX-License-Identifier: MIT
#include "platform/system/RegionalSettings.h"

#include <QString>

namespace platform {

namespace {

// The first character of `format` that is neither a letter nor a quote: the separator that the
// locale puts between the parts of a short date or time ("dd/MM/yyyy" gives "/").
char32_t FirstSeparator(const QString& format, char32_t fallback) {
    for (const QChar ch : format) {
        if (!ch.isLetter() && ch != u'\'' && !ch.isSpace()) {
            return ch.unicode();
        }
    }
    return fallback;
}

char32_t SingleCharacter(const QString& text, char32_t fallback) {
    const auto ucs4 = text.toUcs4();
    return ucs4.size() == 1 ? ucs4.front() : fallback;
}

} // namespace

numtext::NumberFormat NumberFormatFromLocale(const QLocale& locale) {
    numtext::NumberFormat format;
    format.DecimalSeparator = SingleCharacter(locale.decimalPoint(), format.DecimalSeparator);
    format.ThousandSeparator = SingleCharacter(locale.groupSeparator(), format.ThousandSeparator);
    format.DateSeparator =
        FirstSeparator(locale.dateFormat(QLocale::ShortFormat), format.DateSeparator);
    format.TimeSeparator =
        FirstSeparator(locale.timeFormat(QLocale::ShortFormat), format.TimeSeparator);
    return format;
}

} // namespace platform
