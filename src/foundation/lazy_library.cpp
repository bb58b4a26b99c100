// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/lazy_library.h"

#include <dlfcn.h>

namespace tessaret {

// Opens the shared library at most once per object, however many threads call Load, and records
// the loader's reason on failure. Symbol looks names up only after a successful load and returns
// null otherwise.
bool LazyLibrary::Load() {
    std::call_once(once_, [this] {
        handle_ = ::dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) {
            const char* why = ::dlerror();
            problem_ = "cannot load " + soname_ + ": " + (why != nullptr ? why : "unknown reason");
        }
    });
    return handle_ != nullptr;
}

void* LazyLibrary::Symbol(const char* name) const {
    return handle_ == nullptr ? nullptr : ::dlsym(handle_, name);
}

} // namespace tessaret
