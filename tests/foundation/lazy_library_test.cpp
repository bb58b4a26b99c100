// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/lazy_library.h"

#include <gtest/gtest.h>
#include <string>
#include <zlib.h>

namespace tessaret {
namespace {

// A library that opens hands out its functions, and only those it has; one that
// cannot be opened says which, and stays unopened.
TEST(LazyLibrary, ResolvesFunctionsOrNamesTheLibraryItCannotOpen) {
    LazyLibrary z("libz.so.1");
    decltype(&::zlibVersion) version = nullptr;
    ASSERT_TRUE(z.Load()) << z.Problem();
    EXPECT_TRUE(z.Problem().empty());
    ASSERT_TRUE(z.Resolve(version, "zlibVersion"));
    EXPECT_EQ(std::string(version()).substr(0, 2), std::string(ZLIB_VERSION).substr(0, 2));
    EXPECT_FALSE(z.Resolve(version, "no_such_function"));
    EXPECT_EQ(version, nullptr);

    LazyLibrary missing("libtessaret-missing.so.0");
    EXPECT_FALSE(missing.Load());
    EXPECT_FALSE(missing.Load());
    EXPECT_NE(missing.Problem().find("cannot load libtessaret-missing.so.0: "), std::string::npos)
        << missing.Problem();
    EXPECT_FALSE(missing.Resolve(version, "zlibVersion"));

    // A struct of functions is filled only when every one is found.
    struct Functions {
        decltype(&::zlibVersion) version;
    };
    auto find = [](const char* name) {
        return [name](const LazyLibrary& l, Functions& f) { return l.Resolve(f.version, name); };
    };
    const auto found = LoadFunctions<Functions>(z, find("zlibVersion"));
    EXPECT_TRUE(found.problem.empty());
    EXPECT_NE(found.functions.version, nullptr);
    EXPECT_EQ(LoadFunctions<Functions>(z, find("no_such_function")).problem,
              "cannot load libz.so.1: a function is missing");
    EXPECT_EQ(LoadFunctions<Functions>(missing, find("zlibVersion")).problem, missing.Problem());
}

} // namespace
} // namespace tessaret
