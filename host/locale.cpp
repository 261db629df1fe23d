/*
 * Compares the C library's codeset name for the current locale exactly.
 */
#include "host/locale.h"

#include <langinfo.h>

#include <cstring>

namespace kx {

bool localeIsUtf8() { return std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0; }

}  // namespace kx
