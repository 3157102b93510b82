#pragma once

#include "catalogue/CatalogueEntry.h"
#include "platform/Gb2312.h"
#include "support/ModalAnswerer.h"
#include "support/ProgramFolderFixture.h"

#include <quillary/PluginApi.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>
#include <QtTest>

#include <memory>

inline QString u8(const char *s) {
    return QString::fromUtf8(s);
}

// The bytes a catalogue with these values has, as the format lays it out:
// the section, Number, then one key per value, all GB2312 with CR LF.
inline QByteArray catalogueBytes(const QStringList &values) {
    QString text = u8("[Personal]\r\nNumber=") + QString::number(values.size()) + u8("\r\n");
    for (int i = 0; i < values.size(); ++i)
        text += u8("Personal%1=").arg(i + 1, 3, 10, QLatin1Char('0')) + values.at(i) + u8("\r\n");
    return platform::toGb(text);
}

inline QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

inline QString canonical(const QString &path) {
    return QFileInfo(path).canonicalFilePath();
}

// The personal effects box as the host uses it: the built library copied
// into a temporary program folder's system/ folder, opened with dlopen, its
// form shown in a real panel and driven through its widgets, and what it
// writes into the user's data folder read back with the main program's own
// catalogue reader.
class PersonalBoxFixture : public QObject {
    Q_OBJECT

protected slots:
    void init();
    void cleanup();

protected:
    void load();
    void unload();
    bool isLoaded() const;
    QWidget *form() const {
        return m_panel->findChild<QWidget *>(u8("Form_PersonalAdd"), Qt::FindDirectChildrenOnly);
    }
    template <typename T> T *control(const char *name) const {
        QWidget *f = form();
        T *w = f ? f->findChild<T *>(u8(name)) : nullptr;
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void click(const char *button) const {
        QTest::mouseClick(control<QToolButton>(button), Qt::LeftButton);
    }
    void selectEntry(int row) const;
    QStringList listedCaptions() const;
    void tick(const QString &image) const;
    QString personalFolder() const { return m_f->dataFolder() + u8("personal"); }
    QStringList personalFiles() const { return QDir(personalFolder()).entryList(QDir::Files); }
    // The user's own catalogue, which the box writes.
    QByteArray catalogue() const { return m_f->readBytes(m_f->dataFolder() + u8("personal.tvo")); }
    void seed(const QStringList &values) const {
        m_f->writeBytes(m_f->dataFolder() + u8("personal.tvo"), catalogueBytes(values));
    }
    // The target field entry `index` stores.
    static QString target(int index) { return EntryTargetName(EffectCategory::Personal, index); }
    // Makes a file or folder impossible to change, even for root; false when
    // the file system offers no such attribute.
    bool makeImmutable(const QString &path);

    // Two entries of the box's own, 甲 and 乙, with code files.
    void seedOwnEntries() const;
    QString draftFile() const { return m_f->dataFolder() + u8("personal-draft.json"); }

    std::unique_ptr<ProgramFolderFixture> m_f;
    std::unique_ptr<QWidget> m_panel;
    ModalAnswerer *m_modal = nullptr;
    QString m_libraryPath;
    void *m_library = nullptr;
    quillary::ShowFormFn m_showForm = nullptr;
    quillary::CloseFormFn m_closeForm = nullptr;
    QStringList m_immutable;
};
