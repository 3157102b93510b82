/*
 * Reads entries of the effect catalogues and takes their values apart. A key is the category's
 * section name followed by the entry index padded by PadEntryIndex, and a value is read either
 * afresh from the category's catalogue file or from a profile the caller has already read. The
 * value is split by position and bars: a leading '1' marks a plug-in, the caption starts at index
 * 2, a count field and that many names follow, and the target field sits just before the last
 * character. EntryResourceListOf throws CatalogueConversionError when the count field is not a
 * decimal integer.
 */
#include "catalogue/CatalogueEntry.h"

#include "platform/FileLocations.h"
#include "platform/PrivateProfile.h"

#include <climits>

// For example, 7 gives "007", 42 gives "042" and 123 gives "123"; a negative index matches no
// range and comes back unpadded, so -5 gives "-5".
QString PadEntryIndex(int index) {
    if (index >= 0 && index <= 9)
        return QStringLiteral("00") + QString::number(index);
    if (index >= 10 && index <= 99)
        return QStringLiteral("0") + QString::number(index);
    return QString::number(index);
}

// Only Personal has its path from the platform layer; every other category joins its catalogue
// name to the program folder.
QString CataloguePath(EffectCategory category) {
    if (category == EffectCategory::Personal)
        return platform::PersonalCataloguePath();
    return platform::ProgramFolder() + QString::fromLatin1(CategoryInfoOf(category).catalogue);
}

QString EntryKey(EffectCategory category, int index) {
    return CategorySection(category) + PadEntryIndex(index);
}

QString ReadCatalogueEntry(const platform::PrivateProfile &profile, EffectCategory category,
                           int index) {
    return profile.readString(CategorySection(category), EntryKey(category, index));
}

QString ReadCatalogueEntry(EffectCategory category, int index) {
    return ReadCatalogueEntry(platform::PrivateProfile::fromFile(CataloguePath(category)), category,
                              index);
}

QStringView EntryCaption(QStringView value) {
    // The search for the bar starts at index 2, so the first two characters never count. For
    // "1|Snow|2|" the bar is found at 6 and mid(2, 4) gives "Snow". A value of two characters or
    // fewer comes back whole.
    const qsizetype bar = value.size() > 2 ? value.indexOf(u'|', 2) : -1;
    if (bar < 0)
        return value;
    return value.mid(2, bar - 2);
}

QString EntryCaption(const QString &value) {
    return EntryCaption(QStringView(value)).toString();
}

bool IsPluginEntry(EffectCategory category, int index) {
    return ReadCatalogueEntry(category, index).startsWith(QLatin1Char('1'));
}

// The last character is dropped whatever it is. For "0|Snow|abc.bos|" (length 15), the last bar at
// or before index 13 is at 6, and mid(7, 7) gives "abc.bos". A value with no such bar comes back
// whole.
QString EntryTargetField(const QString &value) {
    const qsizetype length = value.size();
    if (length <= 1)
        return value;
    // The last character is the field's closing bar and never part of it.
    const qsizetype bar = value.lastIndexOf(QLatin1Char('|'), length - 2);
    if (bar < 0)
        return value;
    return value.mid(bar + 1, length - bar - 2);
}

QString EntryTargetName(EffectCategory category, int index) {
    return EntryTargetField(ReadCatalogueEntry(category, index));
}

QString PersonalEntryPath(int index) {
    return platform::PersonalCodePath(EntryTargetName(EffectCategory::Personal, index));
}

CatalogueConversionError::CatalogueConversionError(const QString &message)
    : std::runtime_error(message.toStdString()) {}

QString CatalogueConversionError::message() const {
    return QString::fromStdString(what());
}

namespace {

// A decimal integer with an optional sign, as the count field is written.
bool parseCount(const QString &text, int *result) {
    // Takes one optional sign and then at least one digit, so an empty text, a sign alone, spaces
    // or any other character all fail.
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= text.size())
        return false;
    qint64 n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        n = n * 10 + (text[i].unicode() - u'0');
        // The magnitude may reach INT_MAX + 1 so that "-2147483648" still parses. The early stop
        // also keeps n from overflowing qint64 on long digit runs, and the check below rejects
        // "+2147483648".
        if (n > qint64(INT_MAX) + 1)
            return false;
    }
    n = negative ? -n : n;
    if (n > INT_MAX || n < INT_MIN)
        return false;
    *result = int(n);
    return true;
}

} // namespace

// For "0|Snow|2|a.bmp|b.bmp|" the caption ends at 6 and the count field ends at 8, giving {"2",
// "a.bmp", "b.bmp"}. The loop stops once the list holds count + 1 elements. A value with no count
// field gives {"0"}.
QStringList EntryResourceListOf(const QString &value) {
    const qsizetype captionEnd = value.indexOf(QLatin1Char('|'), 2);
    if (captionEnd < 0)
        return {QStringLiteral("0")};
    const qsizetype countEnd = value.indexOf(QLatin1Char('|'), captionEnd + 1);
    if (countEnd < 0)
        return {QStringLiteral("0")};
    const QString countText = value.mid(captionEnd + 1, countEnd - captionEnd - 1);
    int count = 0;
    if (!parseCount(countText, &count))
        throw CatalogueConversionError(QStringLiteral("'%1' 不是有效的整数值").arg(countText));

    QStringList list{QString::number(count)};
    qsizetype start = countEnd + 1;
    // A zero or negative count leaves the list holding only the count, because the loop body never
    // runs.
    while (list.size() <= count) {
        const qsizetype bar = value.indexOf(QLatin1Char('|'), start);
        if (bar < 0)
            break;
        list.append(value.mid(start, bar - start));
        start = bar + 1;
    }
    return list;
}

QStringList EntryResourceList(EffectCategory category, int index) {
    return EntryResourceListOf(ReadCatalogueEntry(category, index));
}
