// SPDX-License-Identifier: GPL-3.0-or-later
// The study description reader on arbitrary bytes, applied to a small
// complete study. Whatever the bytes, the outcome is a description applied
// (in a copy of the study) or one EDescriptionError or EFileError naming what
// is wrong: never another exception, a crash or a hang, and never a change
// to the study itself (PrepareStudy only prepares).
#include "foundation/errors.h"
#include "modules/scripting/study_description.h"
#include "support.h"
#include "support/seed_study.h"

#include <cstdint>
#include <string>

namespace {

using namespace tessaret;

const std::filesystem::path& SeedStudyDir() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path d = tessaret::fuzz::ScratchDir() / "study";
        std::filesystem::create_directories(d);
        tessaret::testing::WriteSeedStudy(d);
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& dir = SeedStudyDir();
    TDate today;
    today.SetDate(17, 12, 2026);
    try {
        const nlohmann::ordered_json description = ParseDescription(text);
        (void)PrepareStudy(dir, description, today);
    } catch (const EDescriptionError& e) {
        tessaret::fuzz::Check(!e.Path().empty(), "an error without its JSON path");
    } catch (const EFileError&) {
    } catch (const std::exception& e) {
        tessaret::fuzz::Fail(std::string("a description raised: ") + e.what());
    }
    return 0;
}
