/*
 * Keeps one pointer to the engine's function table for the whole process, set either by a program
 * that links the engine or by loading the library on first use. Both ways store it under the same
 * mutex, so simultaneous first calls load the library once. A failed load leaves the pointer null,
 * and the next call tries again.
 */
#include "analysis/engine_loader.h"

#include <dlfcn.h>

#include <mutex>

#include "console/program_folder.h"
#include "console/run_error.h"

namespace kx {

namespace {

using Entry = const kxa_api* (*)();

std::mutex guard;
const kxa_api* table = nullptr;

// The table of the library in the program folder (never one found on a
// search path).
const kxa_api* loadEngine(std::string& why) {
    const std::string path = programFolder() + "/" + ENGINE_LIBRARY;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = dlerror();
        why = error != nullptr ? error : path;
        return nullptr;
    }
    void* entry = dlsym(library, KXA_ENTRY);
    if (entry == nullptr) {
        why = path + ": no " + KXA_ENTRY;
        return nullptr;
    }
    const kxa_api* loaded = reinterpret_cast<Entry>(entry)();
    if (loaded == nullptr || loaded->version != KXA_VERSION) {
        why = std::string(ENGINE_LIBRARY) + ": another version";
        return nullptr;
    }
    // The library stays open from here on: the table just returned lies inside it.
    return loaded;
}

}  // namespace

void useLinkedEngine(const kxa_api& linked) {
    std::lock_guard lock(guard);
    table = &linked;
}

const kxa_api& analysisEngine() {
    std::lock_guard lock(guard);
    if (table == nullptr) {
        std::string why;
        table = loadEngine(why);
        if (table == nullptr) throw RunError{FILE_NOT_FOUND, __LINE__, why};
    }
    return *table;
}

}  // namespace kx
