#pragma once
// The menus' way of taking a key: poll without waiting until one comes.
#include "console/console.h"

namespace kx {

inline Text pollKey(Console& console) {
    Text key;
    while (key.empty()) key = console.readKeyNoWait();
    return key;
}

}  // namespace kx
