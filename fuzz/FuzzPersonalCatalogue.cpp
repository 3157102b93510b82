// Any catalogue file through the personal catalogue's rewrite: nothing may
// crash, the program's reader finds exactly the entries written (Number and
// every key), and rewriting the result with the same entries changes no byte,
// so what the rewrite keeps of a file is kept for good.
#include "FuzzCheck.h"

#include "PersonalCatalogue.h"

#include "catalogue/CatalogueEntry.h"
#include "platform/PrivateProfile.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses how many entries the box writes.
    const int count = data[0] % 4;
    const QByteArray base(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QVector<PersonalEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.append(
            PersonalEntry(QString::fromUtf8("0|特效%1|1|a.gif|personal/efx%1.htm|").arg(i)));

    const QByteArray written = PersonalCatalogue::Format(base, entries);
    const platform::PrivateProfile profile = platform::PrivateProfile::fromBytes(written);
    const QString section = QStringLiteral("Personal");
    FUZZ_CHECK(profile.readInt(section, QStringLiteral("Number")) == count);
    for (int i = 0; i < count; ++i)
        FUZZ_CHECK(profile.readString(section, section + PadEntryIndex(i + 1)) ==
                   entries.at(i).value());
    FUZZ_CHECK(PersonalCatalogue::Format(written, entries) == written);
    return 0;
}
