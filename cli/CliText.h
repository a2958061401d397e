// SPDX-License-Identifier: MIT
// Texts that voltaris-cli writes in every mode: unit keys, numbers as the window writes them,
// JSON values and CSV fields.
#pragma once

#include "core/uConversion.h"
#include "core/uRes.h"
#include "engine/numtext.h"
#include "engine/uConv.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

inline std::string_view Key(uConv::UnitIndex index) {
    return uRes::SUnitKeys[static_cast<std::size_t>(index)];
}

// How numbers are written: the separator, and 0 for the general text or 1 to 18 decimals.
struct NumberStyle {
    numtext::NumberFormat Format;
    int Decimals = 0;
};

std::string NumberText(double x, const NumberStyle& style);

// One conversion and the engine's flags right after it, as the window's panel keeps it.
using Outcome = uConversion::TConversion;
using uConversion::Convert;

// The result as the window shows it: the number, or "-.--".
std::string ResultText(const Outcome& outcome, const NumberStyle& style);

// The shortest text that reads back as the same double; null for what JSON cannot hold.
void AppendJsonNumber(std::string& json, double x);
// A JSON string; bytes that are not UTF-8 become U+FFFD so that the document stays valid.
void AppendJsonString(std::string& json, std::string_view text);
// The fields of a conversion, without the braces.
void AppendJsonFields(std::string& json, const Outcome& outcome);

// A CSV field: quoted, its quotes doubled, when it holds the separator, a quote or a line break.
void AppendCsvField(std::string& line, std::string_view field, char separator);

// Characters on a terminal line, for alignment: UTF-8 lead bytes.
std::size_t Width(std::string_view text);
std::string Padding(std::size_t width, std::string_view text);

// "« text »"
std::string Quoted(std::string_view text);

// The first Unicode character of UTF-8 text when the text holds exactly one; nothing otherwise.
std::optional<char32_t> SingleCharacter(std::string_view text);

} // namespace cli
