/*
 * Wraps dlopen, dlsym and dlclose around one handle and keeps the loader's last message in
 * m_error; load always closes any library opened before.
 */
#include "platform/DynamicLibrary.h"

#include <QFile>

#include <dlfcn.h>

namespace {

QString LastLoaderError(const char *fallback) {
    const char *error = dlerror();
    return QString::fromLocal8Bit(error != nullptr ? error : fallback);
}

} // namespace

bool DynamicLibrary::load(const QString &name) {
    unload();
    // Clears any stale loader message, so the one read after a failure belongs to this call.
    dlerror();
    m_handle = dlopen(QFile::encodeName(name).constData(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr)
        m_error = LastLoaderError("dlopen failed");
    return m_handle != nullptr;
}

void *DynamicLibrary::resolve(const char *name) {
    if (m_handle == nullptr)
        return nullptr;
    dlerror();
    void *address = dlsym(m_handle, name);
    if (address == nullptr)
        m_error = LastLoaderError("symbol not found");
    return address;
}

void DynamicLibrary::unload() {
    if (m_handle != nullptr)
        dlclose(m_handle);
    m_handle = nullptr;
}
