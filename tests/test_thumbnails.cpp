// The thumbnails the find window shows: one for every plain built-in effect
// of the shipped catalogue, made from the current version of its code, not
// blank, and laid out in the program folder.
#include "catalogue/CatalogueEntry.h"
#include "catalogue/EffectCategory.h"
#include "platform/PrivateProfile.h"
#include "platform/ProgramFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QtTest>

namespace {

// Both roots come from compile-time macros and end in "/", so the relative names built below
// ("thumbs/...", "folder/NNN.bos") are appended to them directly: kSource is the content folder of
// the source tree, and kProgram is the laid-out program folder.
const QString kSource = QStringLiteral(QUILLARY_SOURCE_DIR "/content/");
const QString kProgram = QStringLiteral(QUILLARY_PROGRAM_DIR "/");

// Hex SHA-256 of the file's whole contents, compared with the manifest's second field. A file that
// cannot be opened gives an empty array, and manifest fields from simplified().split(' ') are
// never empty, so that entry is reported as made from another version.
QByteArray Sha256(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// True when every pixel has the colour of the first.
bool OneColour(const QImage &image) {
    // Converting to ARGB32 first makes every scan line an array of 32-bit QRgb values, whatever
    // format the PNG loaded in, so the loop compares whole words; the first differing pixel ends
    // the scan.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = argb.pixel(0, 0);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (line[x] != first)
                return false;
        }
    }
    return true;
}

} // namespace

class TestThumbnails : public QObject {
    Q_OBJECT
private slots:
    void everyPlainEffectHasAFreshThumbnail();
    void oneColourPicturesAreSeenAsBlank();
};

// Each check appends to problems instead of failing at once, so one run reports every missing,
// stale or malformed thumbnail, each prefixed with its code path, before the single verdict at the
// end.
void TestThumbnails::everyPlainEffectHasAFreshThumbnail() {
    // What the manifest records: "folder/NNN.bos" and the hash of the code
    // source the picture was made from.
    QHash<QString, QByteArray> recorded;
    QFile manifest(kSource + QStringLiteral("thumbs/manifest.txt"));
    QVERIFY2(manifest.open(QIODevice::ReadOnly), "content/thumbs/manifest.txt is missing");
    // Blank and '#' lines are skipped. simplified() collapses runs of spaces and tabs, so
    // "a/001.bos    9f..." still gives two fields, and any other count fails the test on the spot.
    // A path listed twice keeps the hash of its last line, because QHash::insert replaces.
    for (const QByteArray &raw : manifest.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        QCOMPARE(fields.size(), qsizetype(2));
        recorded.insert(QString::fromUtf8(fields[0]), fields[1]);
    }

    // The shipped catalogue, read through the program's own accessors.
    platform::SetProgramFolder(kProgram);
    const platform::PrivateProfile efx =
        platform::PrivateProfile::fromFile(CataloguePath(EffectCategory::Good));
    QStringList problems;
    int checked = 0;
    // The index runs from 0 to EffectCategoryCount - 2, so the last category is never checked;
    // within a category, entries run from 1 to its "Number" value inclusive.
    for (int c = 0; c < EffectCategoryCount - 1; ++c) {
        const auto category = static_cast<EffectCategory>(c);
        const int number = efx.readInt(CategorySection(category), u"Number");
        for (int i = 1; i <= number; ++i) {
            if (ReadCatalogueEntry(efx, category, i).startsWith(u'1'))
                continue; // a generator shows its plug-in icon
            // Code and picture share the category folder and padded index: entry i pairs
            // "folder/NNN.bos" with "thumbs/folder/NNN.png". The code path is also the manifest
            // key and the prefix of each problem.
            const QString code =
                CategoryFolder(category) + PadEntryIndex(i) + QStringLiteral(".bos");
            const QString thumb = QStringLiteral("thumbs/") + CategoryFolder(category) +
                                  PadEntryIndex(i) + QStringLiteral(".png");
            // Counted before the picture is loaded, so checked measures how many entries the
            // catalogue yielded, not how many thumbnails exist.
            ++checked;
            QImage image;
            if (!image.load(kSource + thumb, "PNG")) {
                problems << code + QStringLiteral(": no thumbnail");
                continue;
            }
            if (!recorded.contains(code))
                problems << code + QStringLiteral(": not in the manifest");
            else if (recorded.value(code) != Sha256(kSource + code))
                problems << code +
                                QStringLiteral(": thumbnail made from another version of the code");
            if (image.size() != QSize(200, 125))
                problems << code + QStringLiteral(": thumbnail is not 200 x 125");
            if (OneColour(image))
                problems << code + QStringLiteral(": thumbnail is blank");
            // The laid-out copy must match the source picture byte for byte. Because ||
            // short-circuits, contents are read only when both files opened; a missing copy, a
            // missing source and differing bytes all give the same message.
            QFile laidOut(kProgram + thumb);
            QFile source(kSource + thumb);
            if (!laidOut.open(QIODevice::ReadOnly) || !source.open(QIODevice::ReadOnly) ||
                laidOut.readAll() != source.readAll())
                problems << code + QStringLiteral(": thumbnail not laid out in the program folder");
        }
    }
    platform::SetProgramFolder(QString());
    // A catalogue read as empty would otherwise pass with no problems listed.
    QVERIFY2(checked > 100, "the shipped catalogue was not read");
    QVERIFY2(problems.isEmpty(),
             qPrintable(problems.join(u'\n') +
                        QStringLiteral(
                            "\nrun: node scripts/render-thumbnails.mjs build/program --stale")));
}

void TestThumbnails::oneColourPicturesAreSeenAsBlank() {
    // A 200 x 125 white picture must count as blank. Changing only (199, 124), the last pixel the
    // loop visits, to a grey 5 steps off white shows that the comparison is exact and reaches the
    // final line and column.
    QImage image(200, 125, QImage::Format_RGB32);
    image.fill(Qt::white);
    QVERIFY(OneColour(image));
    image.setPixel(199, 124, qRgb(250, 250, 250));
    QVERIFY(!OneColour(image));
}

QTEST_MAIN(TestThumbnails)
#include "test_thumbnails.moc"
