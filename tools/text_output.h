// What the commands print: text that is always valid UTF-8, numbers at the
// precision they carry, and JSON built with nlohmann-json.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace vormi::cli {

/// JSON values of the commands: objects keep their keys in the order written.
using Json = nlohmann::ordered_json;

/// Decimals of the weights in the element tables (1.007825); a sum of them
/// carries no more, so weights print rounded to this many decimals.
inline constexpr int kWeightDecimals = 6;

/// `Text` as valid UTF-8: well-formed sequences stay, and every byte that is
/// not part of one (a Latin-1 byte, a cut sequence, an overlong form or a
/// surrogate) becomes U+FFFD, the replacement character. Text read from files
/// passes through this before it is printed as text or JSON.
std::string ValidUtf8(std::string_view Text);
/// Appends `ValidUtf8(Text)` to `Out`.
void AppendValidUtf8(std::string& Out, std::string_view Text);

/// `Text` as valid UTF-8 on one line, for TSV cells and aligned tables: its
/// lines joined with single spaces (a line break and the blanks on either side
/// of it become one space: "a  \n  b" gives "a b"), tabs as spaces, and NUL
/// bytes as U+FFFD.
std::string OneLine(std::string_view Text);
/// Appends `OneLine(Text)` to `Out`.
void AppendOneLine(std::string& Out, std::string_view Text);

/// The double nearest to `Value` rounded to `Decimals` decimal places, so that
/// the noise of binary arithmetic does not print (119.37812000000001 with six
/// decimals is 119.37812).
double RoundToDecimals(double Value, int Decimals);

/// Shortest decimal text that reads back to the same double ("12", "1.007825").
std::string FormatDouble(double Value);
/// `Value` rounded to `Decimals` decimal places, then as `FormatDouble`.
std::string FormatDouble(double Value, int Decimals);

/// A JSON number, or null when the value is missing.
Json JsonOrNull(std::optional<double> Value);

/// Writes `Value` indented by two spaces and a line end. Strings that are not
/// valid UTF-8 show U+FFFD, as `ValidUtf8` gives them.
void PrintJson(std::ostream& Out, const Json& Value);

/// Writes `Messages` to `Err` when there are any. Standard error is tied to
/// standard output: every write to it, an empty one too, first flushes the
/// output, so writing the (usually empty) messages of each record would cost a
/// system call per row of a table.
void WriteMessages(std::ostream& Err, std::string_view Messages);

} // namespace vormi::cli
