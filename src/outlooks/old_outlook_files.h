// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversion of outlook set files written in the two older layouts: the old
// 1- and 3-month file (percentages, 190-byte records) and the old EC 3-month
// file (one season, 34-byte records). Every outcome is reported through the
// message box with the texts the user knows.
#include "foundation/interaction.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaret {

// Lower and upper tail probabilities in thousandths from the below and above
// percentages of one variable: the dominant category's excess over
// climatology moves probability between the tails; a dominant normal
// category takes its excess equally from both; ties give climatology.
struct ThousandthsPair {
    int Lower = 333;
    int Upper = 333;
    friend bool operator==(const ThousandthsPair&, const ThousandthsPair&) = default;
};
ThousandthsPair ConvertPercentagePair(int below, int above);

inline constexpr const char* kConversionDialogKey = "ConversionMsgDlgLoc";

// Converts "OTLKSETS." + area when it is in the old layout, keeping the old
// file as "OTLKSOLD." + area. Returns true when a new file was written.
bool ConvertOldMonthlyFile(const std::filesystem::path& dir, std::string_view area,
                           IMessageBox& messages);

// Rewrites "OTLKEC3X." + area from "OTLKEC3." + area, the old season becoming
// season 1 and the precipitation reference years taken from the arguments.
// Returns true when the new file was written.
bool ConvertOldEc3File(const std::filesystem::path& dir, std::string_view area,
                       int precipitationRefBegin, int precipitationRefEnd, IMessageBox& messages);

// The tools of the outlooks module: ask first, then convert every file of the
// directory. Return the areas whose files were converted (whose outlooks the
// caller reloads).
std::vector<std::string> ConvertAllOldMonthlyFiles(const std::filesystem::path& dir,
                                                   IMessageBox& messages);
std::vector<std::string> ConvertAllOldEc3Files(const std::filesystem::path& dir,
                                               int precipitationRefBegin, int precipitationRefEnd,
                                               IMessageBox& messages);

} // namespace tessaret
