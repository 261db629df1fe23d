#include "analysis/engine_loader.h"

#include <dlfcn.h>

#include <mutex>

#include "console/run_error.h"
#include "process/lookup.h"

namespace kx {

namespace {

using Entry = const kxa_api* (*)();

// The table of an engine linked into the program, else of the library in
// the program folder (never one found on a search path).
const kxa_api* loadEngine(std::string& why) {
    void* entry = dlsym(RTLD_DEFAULT, KXA_ENTRY);
    if (entry == nullptr) {
        const std::string path = programDirectory() + "/" + ENGINE_LIBRARY;
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* error = dlerror();
            why = error != nullptr ? error : path;
            return nullptr;
        }
        entry = dlsym(library, KXA_ENTRY);
        if (entry == nullptr) {
            why = path + ": no " + KXA_ENTRY;
            return nullptr;
        }
    }
    const kxa_api* table = reinterpret_cast<Entry>(entry)();
    if (table == nullptr || table->version != KXA_VERSION) {
        why = std::string(ENGINE_LIBRARY) + ": another version";
        return nullptr;
    }
    return table;
}

}  // namespace

const kxa_api& analysisEngine() {
    static std::mutex guard;
    static const kxa_api* table = nullptr;
    std::lock_guard lock(guard);
    if (table == nullptr) {
        std::string why;
        table = loadEngine(why);
        if (table == nullptr) throw RunError{FILE_NOT_FOUND, __LINE__, why};
    }
    return *table;
}

}  // namespace kx
