#include "host/LoadedPlugin.h"

#include "host/HostLog.h"

#include <QFile>

#include <elf.h>
#include <link.h>

#include <cstring>

namespace {

// True when `path` is an ELF file of this process's class whose loadable
// segments all lie inside the file. The dynamic loader maps segments as the
// program headers describe them and clears the tail of the last page of
// each; for a file cut short (a broken download, a copy that ran out of
// space) that tail lies beyond the end of the file, and clearing it kills
// the process with SIGBUS instead of failing. Everything else about the file
// (machine, symbols, dependencies) is left to dlopen, which refuses it
// cleanly.
bool IsWholeElfFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto size = static_cast<quint64>(file.size());
    ElfW(Ehdr) header;
    if (file.read(reinterpret_cast<char *>(&header), sizeof header) !=
        static_cast<qint64>(sizeof header))
        return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != (sizeof(void *) == 8 ? ELFCLASS64 : ELFCLASS32) ||
        header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0)
        return false;
    const quint64 tableSize = static_cast<quint64>(header.e_phnum) * sizeof(ElfW(Phdr));
    if (header.e_phoff > size || tableSize > size - header.e_phoff ||
        !file.seek(static_cast<qint64>(header.e_phoff)))
        return false;
    for (int i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        if (file.read(reinterpret_cast<char *>(&segment), sizeof segment) !=
            static_cast<qint64>(sizeof segment))
            return false;
        if ((segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC) &&
            (segment.p_offset > size || segment.p_filesz > size - segment.p_offset))
            return false;
    }
    return true;
}

} // namespace

LoadedPlugin::~LoadedPlugin() {
    close();
}

bool LoadedPlugin::load(const QString &path) {
    m_path = path;
    m_error.clear();
    if (!IsWholeElfFile(path)) {
        m_error = QStringLiteral("%1: not a whole shared library").arg(path);
        qCWarning(lcHost).noquote() << QStringLiteral("Plug-in not loaded:") << m_error;
        return false;
    }
    if (!m_library.load(path)) {
        m_error = m_library.errorString();
        qCWarning(lcHost).noquote() << QStringLiteral("Plug-in not loaded:") << m_error;
        return false;
    }
    qCDebug(lcHost).noquote() << QStringLiteral("Plug-in loaded:") << path;
    return true;
}

bool LoadedPlugin::resolveExports(Exports exports) {
    m_error.clear();
    // Resolved in the order the host has always used; the loader's message
    // for the first missing export is kept.
    const auto resolve = [this](const char *name, bool needed) {
        void *address = m_library.resolve(name);
        if (address == nullptr && needed && m_error.isEmpty())
            m_error = m_library.errorString();
        return address;
    };
    m_showForm = reinterpret_cast<quillary::ShowFormFn>(resolve("ShowForm", true));
    m_closeForm = reinterpret_cast<quillary::CloseFormFn>(resolve("CloseForm", true));
    // The personal effects box's OutputCode is never looked up.
    m_outputCode = exports == Exports::FormAndCode
                       ? reinterpret_cast<quillary::OutputCodeFn>(resolve("OutputCode", true))
                       : nullptr;
    if (!m_error.isEmpty()) {
        qCWarning(lcHost).noquote()
            << QStringLiteral("Plug-in refused, an export is missing:") << m_error;
        release(); // never shown, so nothing of it can still run
        return false;
    }
    return true;
}

bool LoadedPlugin::show(QWidget *panel) {
    try {
        m_showForm(panel);
        m_shown = true;
        return true;
    } catch (...) {
        // A library that fails while showing its form is closed and freed
        // again; it is never marked shown.
        m_error = QStringLiteral("%1: ShowForm failed").arg(m_path);
        qCWarning(lcHost).noquote() << QStringLiteral("Plug-in not shown:") << m_error;
        try {
            m_closeForm();
        } catch (...) {
        }
        release();
        return false;
    }
}

void LoadedPlugin::close() {
    if (!m_shown)
        return;
    try {
        m_closeForm();
    } catch (...) {
        qCWarning(lcHost).noquote() << QStringLiteral("Plug-in failed while closing:") << m_path;
    }
    release();
    m_shown = false;
    qCDebug(lcHost).noquote() << QStringLiteral("Plug-in freed:") << m_path;
}

void LoadedPlugin::release() {
    m_library.unload();
}
