// Which GBK bytes make one character, kept in one place. Not installed.
#pragma once

namespace GbkPairing {

// A byte that may lead a pair.
constexpr bool CanLead(unsigned byte) { return byte >= 0x81; }

// How the converters read GBK: a byte 0x81 or more and a byte 0x40 or more after it are one
// character, whatever the code page holds there (a pair with 0x7F or 0xFF in it is one without a
// reading). Every other byte is a character of its own.
constexpr bool StartsPair(unsigned lead, unsigned next) { return CanLead(lead) && next >= 0x40; }

// A pair that the code page can hold: lead 0x81..0xFE, trail 0x40..0xFE but 0x7F. Text is
// decoded to Unicode by this rule, so that a stray byte is never taken with a good one.
constexpr bool IsCodePagePair(unsigned lead, unsigned trail) {
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

}  // namespace GbkPairing
