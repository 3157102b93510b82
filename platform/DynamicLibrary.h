#pragma once

#include <QString>

// A shared library opened with dlopen(RTLD_NOW | RTLD_LOCAL) and closed with
// dlclose: the plug-in libraries the host loads and the CHM library the help
// viewer loads at run time.
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    DynamicLibrary(const DynamicLibrary &) = delete;
    DynamicLibrary &operator=(const DynamicLibrary &) = delete;
    // Closing is explicit: the host orders it after the plug-in's CloseForm,
    // and the CHM library stays loaded for the rest of the run.
    ~DynamicLibrary() = default;

    // Opens the library `name`: a path, or a file name the dynamic loader
    // looks up in the system's library folders. False when it cannot be
    // loaded; errorString() then says why.
    bool load(const QString &name);
    // The address of the export `name`, or null (errorString() says why).
    void *resolve(const char *name);
    void unload();
    bool isLoaded() const { return m_handle != nullptr; }
    // The dynamic loader's message for the last failure.
    QString errorString() const { return m_error; }

private:
    void *m_handle = nullptr;
    QString m_error;
};
