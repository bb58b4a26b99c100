// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The weights module's priority table over its picked areas, the list
// selections, the per-constraint distribution codes and the ranking of the
// selected constraints.
//
// API overview
//   AreaConstraint, PickedArea     an area column: its constraints in list order (the
//                                  order of its area information file), a selected flag per
//                                  entry, and 100 distribution codes by list position
//   WeightsPriorities              the picked areas and P[a, s] (a = 1..A, s = 1..100):
//                                  |P| a permutation of 1..A*100, smaller = higher priority,
//                                  positive = selected for use
//   SetAreas(areas)                replaces the areas and sizes the table (all 0)
//   DefaultPriorities              area order, then list order; every list entry selected
//   ApplySelection                 list selections -> signs of P
//   RankConstraints -> RankResult  at most 100 ranked constraints or a dimension message
//   WriteBackOrder(order)          priorities reassigned in the dialog's new order,
//                                  distribution codes stored back
//   ReadPriorities / WritePriorities        "PRIORITY.$$$"
//   ReadDistributions / WriteDistributions / ClearDistributions   "DSTRBTNS.$$$"
//   Both writers delete both files when no area is picked.
#include "foundation/one_based.h"
#include "outlooks/outlook_kinds.h"
#include "outlooks/prob_statement.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessaret {

inline constexpr int kMaxPickedAreas = 100;
inline constexpr int kMaxRankedConstraints = 100;
inline constexpr const char* kPrioritiesFileName = "PRIORITY.$$$";
inline constexpr const char* kDistributionsFileName = "DSTRBTNS.$$$";

inline constexpr const char* kTooManyConstraintsMessage =
    "oOnly 100 or fewer constraints are permissable; select fewer probabilistic meteorology "
    "outlooks for use!";
inline constexpr const char* kNoConstraintsMessage =
    "oNo constraints are selected!  Select up to 100 probabilistic meteorology outlooks for use.";

struct AreaConstraint {
    ProbStatement Statement;
    int Position = 0; // constraint position 1..100
    bool Selected = false;
};

struct PickedArea {
    std::string Name;
    std::vector<AreaConstraint> List;                       // at most 100 entries
    OneBased<std::uint8_t, kPositionCount> Distributions{}; // by list position
};

struct RankedConstraint {
    ProbStatement Statement;
    std::string Area;
    int Position = 0;
    std::uint8_t Distribution = 0;
    int AreaNumber = 0;   // 1..A
    int ListPosition = 0; // 1..list size
    int Rank = 0;         // |Priority|
    std::int16_t Priority = 0;
};

class WeightsPriorities {
public:
    // Raises EBadCallIntErr for more than 100 areas, a list longer than 100
    // or a position outside 1..100. Every value becomes 0 (call
    // DefaultPriorities or ReadPriorities next).
    void SetAreas(std::vector<PickedArea> areas);

    int AreaCount() const { return static_cast<int>(areas_.size()); }
    const std::vector<PickedArea>& Areas() const { return areas_; }
    PickedArea& Area(int a) { return areas_.at(static_cast<std::size_t>(a - 1)); }
    const PickedArea& Area(int a) const { return areas_.at(static_cast<std::size_t>(a - 1)); }

    std::int16_t& P(int a, int s) {
        return values_.at(static_cast<std::size_t>(a - 1))[static_cast<std::size_t>(s)];
    }
    std::int16_t P(int a, int s) const {
        return values_.at(static_cast<std::size_t>(a - 1))[static_cast<std::size_t>(s)];
    }

    // The list position (1-based) of the first entry of area a at position s; 0 when none.
    int ListPositionOf(int a, int s) const;

private:
    std::vector<PickedArea> areas_;
    std::vector<OneBased<std::int16_t, kPositionCount>> values_;
};

void DefaultPriorities(WeightsPriorities& table);
void ApplySelection(WeightsPriorities& table);

struct RankResult {
    std::vector<RankedConstraint> Ranked; // K = Ranked.size(); empty with a message
    std::string Message;                  // empty, or one of the two dimension messages
    bool Ok() const { return Message.empty(); }
};

RankResult RankConstraints(WeightsPriorities& table);

// `order` holds the ranked constraints in their new order (as the priority
// dialog leaves them, with their distribution codes). The m-th receives the
// m-th smallest-rank priority value of the set; its Rank and Priority fields
// are updated to match. Raises EBadCallIntErr when an entry names no
// constraint of the table.
void WriteBackOrder(WeightsPriorities& table, std::vector<RankedConstraint>& order);

void ClearDistributions(WeightsPriorities& table);

// False (and DefaultPriorities applied) when the file does not exist. A file
// that is short, holds a value that is not a number or whose absolute values
// are not a permutation of 1..A*100 raises EFileError naming the file and the
// line, and leaves the table as it was.
bool ReadPriorities(const std::filesystem::path& dir, WeightsPriorities& table);
// ApplySelection (unless told not to: the values are then written as they
// stand), then A*100 lines; with no area both files are deleted.
void WritePriorities(const std::filesystem::path& dir, WeightsPriorities& table,
                     bool applySelection = true);

// False (and ClearDistributions applied) when the file does not exist; a
// short file or a code outside 0..9 raises EFileError naming the line.
bool ReadDistributions(const std::filesystem::path& dir, WeightsPriorities& table);
void WriteDistributions(const std::filesystem::path& dir, const WeightsPriorities& table);

} // namespace tessaret
