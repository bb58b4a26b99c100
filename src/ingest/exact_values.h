// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact values of daily records. A value is kept as a fraction of two
// integers from the decimal text of the source to the rounded tenths of the
// climate file, so that (16.6 + 8.6) / 2 is 12.6 exactly and 82.5 tenths
// rounds to 83: never through binary floating point, which holds neither.
//
// Units convert exactly: °F (x - 32) * 5/9, K x - 273.15, cm * 10, in * 25.4,
// m * 1000, a flux in kg m-2 s-1 (mm per second, a daily mean) * 86400.
// Rounding is half away from zero.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaret::ingest {

__extension__ typedef __int128 Int128;

// num / den, den > 0, reduced. Arithmetic that would not fit throws
// std::overflow_error: only absurdly long numbers get there.
class Exact {
public:
    Exact() = default;
    static Exact Of(std::int64_t num, std::int64_t den = 1);
    // Decimal text: optional sign, digits with an optional decimal mark
    // (`point`), an optional exponent ("3.5e-05"); blanks around are allowed.
    // Nothing for anything else, and for more than 30 significant digits or
    // an exponent beyond +-400; values below 1e-8 are 0.
    static std::optional<Exact> FromDecimal(std::string_view text, char point = '.');
    // A binary number from a file that stores it so (NetCDF): its shortest
    // decimal text that reads back to the same float (or double), taken
    // exactly. 12.65f is 12.65, not 12.6499996185.
    static std::optional<Exact> FromFloat(float value);
    static std::optional<Exact> FromDouble(double value);

    Exact operator+(const Exact& b) const;
    Exact operator-(const Exact& b) const;
    Exact operator*(const Exact& b) const;
    bool operator==(const Exact& b) const = default;

    // Rounded half away from zero to an integer.
    Int128 Rounded() const;
    std::string Text() const; // "12.6", "1/3": for messages and tests

private:
    Int128 num_ = 0;
    Int128 den_ = 1;
    static Exact Make(Int128 num, Int128 den);
};

enum class TemperatureUnit : std::uint8_t { Celsius, Fahrenheit, Kelvin };
enum class PrecipitationUnit : std::uint8_t { Millimetre, Centimetre, Inch, Metre, Flux };

// Udunits spellings ("degC", "degree_Celsius", "K", "kelvin", "degF", ...;
// "mm", "kg m-2", "cm", "in", "m", "kg m-2 s-1", "mm s-1", "mm/day", ...).
std::optional<TemperatureUnit> ParseTemperatureUnit(std::string_view text);
std::optional<PrecipitationUnit> ParsePrecipitationUnit(std::string_view text);
std::string UnitName(TemperatureUnit unit);
std::string UnitName(PrecipitationUnit unit);

// The value in tenths of °C or tenths of mm per day, exactly.
Exact TemperatureTenths(const Exact& value, TemperatureUnit unit);
Exact PrecipitationTenths(const Exact& value, PrecipitationUnit unit);

// Rounded half away from zero when the result fits a value of the climate
// file (a signed 16-bit integer); nothing otherwise.
std::optional<std::int16_t> ClimateValueOf(const Exact& tenths);
// Mean of two climate values, rounded half away from zero.
std::int16_t MeanOfTwo(std::int16_t a, std::int16_t b);

} // namespace tessaret::ingest
