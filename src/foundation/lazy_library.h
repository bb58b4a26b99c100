// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A shared library opened when a program first needs it instead of at its start:
// the dynamic loader maps and relocates it, and every library it depends on, only
// in the runs that use it.
//
//   static LazyLibrary zip("libzip.so.4");
//   decltype(&zip_open) open = nullptr;
//   if (zip.Load() && zip.Resolve(open, "zip_open")) { ... }
//   else report zip.Problem();
//
// The library stays loaded until the program ends.
#include <mutex>
#include <string>
#include <utility>

namespace tessaret {

class LazyLibrary {
public:
    explicit LazyLibrary(std::string soname) : soname_(std::move(soname)) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    // Opens the library on the first call; true when it is open. A library that could
    // not be opened is not tried again.
    bool Load();
    const std::string& Name() const { return soname_; }
    // Why the library could not be opened, naming it; empty while it could.
    const std::string& Problem() const { return problem_; }
    // A function of the opened library, or nullptr when it has none of that name (or
    // the library is not open).
    template <class F> F* Function(const char* name) const {
        return reinterpret_cast<F*>(Symbol(name));
    }

    // Sets f to the function of that name (nullptr when there is none); true when found.
    template <class F> bool Resolve(F*& f, const char* name) const {
        f = Function<F>(name);
        return f != nullptr;
    }

private:
    void* Symbol(const char* name) const;

    std::string soname_;
    std::once_flag once_;
    void* handle_ = nullptr;
    std::string problem_;
};

// A struct of a library's functions and why it could not be filled (empty when every
// function was found).
template <class Functions> struct LoadedFunctions {
    Functions functions{};
    std::string problem;
};

// Opens the library and fills the functions with resolve(library, functions), which
// is true when it found them all.
template <class Functions, class Resolve>
LoadedFunctions<Functions> LoadFunctions(LazyLibrary& library, Resolve resolve) {
    LoadedFunctions<Functions> loaded;
    if (!library.Load()) {
        loaded.problem = library.Problem();
    } else if (!resolve(std::as_const(library), loaded.functions)) {
        loaded.problem = "cannot load " + library.Name() + ": a function is missing";
    }
    return loaded;
}

} // namespace tessaret
