/*
 * Packs chosen personal entries, with their code files and images, into a ZIP archive, and unpacks
 * such an archive or a folder laid out the same way back into the store. Export reads every member
 * into memory, names clashing files apart, and puts a catalogue built from the rewritten entries
 * first before libzip writes anything. Import opens the input through Source, which rejects
 * unsafe, special, duplicate or oversized members before any byte is read. It then reads the
 * catalogue and plans every file name, image reuse and caption with nothing yet on disk. Only then
 * does it write, and an Undo removes what was written and the folders it made unless the store
 * accepted the new entries.
 */
#include "PersonalArchive.h"

#include "PersonalStore.h"

#include "catalogue/CatalogueEntry.h"
#include "platform/AtomicFile.h"
#include "platform/FileLocations.h"
#include "platform/FileNames.h"
#include "platform/PrivateProfile.h"
#include "platform/TextFile.h"
#include "pluginform/PluginText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <zip.h>

#include <memory>
#include <optional>

namespace PersonalArchive {

namespace {

using pluginform::txt;

QString CodeFolderName() {
    return txt("personal/");
}

QString ImagesFolderName() {
    return txt("images/");
}

// Cap for each image read on export and for each file compared against an incoming image; a larger
// file fails to read and counts as different.
constexpr qint64 MaxImageBytes = 16 * 1024 * 1024;

// Always returns false so callers can write `return Fail(...)`; a null `error` just drops the
// message.
bool Fail(QString *error, const QString &message) {
    if (error)
        *error = message;
    return false;
}

// A member's path inside an archive in the one form the import compares:
// "/"-separated, no "." or empty parts. Nothing when it could lead outside
// the folder it is unpacked into: absolute, with a drive, with "..", with a
// backslash (a separator elsewhere) or a NUL.
std::optional<QString> SafeMemberPath(const QString &name) {
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(QChar()))
        return std::nullopt;
    // Catches a drive prefix such as "C:x", which has no leading slash but is not relative.
    if (name.size() >= 2 && name.at(1) == u':')
        return std::nullopt;
    QStringList parts;
    // Normalises as it checks: "a/./b//c.htm" becomes "a/b/c.htm", while "a/../b" is refused
    // outright rather than resolved.
    for (const QString &part : name.split(u'/')) {
        if (part == txt(".."))
            return std::nullopt;
        if (!part.isEmpty() && part != txt("."))
            parts.append(part);
    }
    // A name made only of "." and separators, such as "./", leaves nothing to name and is refused.
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u'/');
}

// The members of an archive or a folder, checked before anything is read.
class Source {
public:
    // zip_discard closes the read-only archive without writing; m_bytes, which it reads from, is
    // destroyed only after this body runs.
    ~Source() {
        if (m_zip)
            zip_discard(m_zip);
    }

    // A directory is listed as a folder source; anything else, a missing path included, is tried
    // as a ZIP file.
    bool open(const QString &path, QString *error) {
        const QFileInfo info(path);
        if (info.isDir())
            return openFolder(info.absoluteFilePath(), error);
        return openZip(path, error);
    }

    bool contains(const QString &name) const { return m_members.contains(name); }

    // The member's bytes, read no further than its declared size.
    std::optional<QByteArray> read(const QString &name, QString *error) const {
        // An unknown name gives a default Member of size 0 and index 0, so callers test contains()
        // first.
        const Member member = m_members.value(name);
        if (!m_zip) {
            // In a folder the read is capped at the size recorded when the folder was listed.
            std::optional<QByteArray> bytes = platform::ReadRegularFile(member.path, member.size);
            if (!bytes)
                Fail(error, txt("无法读取“%1”。").arg(name));
            return bytes;
        }
        zip_file_t *file = zip_fopen_index(m_zip, member.index, 0);
        if (!file) {
            Fail(error, damaged(name));
            return std::nullopt;
        }
        QByteArray bytes;
        // One byte beyond the declared size lets a member that yields more be caught: with size
        // 10, an 11th byte makes total 11 > 10 and the read fails.
        bytes.resize(member.size + 1);
        qint64 total = 0;
        bool ok = true;
        for (;;) {
            const zip_int64_t n =
                zip_fread(file, bytes.data() + total, zip_uint64_t(bytes.size() - total));
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            total += n;
            if (total > member.size) { // more than the archive declared
                ok = false;
                break;
            }
        }
        zip_fclose(file);
        // A stream ending short of the declared size counts as damage too.
        if (!ok || total != member.size) {
            Fail(error, damaged(name));
            return std::nullopt;
        }
        // Drops the spare byte, leaving exactly the declared size.
        bytes.resize(total);
        return bytes;
    }

private:
    struct Member {
        qint64 size = 0;
        zip_uint64_t index = 0;
        QString path; // in a folder
    };

    static QString damaged(const QString &name) {
        return txt("文件已损坏：“%1”无法解开。").arg(name);
    }

    // Every file member passes here, so names are compared only in normalised form; "a//b" and
    // "a/b" count as the same member and the second is refused.
    bool add(const QString &rawName, qint64 size, zip_uint64_t index, const QString &path,
             QString *error) {
        const std::optional<QString> name = SafeMemberPath(rawName);
        if (!name)
            return Fail(
                error,
                txt("其中的“%1”是绝对路径或指向上级文件夹，为安全起见不导入。").arg(rawName));
        if (m_members.contains(*name))
            return Fail(error, txt("其中的“%1”出现了不止一次。").arg(*name));
        // Counts files only; the 10001st file is refused.
        if (++m_count > MaxMembers)
            return Fail(error, txt("其中的文件超过 %1 个，不导入。").arg(MaxMembers));
        m_total += size;
        // The sum of declared sizes is bounded, so a small archive cannot promise more than
        // MaxExpandedBytes in total.
        if (size < 0 || m_total > MaxExpandedBytes)
            return Fail(error, txt("解开后超过 %1 MB，不导入。").arg(MaxExpandedBytes >> 20));
        m_members.insert(*name, Member{size, index, path});
        return true;
    }

    bool openZip(const QString &path, QString *error) {
        // The whole archive is held in memory, at most MaxArchiveBytes of it.
        const std::optional<QByteArray> bytes = platform::ReadRegularFile(path, MaxArchiveBytes);
        if (!bytes) {
            const QFileInfo info(path);
            // Tells an archive that is merely too large apart from one that cannot be read, for
            // the message.
            if (info.isFile() && info.size() > MaxArchiveBytes)
                return Fail(error, txt("文件超过 %1 MB，不导入。").arg(MaxArchiveBytes >> 20));
            return Fail(error, txt("无法读取这个文件。"));
        }
        // libzip reads straight from m_bytes (freep 0 means it never frees it), so the buffer must
        // live as long as m_zip.
        m_bytes = *bytes;
        zip_error_t zerror;
        zip_error_init(&zerror);
        zip_source_t *source =
            zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &zerror);
        if (source)
            m_zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerror);
        if (!m_zip) {
            // An archive that failed to open does not take the source, so it is freed here.
            if (source)
                zip_source_free(source);
            zip_error_fini(&zerror);
            return Fail(error, txt("这不是完好的 ZIP 文件（文件已损坏或不完整）。"));
        }
        zip_error_fini(&zerror);
        const zip_int64_t count = zip_get_num_entries(m_zip, 0);
        // This count includes folder entries, which add() never sees.
        if (count < 0 || count > MaxMembers)
            return Fail(error, txt("其中的文件超过 %1 个，不导入。").arg(MaxMembers));
        for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            // ZIP_FL_ENC_GUESS hands back the name converted to UTF-8, which fromUtf8 expects.
            if (zip_stat_index(m_zip, i, ZIP_FL_ENC_GUESS, &stat) != 0 ||
                !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE))
                return Fail(error, txt("这不是完好的 ZIP 文件（文件已损坏或不完整）。"));
            const QString name = QString::fromUtf8(stat.name);
            zip_uint8_t system = 0;
            zip_uint32_t attributes = 0;
            if (zip_file_get_external_attributes(m_zip, i, 0, &system, &attributes) == 0 &&
                system == ZIP_OPSYS_UNIX) {
                // For Unix entries the upper 16 bits carry the POSIX mode; the mask keeps its
                // file-type bits. Type 0, regular files and directories pass, and entries from
                // other systems skip this check.
                const zip_uint32_t type = (attributes >> 16) & 0170000u;
                if (type == 0120000u)
                    return Fail(error, txt("其中的“%1”是链接，为安全起见不导入。").arg(name));
                if (type != 0 && type != 0100000u && type != 0040000u)
                    return Fail(error,
                                txt("其中的“%1”是设备或特殊文件，为安全起见不导入。").arg(name));
            }
            // Folder entries are checked for unsafe paths but not recorded; their files are listed
            // on their own.
            if (name.endsWith(u'/')) {
                if (!SafeMemberPath(name))
                    return Fail(
                        error,
                        txt("其中的“%1”是绝对路径或指向上级文件夹，为安全起见不导入。").arg(name));
                continue; // a folder
            }
            // Checked before the cast to qint64, so a huge declared size cannot turn negative and
            // slip past the running total.
            if (stat.size > zip_uint64_t(MaxExpandedBytes))
                return Fail(error, txt("解开后超过 %1 MB，不导入。").arg(MaxExpandedBytes >> 20));
            // The index is kept so that read() opens the member by position, not by its raw name.
            if (!add(name, qint64(stat.size), i, QString(), error))
                return false;
        }
        return true;
    }

    bool openFolder(const QString &folder, QString *error) {
        const QDir root(folder);
        QDirIterator it(folder,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            const QString name = root.relativeFilePath(info.filePath());
            // Tested first because isDir() and isFile() follow links.
            if (info.isSymLink())
                return Fail(error, txt("其中的“%1”是链接，为安全起见不导入。").arg(name));
            if (info.isDir())
                continue;
            // Anything neither a folder nor a regular file (a device, pipe or socket) stops the
            // import.
            if (!info.isFile())
                return Fail(error, txt("其中的“%1”是设备或特殊文件，为安全起见不导入。").arg(name));
            // The index is unused for folders; reads go through the file path.
            if (!add(name, info.size(), 0, info.filePath(), error))
                return false;
        }
        return true;
    }

    QByteArray m_bytes;
    zip_t *m_zip = nullptr;
    QHash<QString, Member> m_members;
    // Files accepted so far, against MaxMembers.
    int m_count = 0;
    // Sum of accepted declared sizes, against MaxExpandedBytes.
    qint64 m_total = 0;
};

// "stem-n.ext" for "stem.ext".
QString NumberedName(const QString &name, int n) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // `dot > 0` treats a leading dot as part of the stem: ".cfg" gives ".cfg-2", while "a.b.png"
    // gives "a.b-2.png".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    return stem + u'-' + QString::number(n) + suffix;
}

// `wanted`, or failing that "stem-2.ext", "stem-3.ext", ..., whichever
// `taken` does not reject.
template <typename Taken> QString FreeName(const QString &wanted, Taken taken) {
    QString name = wanted;
    // With "efx.htm" and "efx-2.htm" both taken this yields "efx-3.htm".
    for (int n = 2; taken(name); ++n)
        name = NumberedName(wanted, n);
    return name;
}

bool Exists(const QString &path) {
    const QFileInfo info(path);
    // A dangling link does not exist for QFileInfo, yet its name is still taken, so no planned
    // file lands on a link.
    return info.exists() || info.isSymLink();
}

bool SameBytes(const QString &path, const QByteArray &bytes) {
    // An unreadable file or one over MaxImageBytes compares as different.
    const std::optional<QByteArray> there = platform::ReadRegularFile(path, MaxImageBytes);
    return there && *there == bytes;
}

// Files and folders an import made, removed again when it fails.
class Undo {
public:
    ~Undo() {
        if (m_done)
            return;
        for (const QString &file : std::as_const(m_files))
            QFile::remove(file);
        // Folders go in reverse order of creation so children empty out before parents; rmdir
        // leaves any folder that still holds files.
        for (auto folder = m_folders.crbegin(); folder != m_folders.crend(); ++folder)
            QDir().rmdir(*folder);
    }
    bool makeFolder(const QString &folder, QString *error) {
        // Only a folder that did not exist yet is recorded, so a pre-existing one is never
        // removed.
        if (!QFileInfo(folder).isDir())
            m_folders.append(folder);
        return platform::MakeFolder(folder, error);
    }
    void created(const QString &file) { m_files.append(file); }
    void keep() { m_done = true; }

private:
    QStringList m_files;
    QStringList m_folders;
    bool m_done = false;
};

} // namespace

QString CatalogueName() {
    return txt("personal.tvo");
}

// Builds every member's bytes first; a failure before the libzip calls writes nothing.
bool Export(const QString &path, const QVector<PersonalEntry> &entries, const PersonalStore &store,
            QString *error) {
    struct Member {
        QString name;
        QByteArray bytes;
    };
    QVector<Member> members;
    QSet<QString> names;
    QVector<PersonalEntry> exported;
    qint64 total = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const PersonalEntry &entry = entries.at(i);
        const QString file = store.codeFolder().Resolve(entry.target());
        // An entry with no target fails like an unreadable code file, stopping the whole export.
        const std::optional<QByteArray> code =
            entry.target().isEmpty() ? std::nullopt
                                     : platform::ReadRegularFile(file, platform::MaxCodeFileBytes);
        if (!code)
            return Fail(error, txt("特效“%1”的代码文件无法读取：\n%2\n没有导出任何内容。")
                                   .arg(entry.caption(), QDir::toNativeSeparators(file)));
        const QString base = QFileInfo(file).fileName();
        const QString wanted = platform::IsPlainFileName(base) ? base : txt("efx.htm");
        // Two entries whose code files are both "a.htm" become "personal/a.htm" and
        // "personal/a-2.htm".
        const QString name = CodeFolderName() + FreeName(wanted, [&](const QString &candidate) {
                                 return names.contains(CodeFolderName() + candidate);
                             });
        names.insert(name);
        members.append({name, *code});
        total += code->size();
        const QStringList images = entry.resources();
        for (const QString &image : images) {
            const QString member = ImagesFolderName() + image;
            // An image shared by several entries is stored once; a name that is not a plain file
            // name is never looked up.
            if (!platform::IsPlainFileName(image) || names.contains(member))
                continue;
            // An image the program lacks is left out; the entry keeps its
            // name, as it does here.
            const std::optional<QByteArray> bytes = platform::ReadRegularFile(
                platform::ImageFilePath(image, store.programFolder()), MaxImageBytes);
            if (!bytes)
                continue;
            names.insert(member);
            members.append({member, *bytes});
            total += bytes->size();
        }
        // The exported entry keeps its caption and image names but points at its member path,
        // which Import looks up in the archive.
        exported.append(PersonalEntry::Compose(entry.caption(), images, name));
    }
    // The catalogue goes first, formatted from an empty base, so it is a fresh file with only the
    // section and its keys.
    members.prepend({CatalogueName(), PersonalCatalogue::Format(exported)});
    total += members.first().bytes.size();
    // Import's own limits are applied here, so an archive over them is never written.
    if (total > MaxExpandedBytes || members.size() > MaxMembers)
        return Fail(error,
                    txt("选中的特效合计超过 %1 MB，请分几次导出。").arg(MaxExpandedBytes >> 20));

    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return Fail(error, txt("%1 不是普通文件，无法写入。").arg(QDir::toNativeSeparators(path)));
    if (!QFileInfo(target.absolutePath()).isDir())
        return Fail(error,
                    txt("文件夹 %1 不存在。").arg(QDir::toNativeSeparators(target.absolutePath())));

    // libzip writes a temporary file beside the archive and puts it in the
    // archive's place only once it is complete.
    int code = 0;
    // ZIP_TRUNCATE discards whatever an existing file held; ZIP_CREATE makes it when missing.
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return Fail(error, txt("无法写入 %1。").arg(QDir::toNativeSeparators(path)));
    for (const Member &member : std::as_const(members)) {
        // The buffer is not copied: `members` must stay unchanged until zip_close, which reads it.
        zip_source_t *source =
            zip_source_buffer(zip, member.bytes.constData(), zip_uint64_t(member.bytes.size()), 0);
        const zip_int64_t index =
            source ? zip_file_add(zip, member.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8)
                   : -1;
        if (index < 0) {
            // A source zip_file_add refused still belongs to the caller.
            if (source)
                zip_source_free(source);
            zip_discard(zip);
            return Fail(error, txt("无法写入 %1。").arg(QDir::toNativeSeparators(path)));
        }
        // Marks each member as a regular file with mode 0644, a type Source accepts on import.
        zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(0100644u) << 16);
    }
    if (zip_close(zip) != 0) {
        // The message is taken before zip_discard frees the archive it belongs to.
        const QString reason = QString::fromLocal8Bit(zip_strerror(zip));
        zip_discard(zip);
        return Fail(error, txt("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), reason));
    }
    return true;
}

bool Import(const QString &path, PersonalStore &store, ImportResult *result, QString *error) {
    QString reason;
    // Every failure before files are written goes through this, adding the path and saying nothing
    // changed.
    const auto refuse = [&](const QString &why) {
        return Fail(
            error,
            txt("无法导入 %1：\n%2\n个人特效没有改变。").arg(QDir::toNativeSeparators(path), why));
    };
    Source source;
    if (!source.open(path, &reason))
        return refuse(reason);
    if (!source.contains(CatalogueName()))
        return refuse(txt("其中没有特效目录 %1，不是导出的个人特效。").arg(CatalogueName()));
    const std::optional<QByteArray> catalogueBytes = source.read(CatalogueName(), &reason);
    if (!catalogueBytes)
        return refuse(reason);
    const platform::PrivateProfile profile = platform::PrivateProfile::fromBytes(*catalogueBytes);
    const QString section = txt("Personal");
    // A missing or non-positive count skips the loop and ends in the refusal for an empty archive.
    const int number = profile.readInt(section, txt("Number"));
    if (number > MaxMembers)
        return refuse(txt("特效目录中的条目超过 %1 条。").arg(MaxMembers));

    // Reloaded first so new captions are compared against the collection as it now stands.
    store.Reload();
    QSet<QString> captions;
    for (const QString &caption : store.Captions())
        captions.insert(caption);
    const QString codeFolder = store.codeFolder().path();
    const QString imagesFolder = platform::UserImagesFolder();
    const QString programImages = store.programFolder() + ImagesFolderName();

    // Everything is read, checked and named before the first byte is
    // written.
    struct Planned {
        QString path;
        QByteArray bytes;
    };
    QVector<Planned> files;
    QSet<QString> reservedCode;
    QSet<QString> reservedImages;
    QHash<QString, QString> imageNames; // member → name in the user's folder
    QVector<PersonalEntry> added;
    ImportResult outcome;
    for (int i = 1; i <= number; ++i) {
        // Keys are the section name plus the padded index, as the catalogue writes them.
        const QString value = profile.readString(section, section + PadEntryIndex(i));
        const PersonalEntry entry(value);
        const QString caption = entry.caption();
        const QString target = entry.target();
        if (value.isEmpty() || target.isEmpty())
            return refuse(txt("特效目录的第 %1 条是空的或没有代码文件。").arg(i));
        // Normalised the same way as member names, so "personal//a.htm" finds "personal/a.htm".
        const std::optional<QString> member = SafeMemberPath(target);
        if (!member)
            return refuse(
                txt("特效“%1”的代码文件“%2”是绝对路径或指向上级文件夹，为安全起见不导入。")
                    .arg(caption, target));
        if (!source.contains(*member))
            return refuse(txt("特效“%1”的代码文件“%2”不在其中。").arg(caption, target));
        const std::optional<QByteArray> code = source.read(*member, &reason);
        if (!code)
            return refuse(reason);
        // Separate from the expansion limit: one code file has its own, smaller ceiling.
        if (code->size() > platform::MaxCodeFileBytes)
            return refuse(txt("特效“%1”的代码文件太大。").arg(caption));

        const QString base = QFileInfo(*member).fileName();
        // Only the base name is kept, so "personal/x/a.htm" lands as "a.htm", or "a-2.htm" when
        // that name exists on disk or is planned already.
        const QString codeName = FreeName(base, [&](const QString &candidate) {
            return reservedCode.contains(candidate) || Exists(codeFolder + candidate);
        });
        reservedCode.insert(codeName);
        files.append({codeFolder + codeName, *code});

        QStringList images;
        for (const QString &image : entry.resources()) {
            if (!platform::IsPlainFileName(image))
                return refuse(txt("特效“%1”的图片名“%2”不是单纯的文件名。").arg(caption, image));
            const QString imageMember = ImagesFolderName() + image;
            // An image an earlier entry of this import already placed reuses the name chosen then.
            if (imageNames.contains(imageMember)) {
                images.append(imageNames.value(imageMember));
                continue;
            }
            if (!source.contains(imageMember)) {
                // Not carried: the name stays, as for an image the program
                // lacks.
                images.append(image);
                continue;
            }
            const std::optional<QByteArray> bytes = source.read(imageMember, &reason);
            if (!bytes)
                return refuse(reason);
            // The picture under its name or one of the names an earlier
            // import gave it is used as it is; any other clash gets the
            // next free name.
            QString name;
            // For "sky.png" where the program's sky.png differs and no sky-2.png exists anywhere:
            // n=1 is taken, n=2 is free, so the bytes are written as sky-2.png. Had the program's
            // sky.png matched, it would be reused with nothing written.
            for (int n = 1;; ++n) {
                name = n == 1 ? image : NumberedName(image, n);
                const bool inProgram = Exists(programImages + name);
                const bool inUsers = Exists(imagesFolder + name);
                // A program image shadows a user image of the same name, so the user's copy is
                // compared only when the program has none.
                if ((inProgram && SameBytes(programImages + name, *bytes)) ||
                    (!inProgram && inUsers && SameBytes(imagesFolder + name, *bytes)))
                    break;
                if (!inProgram && !inUsers && !reservedImages.contains(name)) {
                    reservedImages.insert(name);
                    files.append({imagesFolder + name, *bytes});
                    break;
                }
            }
            imageNames.insert(imageMember, name);
            images.append(name);
        }

        // "Rain" already present becomes "Rain（2）"; captions added earlier in this import count as
        // taken.
        QString newCaption = caption;
        for (int n = 2; captions.contains(newCaption); ++n)
            newCaption = caption + txt("（%1）").arg(n);
        if (newCaption != caption)
            outcome.renamed.append(caption + txt(" → ") + newCaption);
        captions.insert(newCaption);
        const QString newTarget = PersonalCodeFolder::TargetOf(codeFolder + codeName);
        // A non-empty refusal text means the composed entry is not acceptable, and the whole
        // import stops.
        const QString refusal = PersonalEntry::Refusal(newCaption, images, newTarget);
        if (!refusal.isEmpty())
            return refuse(txt("特效“%1”：%2").arg(caption, refusal));
        added.append(PersonalEntry::Compose(newCaption, images, newTarget));
    }
    if (added.isEmpty())
        return refuse(txt("其中没有特效。"));

    // From here any return before keep() deletes the files written and the folders made.
    Undo undo;
    // The images folder is made only when at least one image will be written.
    if (!undo.makeFolder(codeFolder, &reason) ||
        (!reservedImages.isEmpty() && !undo.makeFolder(imagesFolder, &reason)))
        return refuse(reason);
    for (const Planned &file : std::as_const(files)) {
        if (!platform::WriteFileAtomically(file.path, file.bytes, &reason)) {
            // Not yet handed to undo, so a failed write's path is removed here.
            QFile::remove(file.path);
            return refuse(reason);
        }
        undo.created(file.path);
    }
    // The reason from Append is passed on as it is; Undo still clears the files because keep() was
    // not reached.
    if (!store.Append(added, &reason))
        return Fail(error, reason);
    // Only once the store holds the entries do the written files stay.
    undo.keep();
    outcome.added = int(added.size());
    if (result)
        *result = outcome;
    return true;
}

} // namespace PersonalArchive
