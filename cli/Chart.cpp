// SPDX-License-Identifier: MIT
// Charts: the first column stepped in exact decimal arithmetic, so that -20 by 0.1 meets 0 and 10
// exactly instead of drifting as repeated binary additions do.
#include "Chart.h"

#include <algorithm>
#include <charconv>

namespace cli {

namespace {

// Computes the rows of a conversion table in whole-number arithmetic and writes them as CSV or
// aligned text. ReadDecimal splits a typed number into sign, digits and power of ten; ChartValues
// brings start, stop and step to one common scale, so that stepping is plain addition of
// BigIntegers, and turns each sum back into a double through its decimal text. WriteChart asks for
// all the values first, then converts and formats them row by row into a pending block that goes
// to the stream as it fills.
constexpr std::uint32_t LimbBase = 1'000'000'000;
constexpr std::size_t LimbDigits = 9;
constexpr std::size_t OutputBlock = 64 * 1024;

// Returns -1, 0 or 1. Counting limbs first is valid because neither vector has a high zero limb;
// with equal counts, the highest limb that differs decides.
int CompareMagnitudes(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

void AddMagnitude(std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    // One limb more than the longer number leaves room for the last carry; the loop at the end
    // drops it again when it stays zero.
    a.resize(std::max(a.size(), b.size()) + 1, 0);
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The largest sum is 999,999,999 + 999,999,999 + 1 = 1,999,999,999, which fits 32 bits and
        // carries 1 at most.
        std::uint32_t sum = a[i] + carry + (i < b.size() ? b[i] : 0);
        carry = sum >= LimbBase ? 1 : 0;
        a[i] = sum - carry * LimbBase;
    }
    while (!a.empty() && a.back() == 0) {
        a.pop_back();
    }
}

// a - b for |a| >= |b|.
void SubtractMagnitude(std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // With limbs lowest first, {0, 1} - {1} takes 1 from 0, borrows and leaves 999,999,999,
        // then takes the borrow from the 1 and leaves 0, which is trimmed. A first operand smaller
        // than the second would end with a borrow that nothing collects.
        const std::uint32_t take = borrow + (i < b.size() ? b[i] : 0);
        borrow = a[i] < take ? 1 : 0;
        a[i] = a[i] + borrow * LimbBase - take;
    }
    while (!a.empty() && a.back() == 0) {
        a.pop_back();
    }
}

} // namespace

BigInteger::BigInteger(bool negative, std::string_view digits, std::size_t zeros) {
    std::string all(digits);
    all.append(zeros, '0');
    // Limbs from the lowest nine digits up.
    for (std::size_t end = all.size(); end > 0;) {
        // "1234567890123" gives the limb 567890123, then the remaining 1234.
        const auto begin = end >= LimbDigits ? end - LimbDigits : 0;
        std::uint32_t limb = 0;
        std::from_chars(all.data() + begin, all.data() + end, limb);
        limbs_.push_back(limb);
        end = begin;
    }
    // High zero limbs come from leading zeros in the digits; CompareMagnitudes and Sign both count
    // on their absence.
    while (!limbs_.empty() && limbs_.back() == 0) {
        limbs_.pop_back();
    }
    negative_ = negative && !limbs_.empty();
}

BigInteger& BigInteger::operator+=(const BigInteger& other) {
    // Equal signs add the magnitudes and keep the sign. Otherwise the smaller magnitude is taken
    // from the larger, whose sign the result gets.
    if (negative_ == other.negative_) {
        AddMagnitude(limbs_, other.limbs_);
    } else if (CompareMagnitudes(limbs_, other.limbs_) >= 0) {
        SubtractMagnitude(limbs_, other.limbs_);
    } else {
        // SubtractMagnitude works in place on its larger operand, here the other number, which
        // must stay unchanged; hence the copy.
        auto result = other.limbs_;
        SubtractMagnitude(result, limbs_);
        limbs_ = std::move(result);
        negative_ = other.negative_;
    }
    // 5 + -5 leaves no limbs, and clearing the sign keeps zero in one form only.
    negative_ = negative_ && !limbs_.empty();
    return *this;
}

int BigInteger::Sign() const {
    return limbs_.empty() ? 0 : (negative_ ? -1 : 1);
}

int Compare(const BigInteger& a, const BigInteger& b) {
    if (a.Sign() != b.Sign()) {
        return a.Sign() < b.Sign() ? -1 : 1;
    }
    const int magnitude = CompareMagnitudes(a.limbs_, b.limbs_);
    // Between two negative numbers the larger magnitude is the smaller number: for -3 and -2 the
    // magnitudes compare as 1 and the result is -1.
    return a.negative_ ? -magnitude : magnitude;
}

std::string BigInteger::Text(std::size_t scale) const {
    std::string digits;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        const auto limb = std::to_string(limbs_[i]);
        if (i + 1 < limbs_.size()) {
            // Below the highest limb, leading zeros count: the limbs {5, 1} read "1000000005", not
            // "15".
            digits.append(LimbDigits - limb.size(), '0');
        }
        digits += limb;
    }
    // Keeps at least one digit before the point: 1 at scale 3 becomes "0001", then "0.001". It
    // also gives zero, which has no limbs, its "0".
    if (digits.size() <= scale) {
        digits.insert(0, scale + 1 - digits.size(), '0');
    }
    if (scale > 0) {
        digits.insert(digits.size() - scale, 1, '.');
    }
    return (negative_ ? "-" : "") + digits;
}

std::optional<TypedDecimal> ReadDecimal(std::string_view text,
                                        const numtext::NumberFormat& format) {
    const auto value = numtext::ParseReal(text, format);
    if (!value) {
        return std::nullopt;
    }
    TypedDecimal decimal;
    // This includes a text too small for the number type. Returning no digits here keeps its huge
    // negative exponent out of the chart's scale.
    if (*value == 0) {
        return decimal;
    }
    // The text is known to be well formed: spaces, sign, digits, separator, digits, exponent.
    decimal.Negative = *value < 0;
    std::size_t pos = text.find_first_not_of(" +-");
    std::string fraction;
    std::string whole;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        whole += text[pos];
    }
    if (pos < text.size() && text[pos] != 'e' && text[pos] != 'E' && text[pos] != ' ') {
        // The separator, one to four bytes, then the fraction's digits.
        ++pos;
        while (pos < text.size() && !(text[pos] >= '0' && text[pos] <= '9') && text[pos] != 'e' &&
               text[pos] != 'E' && text[pos] != ' ') {
            ++pos;
        }
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
            fraction += text[pos];
        }
    }
    std::int64_t exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negative = text[pos] == '-';
            ++pos;
        }
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
            // The cap keeps an exponent of any length from overflowing 64 bits.
            exponent = std::min<std::int64_t>(exponent * 10 + (text[pos] - '0'), 1'000'000'000);
        }
        exponent = negative ? -exponent : exponent;
    }
    decimal.Digits = whole + fraction;
    // "12.50" gives the digits "1250" with exponent -2, and the loop below makes that "125" with
    // exponent -1.
    decimal.Exponent = exponent - static_cast<std::int64_t>(fraction.size());
    // Leading zeros go without touching the exponent: "0.05" is "005" with -2, then "5" with -2.
    // The min turns a search that finds nothing into the whole length.
    decimal.Digits.erase(0, std::min(decimal.Digits.find_first_not_of('0'), decimal.Digits.size()));
    // Each trailing zero moves into the exponent, so that a step typed "0.100" asks for no larger
    // scale than "0.1".
    while (!decimal.Digits.empty() && decimal.Digits.back() == '0') {
        decimal.Digits.pop_back();
        ++decimal.Exponent;
    }
    return decimal;
}

std::vector<double> ChartValues(const ChartOptions& options) {
    const auto& format = options.Style.Format;
    const auto read = [&](const std::string& text) {
        auto decimal = ReadDecimal(text, format);
        if (!decimal) {
            throw ChartRefused{"nombre mal formé : " + Quoted(text)};
        }
        return *decimal;
    };
    // A braced list is evaluated from left to right, so the first malformed number in the order
    // start, stop, step is the one reported.
    const std::array<TypedDecimal, 3> typed = {read(options.Start), read(options.Stop),
                                               read(options.Step)};
    // One scale for the three, so that each is a whole number of 10^-scale. A number that is not
    // zero reads as at least 1E-400, so the scale stays within a few hundred digits.
    std::int64_t scale = 0;
    // For -20 to 10 by 0.1 the exponents are 1, 1 and -1, so the scale is 1 and the three numbers
    // become -200, 100 and 1: 301 rows.
    for (const auto& decimal : typed) {
        if (!decimal.Digits.empty()) {
            scale = std::max(scale, -decimal.Exponent);
        }
    }
    const auto whole = [&](const TypedDecimal& decimal) {
        if (decimal.Digits.empty()) {
            return BigInteger();
        }
        // The count of zeros cannot be negative, since the scale is at least -Exponent for every
        // number that has digits.
        return BigInteger(decimal.Negative, decimal.Digits,
                          static_cast<std::size_t>(decimal.Exponent + scale));
    };
    auto value = whole(typed[0]);
    const auto stop = whole(typed[1]);
    const auto step = whole(typed[2]);

    const auto range = "de " + Quoted(options.Start) + " à " + Quoted(options.Stop) + " par " +
                       Quoted(options.Step);
    if (step.Sign() == 0) {
        throw ChartRefused{"pas nul : " + range};
    }
    // 1 when the stop lies above the start, -1 when below. When they are equal, a step of either
    // sign is accepted and gives a single row.
    const int direction = Compare(stop, value);
    if (direction != 0 && direction != step.Sign()) {
        throw ChartRefused{"le pas s'éloigne de la fin : " + range};
    }
    std::vector<double> values;
    const numtext::NumberFormat point;
    // Runs until the value has passed the stop in the step's direction: 0 to 1 by 0.3 ends at 0.9,
    // while 0 to 0.9 by 0.3 still includes 0.9.
    while (Compare(value, stop) != step.Sign()) {
        if (values.size() == MaxChartRows) {
            throw ChartRefused{"table de plus d'un million de lignes : " + range};
        }
        // Text writes a point whatever the user's separator is, so it is read back with the
        // default format and not with the one from the options.
        values.push_back(
            numtext::ParseReal(value.Text(static_cast<std::size_t>(scale)), point).value_or(0));
        value += step;
    }
    return values;
}

bool WriteChart(const ChartOptions& options, std::ostream& out) {
    const auto values = ChartValues(options);
    std::vector<PairConverter> columns = options.Columns;
    std::string fromHeading = options.FromHeading;
    // Without ready-made columns, the units in To are used, and the first heading is replaced by
    // the short name of From.
    if (columns.empty()) {
        std::vector<uConv::UnitIndex> units = options.To;
        if (units.empty()) {
            for (uConv::UnitIndex unit = 0; unit < uConv::UnitCount; ++unit) {
                units.push_back(unit);
            }
        }
        for (const auto unit : units) {
            columns.push_back(PairConverter::Window(options.From, unit));
        }
        fromHeading = uConv::UnitShortNames[static_cast<std::size_t>(options.From)];
    }
    // A calculator column is headed by its key as written, then its caption.
    const auto heading = [](const PairConverter& column) {
        return column.KeyedHeading() ? column.ToKey() + " " + column.ToCaption()
                                     : column.ToCaption();
    };
    const auto& style = options.Style;
    // One row's cells: the value, then its conversions.
    std::vector<std::string> cells(columns.size() + 1);
    const auto fill = [&](double value) {
        cells[0] = NumberText(value, style);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            cells[i + 1] = ResultText(columns[i].Convert(value), style);
        }
    };

    std::string pending;
    const auto write = [&] {
        out.write(pending.data(), static_cast<std::streamsize>(pending.size()));
        pending.clear();
        return static_cast<bool>(out);
    };
    // The header of short captions, then every row, written out a block at a time.
    const auto rows = [&](const auto& line) {
        std::vector<std::string> header{fromHeading};
        for (const auto& column : columns) {
            header.push_back(heading(column));
        }
        line(header);
        for (const double value : values) {
            fill(value);
            line(cells);
            if (pending.size() >= OutputBlock && !write()) {
                return false;
            }
        }
        return write();
    };
    if (options.Csv) {
        // A decimal comma leaves the semicolon to separate fields, as spreadsheets expect then.
        const char separator = style.Format.DecimalSeparator == U',' ? ';' : ',';
        const auto line = [&](const std::vector<std::string>& fields) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                if (i > 0) {
                    pending += separator;
                }
                AppendCsvField(pending, fields[i], separator);
            }
            pending += '\n';
        };
        return rows(line);
    }

    // Aligned columns: the widths come from a first pass over every row.
    std::vector<std::size_t> widths{Width(fromHeading)};
    for (const auto& column : columns) {
        widths.push_back(Width(heading(column)));
    }
    // Each value is converted here and again when written, so the text of just one row is held at
    // a time.
    for (const double value : values) {
        fill(value);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            widths[i] = std::max(widths[i], Width(cells[i]));
        }
    }
    const auto line = [&](const auto& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            pending += i > 0 ? "  " : "";
            // The padding goes before the field, which lines the columns up on their right edge.
            pending += Padding(widths[i], fields[i]);
            pending += fields[i];
        }
        pending += '\n';
    };
    return rows(line);
}

} // namespace cli
