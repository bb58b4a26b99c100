// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's own text files: the intermediate samples (Samples.$$$), the
// equation set as built (EQUATION.$$$) and the weights (VEZOZUVA.$$$, written
// by engine/weights_file.h). All are written for people to read; every number
// has its fixed width, and a number wider than its field takes more room.
#include "engine/samples.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tessaret {

class WeightEquations;
class LpEquations;

inline constexpr const char* kSamplesFileName = "Samples.$$$";
inline constexpr const char* kEquationFileName = "EQUATION.$$$";
inline constexpr const char* kWeightsFileName = "VEZOZUVA.$$$";

// One block of nine lines per period sample; values shown divided by 100.
// `areaNames` is indexed by area number - 1.
std::string SamplesFileText(const SampleTable& samples, std::span<const std::string> areaNames);
void WriteSamplesFile(const std::filesystem::path& dir, const SampleTable& samples,
                      std::span<const std::string> areaNames);

// RealW(value, width, decimals) appended to `out`, without the general extended
// formatting for the whole numbers that make up most of an equation table.
void AppendRealW(std::string& out, float value, int width, int decimals);

// Every row as built: its number, a blank, the coefficients without separators
// and the right-hand side. Counting rows show one digit per column; moment rows
// of a distributions run three decimals per coefficient.
std::string EquationFileText(const WeightEquations& table);
// The objective vector first (row " 0 "), then the rows.
std::string EquationFileText(const LpEquations& table, std::span<const float> objective);
void WriteEquationFile(const std::filesystem::path& dir, const WeightEquations& table);
void WriteEquationFile(const std::filesystem::path& dir, const LpEquations& table,
                       std::span<const float> objective);

} // namespace tessaret
