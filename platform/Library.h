#pragma once

#include <QString>

// LoadLibrary/GetProcAddress over dlopen/dlsym. A bare name goes through the
// system loader's search (the programs' run path $ORIGIN puts their own folder
// first); a name with a slash is loaded from exactly that file.
namespace platform {

using ModuleHandle = void *;      // none = nullptr
using ProcAddress = void (*)();   // none = nullptr

ModuleHandle loadLibrary(const QString &fileName);
ProcAddress procAddress(ModuleHandle module, const char *name);
void freeLibrary(ModuleHandle module);
// The loader's text for the last failed load or look-up (empty if none).
QString lastLibraryError();

} // namespace platform
