// The line-by-line scrambling of job files: each byte is XORed with one
// letter of the printer's key, and the letter moves on after every line
// feed. Applying it twice with fresh state gives the plain text back.
#pragma once

#include "vendel/PrinterCommands.h"

#include <cstddef>

class JobScrambler {
public:
    // Scrambles (or unscrambles) n bytes in place, continuing the line count.
    void apply(char* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            const char plain = data[i];
            data[i] = static_cast<char>(plain ^ vendel::SCRAMBLE_KEY[key_]);
            if (plain == '\n') key_ = (key_ + 1) % vendel::SCRAMBLE_KEY_LENGTH;
        }
    }
    // The same, for scrambled input: the line feed is recognised after undoing it.
    void unapply(char* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            data[i] = static_cast<char>(data[i] ^ vendel::SCRAMBLE_KEY[key_]);
            if (data[i] == '\n') key_ = (key_ + 1) % vendel::SCRAMBLE_KEY_LENGTH;
        }
    }
    std::size_t keyIndex() const { return key_; }

private:
    std::size_t key_ = 0;
};
