/*
 * Wraps dlopen, dlsym and dlclose. A failed load or look-up stores the loader's text in one shared
 * string for lastLibraryError, and a success leaves the earlier text in place.
 */
#include "platform/Library.h"

#include <QFile>

#include <dlfcn.h>

namespace platform {

namespace {
QString &lastError()
{
    static QString text;
    return text;
}
} // namespace

ModuleHandle loadLibrary(const QString &fileName)
{
    if (fileName.isEmpty())
        return nullptr;
    // RTLD_NOW resolves every symbol here, so a missing dependency fails the load itself, not a
    // later call.
    void *handle = ::dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *err = ::dlerror();
        lastError() = err ? QString::fromLocal8Bit(err) : QString();
    }
    return handle;
}

ProcAddress procAddress(ModuleHandle module, const char *name)
{
    if (!module || !name)
        return nullptr;
    ::dlerror();
    void *symbol = ::dlsym(module, name);
    if (!symbol) {
        const char *err = ::dlerror();
        lastError() = err ? QString::fromLocal8Bit(err) : QString();
        return nullptr;
    }
    return reinterpret_cast<ProcAddress>(symbol);
}

void freeLibrary(ModuleHandle module)
{
    if (module)
        ::dlclose(module);
}

QString lastLibraryError()
{
    return lastError();
}

} // namespace platform
