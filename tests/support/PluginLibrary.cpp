/*
 * Wraps dlopen, dlsym and dlclose: load() resolves the three entry points, and the forwarding
 * calls need a successful load first, since the pointers stay null otherwise.
 */
#include "support/PluginLibrary.h"

#include <QFile>

#include <dlfcn.h>

PluginLibrary::PluginLibrary(const QString &path) : m_path(path) {}

PluginLibrary::~PluginLibrary() {
    if (m_handle)
        unload();
}

bool PluginLibrary::load(QString *error) {
    // RTLD_NOW makes unresolved references fail here, not at first call; RTLD_LOCAL keeps the
    // library's symbols out of later lookups.
    m_handle = dlopen(QFile::encodeName(m_path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        if (error)
            *error = QString::fromLocal8Bit(dlerror());
        return false;
    }
    m_showForm = reinterpret_cast<quillary::ShowFormFn>(dlsym(m_handle, "ShowForm"));
    m_outputCode = reinterpret_cast<quillary::OutputCodeFn>(dlsym(m_handle, "OutputCode"));
    m_closeForm = reinterpret_cast<quillary::CloseFormFn>(dlsym(m_handle, "CloseForm"));
    if (m_showForm && m_outputCode && m_closeForm)
        return true;
    if (error)
        *error = QStringLiteral("%1 lacks one of its three entry points").arg(m_path);
    unload();
    return false;
}

bool PluginLibrary::unload() {
    const bool closed = dlclose(m_handle) == 0;
    m_handle = nullptr;
    m_showForm = nullptr;
    m_outputCode = nullptr;
    m_closeForm = nullptr;
    return closed;
}

bool PluginLibrary::isLoaded() const {
    // RTLD_NOLOAD gives a handle only when already mapped, never loading; its extra reference is
    // dropped at once.
    void *h = dlopen(QFile::encodeName(m_path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

QByteArray PluginLibrary::outputCode() const {
    QByteArray text;
    m_outputCode(&text);
    return text;
}
