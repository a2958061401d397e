// SPDX-License-Identifier: MIT
// Texts that voltaris-cli writes in every mode: numbers through the window's number text, JSON
// that stays valid whatever bytes a file held, CSV fields quoted where they must be.
#include "CliText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace cli {

// Decimals of 0 means general text here, so a number rounded to no decimals can't be asked for.
// The 1 to 18 range is not checked before FormatFixed.
std::string NumberText(double x, const NumberStyle& style) {
    return style.Decimals == 0 ? numtext::FormatGeneral(x, style.Format)
                               : numtext::FormatFixed(x, style.Decimals, style.Format);
}

std::string ResultText(const Outcome& outcome, const NumberStyle& style) {
    return outcome.Converted() ? NumberText(outcome.Result, style) : std::string(uRes::SNoNumber);
}

void AppendJsonNumber(std::string& json, double x) {
    if (!std::isfinite(x)) {
        json += "null";
        return;
    }
    // The longest shortest-form double takes 24 characters, such as -2.2250738585072014e-308, so
    // 32 always suffice and the error code needs no test. to_chars ignores the locale, so the
    // separator stays the "." that JSON requires.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x);
    json.append(buffer.data(), result.ptr);
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8Length(std::string_view text) {
    // The text must not be empty, since its first byte is read at once. The cast keeps bytes from
    // 0x80 up from being negative where char is signed.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto lead = byte(0);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        return 1;
    }
    // C0 and C1 could only start overlong forms of ASCII, so leaving them out here spares two-byte
    // sequences the overlong test below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // E0 80 AF decodes to 0x2F, which fits in one byte, so it is overlong; ED A0 80 gives the
    // surrogate 0xD800. Lead F4 can still pass the last code point: F4 90 80 80 gives 0x110000.
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return overlong || surrogate || c > 0x10FFFF ? 0 : length;
}

} // namespace

void AppendJsonString(std::string& json, std::string_view text) {
    json += '"';
    while (!text.empty()) {
        const char c = text.front();
        const auto length = Utf8Length(text);
        if (length == 0) {
            json += "\xEF\xBF\xBD"; // U+FFFD
            // Only one byte is dropped, so valid text right after a broken sequence survives: E2
            // 82 41 gives two U+FFFD, then "A".
            text.remove_prefix(1);
            continue;
        }
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr std::string_view Hex = "0123456789abcdef";
            json += "\\u00";
            json += Hex[static_cast<unsigned char>(c) >> 4];
            json += Hex[static_cast<unsigned char>(c) & 0xF];
        } else {
            json.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    json += '"';
}

void AppendJsonFields(std::string& json, const Outcome& outcome) {
    json += "\"from\": ";
    AppendJsonString(json, Key(outcome.From));
    json += ", \"to\": ";
    AppendJsonString(json, Key(outcome.To));
    json += ", \"value\": ";
    AppendJsonNumber(json, outcome.Value);
    json += ", \"result\": ";
    AppendJsonNumber(json, outcome.Result);
    json += outcome.Done ? ", \"done\": true" : ", \"done\": false";
    json += outcome.Error ? ", \"error\": true" : ", \"error\": false";
}

void AppendCsvField(std::string& line, std::string_view field, char separator) {
    // The braces build a set of four characters, not a repeated one. With ";" as separator, 1,5
    // stays bare; with "," it is quoted.
    if (field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos) {
        line += field;
        return;
    }
    line += '"';
    for (const char c : field) {
        if (c == '"') {
            line += '"';
        }
        line += c;
    }
    line += '"';
}

std::size_t Width(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padding(std::size_t width, std::string_view text) {
    // The min keeps the unsigned subtraction from wrapping: a text wider than the column gets no
    // padding.
    return std::string(width - std::min(width, Width(text)), ' ');
}

std::string Quoted(std::string_view text) {
    std::string quoted = "« ";
    quoted += text;
    quoted += " »";
    return quoted;
}

std::optional<char32_t> SingleCharacter(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        length = 1;
        c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // Equality rejects both a truncated sequence and trailing text, and keeps the loop within
    // bounds: C3 A9 passes and yields 0xE9, while C3 alone or C3 A9 61 gives nothing.
    if (text.size() != length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    return c;
}

} // namespace cli
