// Small text helpers of the kit: pipe colour codes, time texts, backtick
// codes, splitting and joining on a delimiter, base64. Pure functions; only
// PipeToAnsi reads the attribute shadow (through the colour builders).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// Fields of a split text, from index 1; element 0 is always empty.
using TTokens = std::vector<std::string>;

// Every "|" followed by two hexadecimal digits becomes the ANSI sequence of
// that PC text attribute (blink dropped); anything else stays as it is.
std::string PipeToAnsi(const std::string& AText);

std::string SecToMS(int32_t ASec);    // "01:05"; minutes are not capped
std::string SecToHMS(int32_t ASec);   // "01:02:05"; hours are not capped
std::string SecToHM(int32_t ASec);    // "01:02"; seconds dropped
std::string SecToDHMS(int32_t ASec);  // "1d 1h 1m 1s"

// The text without backtick colour codes: "`" and one character, or "`r"
// and one more character.
std::string VarnStrip(const std::string& AText);

TTokens StrToTok(const std::string& AText, char ADelim);
// The tokens from AStartIndex on (1 when not given), joined by ADelim; a
// negative start is taken as 0.
std::string TokToStr(const TTokens& ATokens, char ADelim);
std::string TokToStr(const TTokens& ATokens, char ADelim, int32_t AStartIndex);

// Lenient MIME base64: characters outside the alphabet are passed over, and
// the first "=" ends the data.
std::string Base64Decode(const std::string& ABase64);

}  // namespace kv
