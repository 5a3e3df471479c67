// Base64 (RFC 4648, standard alphabet) decoding of the services' binary fields.
#include "platform/cloud/base64.h"

#include <algorithm>
#include <array>

namespace oru::cloud {
namespace {

// Turns base64 text into bytes and bytes into base64 text, both by way of a 24-bit group that
// holds three bytes or four 6-bit digits. The encoder indexes the alphabet directly, while the
// decoder uses a reverse table built from the same string at compile time, so the two directions
// cannot drift apart. Nothing is kept between calls.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeTable() {
    std::array<int, 256> table{};
    // Marks a byte as no digit until the alphabet claims it. "=" stays at -1 too, so the decoder
    // refuses it wherever it is not counted as padding.
    for (int& v : table) v = -1;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    return table;
}
constexpr std::array<int, 256> kTable = MakeTable();

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

}  // namespace

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text)
        if (!IsSpace(c)) compact += c;
    if (compact.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(compact.size() / 4 * 3);
    for (std::size_t at = 0; at < compact.size(); at += 4) {
        const bool last = at + 4 == compact.size();
        // Only the last group may end in "=" or "==".
        const int padding = !last ? 0 : compact[at + 3] != '=' ? 0 : compact[at + 2] != '=' ? 1 : 2;
        std::uint32_t group = 0;
        for (int i = 0; i < 4; ++i) {
            const int value =
                i >= 4 - padding
                    ? 0
                    : kTable[static_cast<unsigned char>(compact[at + static_cast<std::size_t>(i)])];
            if (value < 0) return std::nullopt;
            // "TWE=" gives the digits 19, 22, 4 and a 0 for the padding, so group becomes
            // 0x4D6100; with padding 1 only 0x4D and 0x61 ("Ma") are written.
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        out.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) out.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(group));
    }
    return out;
}

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // A short last group leaves its absent bytes zero: the single byte 0x4D gives the digits
        // 19 and 16, hence "TQ==".
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (n > 1) group |= std::uint32_t{bytes[i + 1]} << 8;
        if (n > 2) group |= bytes[i + 2];
        out += kAlphabet[(group >> 18) & 63];
        out += kAlphabet[(group >> 12) & 63];
        out += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        out += n > 2 ? kAlphabet[group & 63] : '=';
    }
    return out;
}

}  // namespace oru::cloud
