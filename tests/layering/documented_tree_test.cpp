// SPDX-License-Identifier: GPL-3.0-or-later
// The README's lists of the tree stay whole: its fuzzing table names every
// fuzz target (fuzz/fuzz_<name>.cpp builds the target fuzz_<name>).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace tessaret {
namespace {

namespace fs = std::filesystem;

TEST(DocumentedTree, ReadmeNamesEveryFuzzTarget) {
    const fs::path tree(TESSARET_SOURCE_TREE);
    std::ifstream in(tree / "README.md", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string readme{std::istreambuf_iterator<char>(in), {}};
    // The rows of the README's tables.
    std::string rows;
    for (std::size_t at = 0; at < readme.size();) {
        const std::size_t end = std::min(readme.find('\n', at), readme.size());
        if (readme.compare(at, 2, "| ") == 0) {
            rows += readme.substr(at, end - at) + "\n";
        }
        at = end + 1;
    }
    int targets = 0;
    for (const auto& entry : fs::directory_iterator(tree / "fuzz")) {
        const std::string file = entry.path().filename().string();
        if (file.starts_with("fuzz_") && entry.path().extension() == ".cpp") {
            ++targets;
            const std::string name = "`" + entry.path().stem().string() + "`";
            EXPECT_NE(rows.find(name), std::string::npos) << file << " has no row in README.md";
        }
    }
    EXPECT_GT(targets, 0);
}

} // namespace
} // namespace tessaret
