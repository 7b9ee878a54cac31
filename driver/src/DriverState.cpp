/*
 * Keeps one status record for the whole process, lets one thread replace a text whole while
 * readers keep the copy they took, and turns reply bytes into wide text.
 */
#include "driver/src/DriverState.h"

namespace vendel {

void GuardedText::set(std::wstring text) {
    // The new text is built before the lock is taken, so the lock covers only the pointer swap,
    // and a reader still holding the old pointer keeps the old text alive.
    auto fresh = std::make_shared<const std::wstring>(std::move(text));
    std::lock_guard lock(mutex_);
    text_.swap(fresh);
}

std::shared_ptr<const std::wstring> GuardedText::get() const {
    std::lock_guard lock(mutex_);
    return text_;
}

ModuleState& moduleState() {
    static ModuleState state;
    return state;
}

std::wstring widen(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out.push_back(static_cast<wchar_t>(c));
            ++i;
            continue;
        }
        // The lead byte gives the number of continuation bytes. A continuation byte or a byte of
        // 0xF8 and above in lead position gives -1. Example: 0xC3 0xA9 gives extra 1 and cp =
        // (0x03 << 6) | 0x29 = 0xE9.
        int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        char32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < bytes.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        if (ok && (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        // A bad sequence replaces only its lead byte and moves on by one, so the bytes after it
        // are looked at again on their own.
        if (!ok) {
            out.push_back(L'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace vendel
