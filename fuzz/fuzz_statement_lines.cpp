// SPDX-License-Identifier: GPL-3.0-or-later
// Statement lines and objective-event lines on arbitrary text (the first byte
// picks which). A line that parses writes back and parses again to the same
// record; a line that does not raises only the documented errors.
#include "constraints/objective_events.h"
#include "constraints/statement_texts.h"
#include "foundation/fixed_point.h"
#include "support.h"

#include <cstdint>
#include <string>

namespace {

using namespace tessaret;
namespace fz = tessaret::fuzz;

// Runs the callable and returns true if it finishes. The three listed parse errors give false. Any
// other exception leaves the fuzz target and is reported as a fault.
template <typename F> bool Parses(F&& parse) {
    try {
        parse();
        return true;
    } catch (const ESgnfDgtsErr&) {
    } catch (const ETooManyDgtsErr&) {
    } catch (const ERangeError&) {
    }
    return false;
}

// Parses one statement line. It rebuilds the text from the parsed fields and requires that text to
// parse back to the same statement, area, position and line number.
void OnStatementLine(std::string_view text) {
    ParsedStatementLine parsed;
    if (!Parses([&] { parsed = ParseStatementLine(text); })) {
        return;
    }
    // Only the four parsed fields go into the rebuilt line, so any other part of the input text is
    // not expected to survive.
    const std::string line =
        StatementLine(parsed.LineNumber, parsed.Statement, parsed.Area, parsed.Position);
    ParsedStatementLine again;
    // Text produced by StatementLine must itself parse; a parse error here is a broken property,
    // not a skipped input.
    fz::Check(Parses([&] { again = ParseStatementLine(line); }),
              "a statement line written back does not parse");
    fz::Check(again.Statement == parsed.Statement, "a statement changed on the round trip");
    fz::Check(again.Position == parsed.Position && again.Area == parsed.Area &&
                  again.LineNumber == parsed.LineNumber,
              "line number, area or position changed on the round trip");
}

// Same round trip for objective-event lines, comparing the record and the area.
void OnEventLine(std::string_view text) {
    ParsedEventLine parsed;
    if (!Parses([&] { parsed = ParseEventLine(text); })) {
        return;
    }
    const std::string line = EventLine(parsed.Record, parsed.Area);
    ParsedEventLine again;
    fz::Check(Parses([&] { again = ParseEventLine(line); }),
              "an event line written back does not parse");
    fz::Check(again.Record == parsed.Record && again.Area == parsed.Area,
              "an event changed on the round trip");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The digit setting is fixed at 3 for every input, so parsing and writing back use the same
    // setting whatever ran before.
    SetDigits(3);
    // An even first byte picks a statement line and an odd one an event line; the rest of the
    // input is the text.
    const auto in = fz::PickReader(data, size, 2);
    if (in.choice == 0) {
        OnStatementLine(in.rest);
    } else {
        OnEventLine(in.rest);
    }
    return 0;
}
