// SPDX-License-Identifier: GPL-3.0-or-later
// NetCDF-CF: a time series of one station, or a grid of which the cell
// nearest a given point is read. Variables are found by standard_name and
// cell_methods or named; time follows its units ("days since 1950-01-01")
// in the standard, gregorian or proleptic_gregorian calendar.
//
// The values are binary numbers. Each unpacked value (raw * scale_factor +
// add_offset, in the precision of scale_factor, else of the variable) is
// taken as its shortest decimal text that reads back to the same number, and
// from there converted and rounded exactly like the text of a text source: a
// float 285.65 K is 12.5 °C, 125 tenths.
#include "foundation/dates.h"
#include "foundation/files.h"
#include "foundation/lazy_library.h"
#include "foundation/numbers.h"
#include "ingest/sources.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <functional>
#include <netcdf.h>
#include <stdexcept>

namespace tessaret::ingest {

namespace {

// More time steps than any daily record holds (27,000 years).
constexpr std::size_t kMaxTimeSteps = 10'000'000;
// Caps the text taken from attributes and from a character station id: an NC_CHAR attribute longer
// than this counts as absent, an NC_STRING one is cut to this length, and a longer timeseries_id
// variable is skipped.
constexpr std::size_t kMaxAttributeText = 4096;

// The NetCDF library is loaded when the first file is opened: only imports read
// NetCDF, and it brings dozens of libraries along (HDF5, network, crypto).
struct NcFunctions {
    // Each member has the exact type of the netCDF C function it is resolved from, so the calls
    // below keep the library's own signatures and argument checks.
    decltype(&::nc_open) open;
    decltype(&::nc_close) close;
    decltype(&::nc_strerror) strerror;
    decltype(&::nc_inq_att) inq_att;
    decltype(&::nc_get_att_text) get_att_text;
    decltype(&::nc_get_att_string) get_att_string;
    decltype(&::nc_free_string) free_string;
    decltype(&::nc_get_att_double) get_att_double;
    decltype(&::nc_inq_dimlen) inq_dimlen;
    decltype(&::nc_inq_dimname) inq_dimname;
    decltype(&::nc_inq_nvars) inq_nvars;
    decltype(&::nc_inq_varndims) inq_varndims;
    decltype(&::nc_inq_var) inq_var;
    decltype(&::nc_get_vara_double) get_vara_double;
    decltype(&::nc_get_var1_double) get_var1_double;
    decltype(&::nc_get_vara_text) get_vara_text;
};

// The function-local statics open the library and resolve its symbols once, on the first call, and
// every later call returns that same result, a failure included; the resolver's && chain stops at
// the first symbol that cannot be found.
const LoadedFunctions<NcFunctions>& LoadNc() {
    static LazyLibrary library(TESSARET_NETCDF_SONAME);
    static const auto loaded =
        LoadFunctions<NcFunctions>(library, [](const LazyLibrary& l, NcFunctions& f) {
            return l.Resolve(f.open, "nc_open") && l.Resolve(f.close, "nc_close") &&
                   l.Resolve(f.strerror, "nc_strerror") && l.Resolve(f.inq_att, "nc_inq_att") &&
                   l.Resolve(f.get_att_text, "nc_get_att_text") &&
                   l.Resolve(f.get_att_string, "nc_get_att_string") &&
                   l.Resolve(f.free_string, "nc_free_string") &&
                   l.Resolve(f.get_att_double, "nc_get_att_double") &&
                   l.Resolve(f.inq_dimlen, "nc_inq_dimlen") &&
                   l.Resolve(f.inq_dimname, "nc_inq_dimname") &&
                   l.Resolve(f.inq_nvars, "nc_inq_nvars") &&
                   l.Resolve(f.inq_varndims, "nc_inq_varndims") &&
                   l.Resolve(f.inq_var, "nc_inq_var") &&
                   l.Resolve(f.get_vara_double, "nc_get_vara_double") &&
                   l.Resolve(f.get_var1_double, "nc_get_var1_double") &&
                   l.Resolve(f.get_vara_text, "nc_get_vara_text");
        });
    return loaded;
}

// The functions, once a file has been opened (NcFile loads them).
const NcFunctions& Nc() {
    // Call this only once an NcFile has been constructed: the check of `problem` is made in
    // NcFile's constructor, not here, and until it passes the function pointers need not be
    // resolved.
    return LoadNc().functions;
}

// Owns one dataset opened read-only: the id is closed in the destructor, and copying is deleted so
// that the id is closed once. Check turns any netCDF status other than NC_NOERR into an EFileError
// that starts with the label.
class NcFile {
public:
    NcFile(const std::filesystem::path& path, std::string label) : label_(std::move(label)) {
        // A library that could not be loaded or resolved is reported as the file being unreadable,
        // before any netCDF function is called.
        if (const std::string& missing = LoadNc().problem; !missing.empty()) {
            throw EFileError(fmt::format("{}: cannot be read as NetCDF: {}", label_, missing));
        }
        const int status = Nc().open(path.c_str(), NC_NOWRITE, &id_);
        if (status != NC_NOERR) {
            // Keeps the closed marker -1 whatever nc_open may have written to id_.
            id_ = -1;
            throw EFileError(
                fmt::format("{}: cannot be read as NetCDF: {}", label_, Nc().strerror(status)));
        }
    }
    NcFile(const NcFile&) = delete;
    NcFile& operator=(const NcFile&) = delete;
    // Only an id that was opened is closed; the status of the close is not checked.
    ~NcFile() {
        if (id_ >= 0) {
            Nc().close(id_);
        }
    }
    int Id() const { return id_; }
    const std::string& Label() const { return label_; }

    void Check(int status, std::string_view what) const {
        if (status != NC_NOERR) {
            throw EFileError(fmt::format("{}: {}: {}", label_, what, Nc().strerror(status)));
        }
    }

private:
    int id_ = -1;
    std::string label_;
};

// Id is the variable's index, 0 to nvars-1, as the library numbers them; Dims holds its dimension
// ids in the order the library gives them.
struct Variable {
    int Id = -1;
    std::string Name;
    nc_type Type = NC_NAT;
    std::vector<int> Dims;
};

// Nothing when the attribute is absent, is not text, is longer than kMaxAttributeText, or is an
// NC_STRING with other than one string. Trailing NULs and spaces of a fixed-length char attribute
// are dropped, so "time \0" gives "time".
std::optional<std::string> TextAttribute(const NcFile& nc, int var, const char* name) {
    nc_type type = NC_NAT;
    std::size_t length = 0;
    if (Nc().inq_att(nc.Id(), var, name, &type, &length) != NC_NOERR) {
        return std::nullopt;
    }
    if (type == NC_CHAR && length <= kMaxAttributeText) {
        std::string text(length, '\0');
        nc.Check(Nc().get_att_text(nc.Id(), var, name, text.data()), name);
        while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) {
            text.pop_back();
        }
        return text;
    }
    if (type == NC_STRING && length == 1) {
        char* value = nullptr;
        nc.Check(Nc().get_att_string(nc.Id(), var, name, &value), name);
        std::string text = value != nullptr ? std::string(value).substr(0, kMaxAttributeText) : "";
        // The string was allocated by the library, so it is freed there, after its text has been
        // copied.
        Nc().free_string(1, &value);
        return text;
    }
    return std::nullopt;
}

// A numeric attribute's values (at most 16) and its type.
struct Numbers {
    std::vector<double> Values;
    nc_type Type = NC_NAT;
};

// The library converts each value to double; Type keeps the attribute's own type, which Unpacked
// uses to choose float or double arithmetic when unpacking. Absent, empty, text and longer-than-16
// attributes give nothing.
std::optional<Numbers> NumericAttribute(const NcFile& nc, int var, const char* name) {
    nc_type type = NC_NAT;
    std::size_t length = 0;
    if (Nc().inq_att(nc.Id(), var, name, &type, &length) != NC_NOERR || length == 0 ||
        length > 16 || type == NC_CHAR || type == NC_STRING) {
        return std::nullopt;
    }
    Numbers n;
    n.Type = type;
    n.Values.resize(length);
    nc.Check(Nc().get_att_double(nc.Id(), var, name, n.Values.data()), name);
    return n;
}

// An absent attribute becomes "", so the comparisons below treat it like an empty one.
std::string Lower(std::optional<std::string> text) {
    return text ? ToLower(*text) : std::string();
}

std::size_t DimLength(const NcFile& nc, int dim) {
    std::size_t length = 0;
    nc.Check(Nc().inq_dimlen(nc.Id(), dim, &length), "dimension");
    return length;
}

std::string DimName(const NcFile& nc, int dim) {
    // A name has at most NC_MAX_NAME characters; the extra byte holds its terminator.
    char name[NC_MAX_NAME + 1] = {};
    nc.Check(Nc().inq_dimname(nc.Id(), dim, name), "dimension");
    return name;
}

// The dimension count is asked first so that Dims is large enough before inq_var writes the
// dimension ids into it.
std::vector<Variable> Variables(const NcFile& nc) {
    int count = 0;
    nc.Check(Nc().inq_nvars(nc.Id(), &count), "variables");
    std::vector<Variable> vars;
    for (int v = 0; v < count; ++v) {
        Variable var;
        var.Id = v;
        char name[NC_MAX_NAME + 1] = {};
        int ndims = 0;
        nc.Check(Nc().inq_varndims(nc.Id(), v, &ndims), "variable");
        var.Dims.resize(static_cast<std::size_t>(ndims));
        nc.Check(Nc().inq_var(nc.Id(), v, name, &var.Type, &ndims, var.Dims.data(), nullptr),
                 "variable");
        var.Name = name;
        vars.push_back(var);
    }
    return vars;
}

// Exact, case-sensitive match on the first variable in id order; the pointer points into `vars`
// and is valid only while that vector lives.
const Variable* Named(const std::vector<Variable>& vars, std::string_view name) {
    for (const auto& v : vars) {
        if (v.Name == name) {
            return &v;
        }
    }
    return nullptr;
}

// Every variable's standard_name is tried, lowercased, before any name is: a variable named "lat"
// without a standard_name is chosen only if no variable has the standard_name latitude. Fallback
// names are tried in their given order.
const Variable* ByStandardName(const NcFile& nc, const std::vector<Variable>& vars,
                               std::initializer_list<std::string_view> names,
                               std::initializer_list<std::string_view> fallbackNames) {
    for (const auto& v : vars) {
        const std::string standard = Lower(TextAttribute(nc, v.Id, "standard_name"));
        for (const auto n : names) {
            if (standard == n) {
                return &v;
            }
        }
    }
    for (const auto n : fallbackNames) {
        if (const Variable* v = Named(vars, n)) {
            return v;
        }
    }
    return nullptr;
}

// Reads the variable's values along `alongDim` with every other dimension
// fixed by `indexOf` (a dimension id -> index; nullopt: not allowed).
std::vector<double> ReadAlong(const NcFile& nc, const Variable& var, int alongDim,
                              const std::function<std::optional<std::size_t>(int dim)>& indexOf) {
    // A hyperslab: the whole length along alongDim, one index on every other dimension. For
    // v(time, lat, lon) with lat index 3 and lon index 7, start is {0, 3, 7} and count is {N, 1,
    // 1}. A variable without alongDim reads one value, as length stays 1.
    std::vector<std::size_t> start(var.Dims.size(), 0);
    std::vector<std::size_t> count(var.Dims.size(), 1);
    std::size_t length = 1;
    for (std::size_t i = 0; i < var.Dims.size(); ++i) {
        const int dim = var.Dims[i];
        const std::size_t dimLength = DimLength(nc, dim);
        if (dim == alongDim) {
            count[i] = dimLength;
            length = dimLength;
            continue;
        }
        const auto index = indexOf(dim);
        if (!index) {
            throw EFileError(fmt::format(
                "{}: variable {} has dimension {} of length {}: one station or one grid cell "
                "is imported at a time",
                nc.Label(), var.Name, DimName(nc, dim), dimLength));
        }
        if (*index >= dimLength) {
            throw EFileError(fmt::format("{}: variable {}: index {} lies outside dimension {}",
                                         nc.Label(), var.Name, *index, DimName(nc, dim)));
        }
        start[i] = *index;
    }
    // Checked before the buffer is allocated, so an absurd dimension length is an error rather
    // than a huge allocation.
    if (length > kMaxTimeSteps) {
        throw EFileError(fmt::format("{}: variable {} has {} time steps; that is no daily record",
                                     nc.Label(), var.Name, length));
    }
    std::vector<double> values(length);
    // A dimension of length zero gives an empty vector without calling the library.
    if (length > 0) {
        nc.Check(Nc().get_vara_double(nc.Id(), var.Id, start.data(), count.data(), values.data()),
                 "variable " + var.Name);
    }
    return values;
}

// The library's default fill value of the type, used when the variable has no _FillValue; any
// other type falls back to the fill value of double.
double DefaultFill(nc_type type) {
    switch (type) {
    case NC_BYTE:
        return NC_FILL_BYTE;
    case NC_SHORT:
        return NC_FILL_SHORT;
    case NC_INT:
        return NC_FILL_INT;
    case NC_FLOAT:
        return static_cast<double>(NC_FILL_FLOAT);
    case NC_DOUBLE:
        return NC_FILL_DOUBLE;
    default:
        return NC_FILL_DOUBLE;
    }
}

// The values of one variable, unpacked, as exact numbers (nothing: missing).
std::vector<std::optional<Exact>> Unpacked(const NcFile& nc, const Variable& var,
                                           const std::vector<double>& raw) {
    // Only the first _FillValue and scale_factor and add_offset values are used, while every
    // missing_value value marks a value missing. Both are compared with the raw value, before it
    // is scaled.
    const auto fill = NumericAttribute(nc, var.Id, "_FillValue");
    const auto missing = NumericAttribute(nc, var.Id, "missing_value");
    const auto scale = NumericAttribute(nc, var.Id, "scale_factor");
    const auto offset = NumericAttribute(nc, var.Id, "add_offset");
    const double fillValue = fill ? fill->Values.front() : DefaultFill(var.Type);
    const bool packed = scale || offset;
    // The arithmetic precision follows scale_factor, else add_offset, else the variable. With a
    // float scale_factor, a short raw value is unpacked in float, so its shortest text is that of
    // the float result rather than the longer decimal of the double it is held in.
    const nc_type packType = scale ? scale->Type : offset ? offset->Type : var.Type;
    const double s = scale ? scale->Values.front() : 1.0;
    const double o = offset ? offset->Values.front() : 0.0;
    std::vector<std::optional<Exact>> out(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double r = raw[i];
        bool isMissing = std::isnan(r) || r == fillValue;
        if (missing) {
            for (const double m : missing->Values) {
                isMissing = isMissing || r == m;
            }
        }
        if (isMissing) {
            continue;
        }
        if (packed) {
            out[i] = packType == NC_FLOAT
                         ? Exact::FromFloat(static_cast<float>(r) * static_cast<float>(s) +
                                            static_cast<float>(o))
                         : Exact::FromDouble(r * s + o);
        } else if (var.Type == NC_FLOAT) {
            // An unpacked float variable is taken as a float, so its shortest text is that of the
            // stored float, not of the double the library widened it to.
            out[i] = Exact::FromFloat(static_cast<float>(r));
        } else {
            out[i] = Exact::FromDouble(r);
        }
        // Only a finite value that Exact cannot represent is an error; where Exact gives nothing
        // for a non-finite value, that step stays missing.
        if (!out[i] && std::isfinite(r)) {
            throw EFileError(fmt::format("{}: variable {}, index {}: the value {} cannot be read",
                                         nc.Label(), var.Name, i, r));
        }
    }
    return out;
}

struct TimeAxis {
    const Variable* Var = nullptr;
    int Dim = -1;
};

// The day count of each time step.
std::vector<std::int32_t> DecodeTime(const NcFile& nc, const Variable& time,
                                     const std::vector<double>& values) {
    // Units and calendar are lowercased, so "Days since" is accepted and the ISO separator "T" and
    // zone "Z" are matched below as 't' and 'z'.
    const std::string units = Lower(TextAttribute(nc, time.Id, "units"));
    const std::string calendar = Lower(TextAttribute(nc, time.Id, "calendar"));
    const auto fail = [&](const std::string& what) {
        throw EFileError(fmt::format("{}: variable {}: {}", nc.Label(), time.Name, what));
    };
    // A time variable without a calendar attribute is read as the standard calendar.
    if (!calendar.empty() && calendar != "standard" && calendar != "gregorian" &&
        calendar != "proleptic_gregorian") {
        fail(fmt::format("the calendar \"{}\" is not supported: only the standard, gregorian and "
                         "proleptic_gregorian calendars give the days of a climate file",
                         calendar));
    }
    // The spaces around "since" are part of the match, and the reference date starts 7 characters
    // after its position.
    const auto since = units.find(" since ");
    if (since == std::string::npos) {
        fail(fmt::format("the units \"{}\" are not \"<unit> since <date>\"", units));
    }
    const std::string unit(Trim(std::string_view(units).substr(0, since)));
    double seconds = 0;
    if (unit == "days" || unit == "day" || unit == "d") {
        seconds = 86400;
    } else if (unit == "hours" || unit == "hour" || unit == "hrs" || unit == "hr" || unit == "h") {
        seconds = 3600;
    } else if (unit == "minutes" || unit == "minute" || unit == "mins" || unit == "min") {
        seconds = 60;
    } else if (unit == "seconds" || unit == "second" || unit == "secs" || unit == "sec" ||
               unit == "s") {
        seconds = 1;
    } else {
        fail(fmt::format("the time unit \"{}\" is not known here", unit));
    }
    // "1950-01-01", "1950-1-1 00:00:00", "1900-01-01T12:00:00Z".
    const std::string ref(Trim(std::string_view(units).substr(since + 7)));
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double sec = 0;
    std::size_t i = 0;
    // Reads at most maxDigits digits and needs at least one, so "1950-1-1" is read and an empty
    // field is rejected.
    const auto number = [&](int& out, std::size_t maxDigits) {
        std::size_t n = 0;
        out = 0;
        while (i < ref.size() && n < maxDigits &&
               std::isdigit(static_cast<unsigned char>(ref[i]))) {
            out = out * 10 + (ref[i++] - '0');
            ++n;
        }
        return n > 0;
    };
    const auto expect = [&](char c) { return i < ref.size() && ref[i++] == c; };
    bool ok = number(y, 4) && expect('-') && number(mo, 2) && expect('-') && number(d, 2);
    // The time of day is optional and follows a space or 't'; the seconds within it are optional
    // too.
    if (ok && i < ref.size() && (ref[i] == ' ' || ref[i] == 't')) {
        ++i;
        int s = 0;
        ok = number(h, 2) && expect(':') && number(mi, 2);
        if (ok && i < ref.size() && ref[i] == ':') {
            ++i;
            ok = number(s, 2);
            sec = s;
            while (ok && i < ref.size() &&
                   (ref[i] == '.' || std::isdigit(static_cast<unsigned char>(ref[i])))) {
                ++i; // fractions of a second do not move a day
            }
        }
    }
    // Whatever follows the part that was read must name UTC: "1900-01-01t12:00:00z" leaves "z"; an
    // offset like "+01:00" is rejected.
    const std::string_view zone = Trim(std::string_view(ref).substr(std::min(i, ref.size())));
    if (!ok || !IsValidDate(d, mo, y) || h > 23 || mi > 59 ||
        !(zone.empty() || zone == "z" || zone == "utc" || zone == "gmt" || zone == "+00:00" ||
          zone == "+0000" || zone == "+0" || zone == "0")) {
        fail(fmt::format("the reference date of \"{}\" cannot be read", units));
    }
    const std::int32_t refDay = TDate::Of(d, mo, y);
    // With the standard or gregorian calendar, or none, a reference day before 15 October 1582 is
    // refused; only proleptic_gregorian may start earlier.
    if (calendar != "proleptic_gregorian" && refDay < TDate::Of(15, 10, 1582)) {
        fail("dates before 15 October 1582 in the mixed Julian and Gregorian calendar are not "
             "supported; use the proleptic_gregorian calendar");
    }
    // Long double keeps sub-day seconds exact enough that a large count of seconds still floors
    // onto the right day.
    const long double refSeconds = h * 3600.0L + mi * 60.0L + sec;
    std::vector<std::int32_t> days(values.size());
    const std::int32_t lowest = TDate::Of(1, 1, 1);
    const std::int32_t highest = TDate::Of(31, 12, 9999);
    for (std::size_t k = 0; k < values.size(); ++k) {
        // The time of day of the reference moves the day boundary. With "hours since 1950-01-01
        // 12:00", 36 gives floor((43200 + 129600) / 86400) = 2 days after the reference, and -13
        // gives floor(-3600 / 86400) = -1, the day before.
        const long double offset =
            std::floor((refSeconds + static_cast<long double>(values[k]) * seconds) / 86400.0L);
        // Checked before the cast to int32, so NaN, infinity and days outside years 1 to 9999 end
        // in an error rather than an out-of-range conversion.
        if (!std::isfinite(values[k]) || offset + refDay < lowest || offset + refDay > highest) {
            fail(fmt::format("index {}: the time {} lies outside the years 1 to 9999", k,
                             values[k]));
        }
        days[k] = refDay + static_cast<std::int32_t>(offset);
        // Days must rise strictly, so two steps that fall on one day, as in sub-daily data, are
        // rejected, as are steps out of order.
        if (k > 0 && days[k] <= days[k - 1]) {
            fail(fmt::format("index {}: {} {} of index {}", k, DateText(TDate{days[k]}),
                             days[k] == days[k - 1] ? "repeats the day" : "comes before the day",
                             k - 1));
        }
    }
    return days;
}

// The sign becomes a hemisphere letter: -6.25 with 'N' and 'S' gives "6.25 S".
std::string Coordinate(double value, char positive, char negative) {
    return fmt::format("{} {}", std::fabs(value), value < 0 ? negative : positive);
}

} // namespace

// Finds the time axis, picks the grid cell or station, reads the station's name and id, decodes
// the days, then finds and reads the temperature and precipitation variables into a RecordBuilder.
// Any failure ends in EFileError.
SourceRecord ReadNetCdf(const std::filesystem::path& file, const ReadOptions& options) {
    std::error_code ec;
    // A path that exists but is no regular file, such as a directory, is Malformed; a path that
    // does not exist is Missing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw EFileError(fmt::format("{}: no such file", file.string()),
                         std::filesystem::exists(file, ec) ? FileFault::Malformed
                                                           : FileFault::Missing);
    }
    // The label is the bare file name, so every message names the file without its directory.
    const NcFile nc(file, file.filename().string());
    const auto vars = Variables(nc);
    const auto fail = [&](const std::string& what) {
        throw EFileError(fmt::format("{}: {}", nc.Label(), what));
    };

    const Variable* time = nullptr;
    for (const auto& v : vars) {
        const std::string standard = Lower(TextAttribute(nc, v.Id, "standard_name"));
        const std::string axis = Lower(TextAttribute(nc, v.Id, "axis"));
        // The first one-dimensional variable, in id order, that has the standard_name time, axis T
        // or the name time.
        if (v.Dims.size() == 1 && (standard == "time" || axis == "t" || v.Name == "time")) {
            time = &v;
            break;
        }
    }
    if (time == nullptr) {
        fail("no time variable (standard_name time, axis T or named time)");
    }
    const int timeDim = time->Dims.front();

    // A grid: latitude and longitude coordinate variables of their own dimension.
    const Variable* lat = ByStandardName(nc, vars, {"latitude"}, {"lat", "latitude"});
    const Variable* lon = ByStandardName(nc, vars, {"longitude"}, {"lon", "longitude"});
    int latDim = -1;
    int lonDim = -1;
    std::size_t latIndex = 0;
    std::size_t lonIndex = 0;
    SourceRecord source;
    source.Format = SourceFormat::NetCdf;
    const auto allOnes = [&](const Variable& v) {
        for (const int dim : v.Dims) {
            if (DimLength(nc, dim) != 1) {
                return false;
            }
        }
        return true;
    };
    const auto firstValue = [&](const Variable& v) {
        double value = 0;
        const std::vector<std::size_t> zero(v.Dims.size(), 0);
        nc.Check(Nc().get_var1_double(nc.Id(), v.Id, zero.data(), &value), v.Name);
        return value;
    };
    // It is a grid only when latitude and longitude are one-dimensional, lie on different
    // dimensions and are each longer than 1; anything else is read as a single station.
    if (lat != nullptr && lon != nullptr && lat->Dims.size() == 1 && lon->Dims.size() == 1 &&
        lat->Dims != lon->Dims && DimLength(nc, lat->Dims[0]) > 1 &&
        DimLength(nc, lon->Dims[0]) > 1) {
        if (!options.Latitude || !options.Longitude) {
            fail("the file is a grid; give the latitude and longitude of the point to import");
        }
        latDim = lat->Dims[0];
        lonDim = lon->Dims[0];
        // Allows no fixed index on any other dimension, so a coordinate variable with a second
        // dimension ends in ReadAlong's error.
        const auto all = [](int) { return std::optional<std::size_t>(); };
        const auto lats = ReadAlong(nc, *lat, latDim, all);
        const auto lons = ReadAlong(nc, *lon, lonDim, all);
        double best = INFINITY;
        // The nearest latitude by plain difference; with strict <, a tie keeps the first index.
        for (std::size_t i = 0; i < lats.size(); ++i) {
            if (const double dist = std::fabs(lats[i] - *options.Latitude); dist < best) {
                best = dist;
                latIndex = i;
            }
        }
        best = INFINITY;
        for (std::size_t i = 0; i < lons.size(); ++i) {
            // Longitudes are compared the shorter way round: a grid longitude of 350 against the
            // point -5 gives fmod(355, 360) = 355, and min(355, 5) = 5.
            const double dist = std::fmod(std::fabs(lons[i] - *options.Longitude), 360.0);
            if (const double around = std::min(dist, 360.0 - dist); around < best) {
                best = around;
                lonIndex = i;
            }
        }
        source.Station.Latitude = Coordinate(lats[latIndex], 'N', 'S');
        source.Station.Longitude = Coordinate(lons[lonIndex], 'E', 'W');
        source.Settings.push_back(fmt::format(
            "grid cell {}, {} (index {}, {}) nearest {}, {}", source.Station.Latitude,
            source.Station.Longitude, latIndex, lonIndex, *options.Latitude, *options.Longitude));
    } else {
        // Outside a grid, a coordinate is taken only when each of its dimensions has length 1,
        // which makes it one value.
        if (lat != nullptr && allOnes(*lat)) {
            source.Station.Latitude = Coordinate(firstValue(*lat), 'N', 'S');
        }
        if (lon != nullptr && allOnes(*lon)) {
            source.Station.Longitude = Coordinate(firstValue(*lon), 'E', 'W');
        }
    }
    // The first of these attributes, in list order, that is present with text fills the name; an
    // empty one leaves it to the next key.
    for (const char* key : {"station_name", "station", "platform_name"}) {
        if (auto text = TextAttribute(nc, NC_GLOBAL, key); text && source.Station.Name.empty()) {
            source.Station.Name = *text;
        }
    }
    for (const char* key : {"station_id", "wmo_id"}) {
        if (auto text = TextAttribute(nc, NC_GLOBAL, key); text && source.Station.Id.empty()) {
            source.Station.Id = *text;
        }
    }
    // A station_id or wmo_id global attribute, read just above, takes precedence over such a
    // variable, and of several matching variables the first one read is kept.
    for (const auto& v : vars) {
        // A station id held as characters (cf_role timeseries_id): one
        // station, its characters along the last dimension.
        if (v.Type != NC_CHAR || v.Dims.empty() || v.Dims.size() > 2 ||
            Lower(TextAttribute(nc, v.Id, "cf_role")) != "timeseries_id" ||
            (v.Dims.size() == 2 && DimLength(nc, v.Dims[0]) != 1)) {
            continue;
        }
        const std::size_t length = DimLength(nc, v.Dims.back());
        if (length > kMaxAttributeText || !source.Station.Id.empty()) {
            continue;
        }
        std::string text(length, '\0');
        const std::vector<std::size_t> start(v.Dims.size(), 0);
        std::vector<std::size_t> count(v.Dims.size(), 1);
        count.back() = length;
        nc.Check(Nc().get_vara_text(nc.Id(), v.Id, start.data(), count.data(), text.data()),
                 v.Name);
        // c_str() cuts the text at its first NUL, so the padding after the id is dropped before
        // Trim.
        source.Station.Id = std::string(Trim(std::string(text.c_str())));
    }

    // Grid dimensions take the chosen cell, any length-1 dimension index 0; any other dimension
    // gives nothing, which ReadAlong reports as more than one station or cell.
    const auto indexOf = [&](int dim) -> std::optional<std::size_t> {
        if (dim == latDim) {
            return latIndex;
        }
        if (dim == lonDim) {
            return lonIndex;
        }
        if (DimLength(nc, dim) == 1) {
            return 0;
        }
        return std::nullopt;
    };
    // Time is one-dimensional, so only its own dimension is read, whole.
    const std::vector<std::int32_t> days =
        DecodeTime(nc, *time, ReadAlong(nc, *time, timeDim, indexOf));

    // The variables: named, else found by standard_name and cell_methods.
    const auto find = [&](const std::string& named, std::string_view standardName,
                          std::string_view method) -> const Variable* {
        // A named variable must exist; a name is never silently replaced by a search. The search
        // takes the first variable in id order on the time dimension whose standard_name matches
        // exactly and whose cell_methods contain `method`; an empty method matches any.
        if (!named.empty()) {
            const Variable* v = Named(vars, named);
            if (v == nullptr) {
                fail(fmt::format("there is no variable {}", named));
            }
            return v;
        }
        for (const auto& v : vars) {
            if (&v == time || std::find(v.Dims.begin(), v.Dims.end(), timeDim) == v.Dims.end()) {
                continue;
            }
            if (Lower(TextAttribute(nc, v.Id, "standard_name")) != standardName) {
                continue;
            }
            const std::string methods = Lower(TextAttribute(nc, v.Id, "cell_methods"));
            if (method.empty() || methods.find(method) != std::string::npos) {
                return &v;
            }
        }
        return nullptr;
    };
    // Once any temperature variable is named, the unnamed ones are not searched: naming only the
    // mean leaves maximum and minimum out.
    const bool namedTemperature =
        !options.TMax.empty() || !options.TMin.empty() || !options.TMean.empty();
    const Variable* tmax = namedTemperature && options.TMax.empty()
                               ? nullptr
                               : find(options.TMax, "air_temperature", "time: maximum");
    const Variable* tmin = namedTemperature && options.TMin.empty()
                               ? nullptr
                               : find(options.TMin, "air_temperature", "time: minimum");
    const Variable* tmean = namedTemperature && options.TMean.empty()
                                ? nullptr
                                : find(options.TMean, "air_temperature", "time: mean");
    // A named precipitation variable ends the search, as find fails when it does not exist;
    // otherwise precipitation_amount, then lwe_thickness_of_precipitation_amount, then
    // precipitation_flux.
    const Variable* precip = find(options.Precipitation, "precipitation_amount", "");
    if (precip == nullptr) {
        precip = find({}, "lwe_thickness_of_precipitation_amount", "");
    }
    if (precip == nullptr) {
        precip = find({}, "precipitation_flux", "");
    }
    // At least the pair of maximum and minimum, or the mean, is needed.
    if ((tmax == nullptr || tmin == nullptr) && tmean == nullptr) {
        fail("no daily maximum and minimum or mean temperature (standard_name air_temperature "
             "with cell_methods time: maximum, time: minimum or time: mean); name the variables");
    }
    if (precip == nullptr) {
        fail("no precipitation (standard_name precipitation_amount or precipitation_flux); name "
             "the variable");
    }
    // A maximum without its minimum, or the reverse, is not read; only the pair or the mean is.
    if (tmax == nullptr || tmin == nullptr) {
        tmax = tmin = nullptr;
    }

    // Collects the values of each day and quantity; Finish gives the days of the record.
    RecordBuilder builder(nc.Label());
    const auto read = [&](const Variable* v, Quantity quantity) {
        if (v == nullptr) {
            return;
        }
        // Absent units count as "" and then fail the unit check; units are checked before any
        // value is read.
        const std::string units = TextAttribute(nc, v->Id, "units").value_or("");
        const bool isPrecipitation = quantity == Quantity::Precipitation;
        const auto tUnit = ParseTemperatureUnit(units);
        const auto pUnit = ParsePrecipitationUnit(units);
        if (isPrecipitation ? !pUnit : !tUnit) {
            fail(fmt::format("variable {}: the units \"{}\" are not known here as {}", v->Name,
                             units, isPrecipitation ? "a precipitation" : "a temperature"));
        }
        if (std::find(v->Dims.begin(), v->Dims.end(), timeDim) == v->Dims.end()) {
            fail(fmt::format("variable {} does not run along time", v->Name));
        }
        const auto values = Unpacked(nc, *v, ReadAlong(nc, *v, timeDim, indexOf));
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (!values[k]) {
                continue;
            }
            try {
                // The exact value is turned into tenths by the same conversion a text source uses;
                // the context names the variable and index for the builder's messages.
                builder.Add(days[k], quantity,
                            isPrecipitation ? PrecipitationTenths(*values[k], *pUnit)
                                            : TemperatureTenths(*values[k], *tUnit),
                            fmt::format("variable {}, index {}", v->Name, k));
            } catch (const std::overflow_error&) {
                fail(fmt::format("variable {}, index {}: the value has too many digits", v->Name,
                                 k));
            }
        }
        // One settings line per variable read, such as "tx maximum (degC)", for the report.
        source.Settings.push_back(fmt::format("{} {} ({})", v->Name,
                                              quantity == Quantity::TMax    ? "maximum"
                                              : quantity == Quantity::TMin  ? "minimum"
                                              : quantity == Quantity::TMean ? "mean"
                                                                            : "precipitation",
                                              units));
    };
    // Quantities are added in this fixed order, maximum, minimum, mean, then precipitation.
    read(tmax, Quantity::TMax);
    read(tmin, Quantity::TMin);
    read(tmean, Quantity::TMean);
    read(precip, Quantity::Precipitation);
    source.Days = builder.Finish();
    return source;
}

} // namespace tessaret::ingest
